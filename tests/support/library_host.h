#pragma once

#include "library/scan/theater_form_services.h"
#include "platform/win/win_types.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;
class TFileManager;
class TScanResultMerge;

namespace zv::test {

// The theater's environment (folders, settings, log, language) for the current HOME and XDG
// folders (TempEnv points them), as the theater window's start sets it up, with the exit
// animation off. False when a theater already runs there.
bool InitTheaterEnvironment();
// Removes the browsing a closed theater window saved (its navigation history and filter sets),
// which the next window restores: a test's window starts with the whole library shown.
void ForgetSavedBrowsing();

// What the theater window keeps of the library, for the tools and tests that scan folders and
// show their albums: the library model, the folder scanner on a window of its own whose result
// messages are merged as the window merges them, and the album cache. The library is the member
// list of gLibraryCompilation; albums that leave it go to gSharedAlbumList and live until the
// host ends. While it lives the host is gFileManager's owner and gTheaterForm (itself, or the
// window given to SetWindow). Main thread only; one at a time.
class LibraryHost : public TTheaterFormServices {
public:
    LibraryHost();
    // Saves the album cache when the library changed, then frees the scanner and the library.
    ~LibraryHost() override;
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    // The window told of library changes (not owned; null: the host itself). It must hand them
    // on to the host's ApplyLibraryChanges and RefreshChangedAlbums.
    void SetWindow(TTheaterFormServices* window);

    // Takes the folders as start directories; then, given a cache file and no cache open yet,
    // opens the album cache on it and loads it into the library (a missing file is an empty
    // cache; lines outside the start directories are dropped); then scans each folder with its
    // subfolders and merges the results. Returns once every scan has finished.
    void Scan(const QStringList& folders, const QString& cacheFile = QString());
    // The library's albums ordered by folder (owned by the library).
    std::vector<TAlbum*> Albums() const;

    // New albums join the library; removed ones leave it for gSharedAlbumList. Both mark the
    // album cache modified, as RefreshChangedAlbums does.
    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override;
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override;

private:
    win::HWND window_ = 0;
    TTheaterFormServices* listener_;
    std::unique_ptr<TFileManager> manager_;
    std::unique_ptr<TScanResultMerge> merge_;
};

}  // namespace zv::test
