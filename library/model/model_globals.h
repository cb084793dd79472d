#pragma once

#include <atomic>

class TAlbumList;
class TCompilation;

// The model's process-wide objects.
//
// gLibraryCompilation holds every album of the library (its members, in the folder order; the
// album cache loads into it); gSharedAlbumList takes albums released from the library, which
// windows may still show, until shutdown. Both exist between InitLibraryModel and
// ShutdownLibraryModel; window thread only.
extern TCompilation* gLibraryCompilation;
extern TAlbumList* gSharedAlbumList;

// Told of every compilation as it is freed, while it is still whole, on the thread that frees
// it (the cover art manager forgets the records of its pictures); null: nobody.
extern std::atomic<void (*)(TCompilation* compilation)> gCompilationFreedHook;

// Creates the objects that do not exist yet (a second call changes nothing).
void InitLibraryModel();
// Frees, in order: the idle pooled iterators, the pending songs, the shared albums, then every
// member of the library (OnDestroy cleared first) and the library compilation.
void ShutdownLibraryModel();
