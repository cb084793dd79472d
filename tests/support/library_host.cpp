/*
 * Runs the library model and its file manager for tests, with this host in the place of the main
 * window. Scan hands folders to the manager and processes events until they are done; results
 * arrive as messages to window_, whose handler passes them to merge_. Scan gives merge_ the
 * listener of that moment, so SetWindow has to be called before it. The host sets process-wide
 * globals, so only one should live at a time.
 */
#include "tests/support/library_host.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "platform/win/window.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace zv::test {
namespace {

void markCacheModified()
{
    if (gAlbumDiskCache)
        gAlbumDiskCache->SetModified(true);
}

}  // namespace

bool InitTheaterEnvironment()
{
    if (!InitEnvironment(false, {QCoreApplication::applicationFilePath(), QStringLiteral("/Theater")}))
        return false;
    // Every window a test closes would otherwise fade out for 800 ms of the real clock; the
    // tests of that fade switch it on for themselves.
    gSettings->WriteSectionBool(QStringLiteral("AlbumAnim"), QStringLiteral("ExitAnim"), false);
    return true;
}

void ForgetSavedBrowsing()
{
    // Removing a file that is not there merely returns false, so this also works before anything
    // was saved.
    for (const char* name : {"NavHistory.mpc", "FilterSets.mpc"})
        QFile::remove(gMyFolder + QLatin1Char('/') + QLatin1String(name));
}

LibraryHost::LibraryHost() : listener_(this)
{
    InitLibraryModel();
    gTheaterForm = this;
    window_
        = win::CreateWindow(QStringLiteral("TLibraryHost"), QString(),
                            [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
                                // merge_ is null until the first Scan, while the window already
                                // exists. The message carries the result as a pointer in lParam.
                                if (msg == kResultMessage && merge_)
                                    merge_->Handle(unsigned(wParam), reinterpret_cast<TScanResult*>(lParam));
                                return win::LRESULT(0);
                            });
    manager_ = std::make_unique<TFileManager>(window_);
    gFileManager = manager_.get();
}

LibraryHost::~LibraryHost()
{
    // The order matters: the cache closes while the album list it was opened with still exists,
    // the manager stops before merge_, which was given a reference to it, goes, and the window is
    // destroyed last because the manager was given its handle.
    TAlbumDiskCache::CloseGlobal();
    manager_->Stop();
    gFileManager = nullptr;
    merge_.reset();
    manager_.reset();
    // Left alone when something else has been put there in the meantime.
    if (gTheaterForm == this || gTheaterForm == listener_)
        gTheaterForm = nullptr;
    ShutdownLibraryModel();
    win::DestroyWindow(window_);
}

void LibraryHost::SetWindow(TTheaterFormServices* window)
{
    listener_ = window != nullptr ? window : this;
    gTheaterForm = listener_;
}

void LibraryHost::Scan(const QStringList& folders, const QString& cacheFile)
{
    // A new merge for each Scan, as the loop below compares its finished count with the requests
    // of this call alone.
    merge_ = std::make_unique<TScanResultMerge>(*manager_, *listener_);
    for (const QString& folder : folders)
        manager_->AddStartDirectory(folder);
    // A cache that is already open stays in use, whatever file a later Scan names.
    if (!cacheFile.isEmpty() && !gAlbumDiskCache)
        TAlbumDiskCache::OpenGlobal(true, gLibraryCompilation->Members.get(), cacheFile);
    int requests = 0;
    for (const QString& folder : folders) {
        // Only accepted folders count. With three folders and one refused the loop waits for two;
        // waiting for three would never end.
        if (manager_->ScanFolder(folder, true))
            ++requests;
    }
    // The results come through this thread's event loop, so it has to keep running here; it sleeps
    // while there are no events.
    while (merge_->FinishedCount() < requests)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::vector<TAlbum*> LibraryHost::Albums() const
{
    std::vector<TAlbum*> albums;
    const TAlbumList& members = *gLibraryCompilation->Members;
    for (int i = 0; i < members.Count(); ++i) {
        if (TAlbum* album = members.GetAlbum(i))
            albums.push_back(album);
    }
    // Sorted by folder, so a test does not depend on the order in which the albums were added.
    std::sort(albums.begin(), albums.end(),
              [](const TAlbum* a, const TAlbum* b) { return a->Folder < b->Folder; });
    return albums;
}

void LibraryHost::RefreshChangedAlbums(TAlbumList&, bool)
{
    markCacheModified();
}

void LibraryHost::ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int)
{
    for (int i = 0; i < newAlbums.Count(); ++i)
        gLibraryCompilation->Members->AddAlbum(newAlbums.GetAlbum(i), true);
    // Removed albums are not deleted here but go on to gSharedAlbumList. The pointer is fetched
    // before the removal, since it is needed after it.
    for (int i = 0; i < removedAlbums.Count(); ++i) {
        TAlbum* album = removedAlbums.GetAlbum(i);
        gLibraryCompilation->Members->RemoveAlbum(album, false);
        gSharedAlbumList->AddAlbum(album, true);
    }
    markCacheModified();
}

}  // namespace zv::test
