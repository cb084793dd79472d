#include "theater/views/album_verification.h"

#include "foundation/files/file_operations.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/scan/missing_folder_question.h"
#include "library/scan/theater_form_services.h"

namespace {

// ApplyLibraryChanges' flags for an album that leaves the library.
constexpr int kRemoveFlags = 1;

}  // namespace

bool IsAlbumPresent(const TAlbum* Album)
{
    return Album && (dynamic_cast<const TCompilation*>(Album) || DirectoryExistsW(Album->Folder));
}

bool VerifyAlbumFolder(TAlbum* Album, TTheaterFormServices& Window)
{
    if (!Album || IsAlbumPresent(Album))
        return true;
    // The folder is copied first: the question runs a nested loop in which a repaint or a
    // library change may let go of what the caller holds.
    const QString folder = Album->Folder;
    if (AskRemoveMissingAlbumFolder(folder)) {
        TAlbumList added;
        TAlbumList removed;
        removed.Append(Album);
        Window.ApplyLibraryChanges(added, removed, kRemoveFlags);
    }
    return false;
}
