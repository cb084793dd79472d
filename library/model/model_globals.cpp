/*
 * Creates and frees the library compilation and the shared album list, with a null pointer marking
 * each as not existing.
 */
#include "library/model/model_globals.h"

#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/iterator_pool.h"
#include "library/model/song_disposal.h"
#include "library/model/song_list.h"

TCompilation* gLibraryCompilation = nullptr;
TAlbumList* gSharedAlbumList = nullptr;
// Atomic, because the thread that frees a compilation and reads the hook need not be the one that
// set it.
std::atomic<void (*)(TCompilation* compilation)> gCompilationFreedHook {nullptr};

void InitLibraryModel()
{
    if (!gSharedAlbumList)
        gSharedAlbumList = new TAlbumList();
    if (!gLibraryCompilation) {
        gLibraryCompilation = new TCompilation(QString(), QString());
        gLibraryCompilation->Members->Compare = kAlbumOrderFolder;
    }
}

void ShutdownLibraryModel()
{
    FreeIteratorPools();
    WaitForSongDisposal();
    FreePendingSongs();
    if (gSharedAlbumList) {
        gSharedAlbumList->ClearAndFreeAll(true);
        delete gSharedAlbumList;
        gSharedAlbumList = nullptr;
    }
    if (gLibraryCompilation) {
        TCompilation* library = gLibraryCompilation;
        // The global is cleared before the members are freed, so code that looks at it meanwhile
        // finds null and not a half-freed library.
        gLibraryCompilation = nullptr;
        library->Songs->Clear();
        library->FreeMembers(true);
        delete library;
    }
}
