/*
 * Runs two background queues for albums and takes the verification results back on the window's
 * side. The verify worker reads an album's folder into a fresh album and posts it; AlbumVerified
 * then merges it into the library's album, so the worker itself does not alter that one. The
 * preload worker loads a thumbnail file into the bitmap cache and posts the album pointer as a
 * notice. StopWorkers ends both, and stopping_ makes later requests be ignored.
 */
#include "theater/window/upkeep/album_workers.h"

#include "covers/manager/album_bitmaps.h"
#include "drawing/bitmap32.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/process/program_globals.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/song_list.h"
#include "platform/vcl/clock/clock.h"
#include "platform/win/messages.h"
#include "platform/win/owned_post.h"
#include "theater/window/upkeep/worker_results.h"

#include <algorithm>
#include <cstdint>
#include <exception>

TAlbumWorkers::TAlbumWorkers(TAlbumWorkersHost& host)
    : host_(host), verify_(std::make_unique<TkxListThreadIF>()), preload_(std::make_unique<TkxListThreadIF>())
{
    verify_->Name = QStringLiteral("thVerifyAlbum");
    verify_->Priority = TThreadPriority::tpIdle;
    // This handler captures the object because it polls stopping(), so the object must outlive the
    // thread; the destructor's StopWorkers sees to that.
    verify_->OnProcessItem
        = [this](TkxListThread* sender, void* item, bool& ok) { thVerifyAlbumProcessItem(sender, item, ok); };
    preload_->Name = QStringLiteral("thPreloadThumb");
    preload_->OnProcessItem = &TAlbumWorkers::thPreloadThumbProcessItem;
}

TAlbumWorkers::~TAlbumWorkers()
{
    StopWorkers();
}

bool TAlbumWorkers::stopping() const
{
    return stopping_.load() || gAppState.load() > 1;
}

void TAlbumWorkers::QueueAlbumVerification(TAlbum* album, bool)
{
    if (!album || host_.Closing() || stopping_.load())
        return;
    // A compilation has no folder check of its own: its members are queued one by one, and queue()
    // passes over a compilation among them.
    if (auto* compilation = dynamic_cast<TCompilation*>(album)) {
        const TAlbumList& members = *compilation->Members;
        for (int i = 0; i < members.Count(); ++i)
            queue(members.GetAlbum(i));
        return;
    }
    queue(album);
}

void TAlbumWorkers::queue(TAlbum* album)
{
    if (!album || album->Verified || album->IsSpecial() || dynamic_cast<TCompilation*>(album))
        return;
    // Records that GetThread was used, so StopWorkers frees only a thread that was asked for.
    verifyStarted_ = true;
    verify_->GetThread()->Add(album, true);
}

void TAlbumWorkers::thVerifyAlbumProcessItem(TkxListThread*, void* item, bool& ok)
{
    ok = true;
    try {
        // Each item waits before its folder is read, in short sleeps so that a stop is noticed
        // between them. The min trims the last one: with 250 ms left and a poll of 100 ms it would
        // sleep 100, 100 and 50.
        const std::int64_t readAt = vcl::ClockMs() + kVerifyPauseMs;
        for (std::int64_t now = vcl::ClockMs(); now < readAt; now = vcl::ClockMs()) {
            if (stopping())
                return;
            vcl::ClockSleepUntil(std::min(now + kVerifyPollMs, readAt));
        }
        if (stopping())
            return;
        auto* album = static_cast<TAlbum*>(item);
        std::unique_ptr<TAlbum> fresh(TAlbum::CreateFromFolder(album->Folder, false));
        // A refused post (no window, or the window is gone) frees the result.
        win::PostOwnedMessage(NotifyWindow(), kResultMessage, kAlbumVerified,
                              std::make_unique<TAlbumVerificationInfo>(album, std::move(fresh)));
    } catch (const std::exception&) {
        // A verification that fails leaves the album as it was.
    }
}

void TAlbumWorkers::AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info)
{
    if (!info || !info->Album || !info->NewAlbum || host_.Closing())
        return;
    TAlbum& album = *info->Album;
    TAlbum& fresh = *info->NewAlbum;
    fresh.LoadRating(true);
    // Ratings are loaded before the merge so that it sees them. ReleaseTakenSongs has to follow
    // the merge and precede the end of this method, where info frees the fresh album.
    const bool changed = album.MergeFrom(fresh, false);
    fresh.ReleaseTakenSongs();
    // An unchanged album ends here only if it has songs; an empty one goes on and is removed from
    // the library.
    if (!changed && album.Songs->Count() > 0)
        return;
    if (album.Songs->Count() == 0)
        host_.RemoveLibraryAlbum(&album);
    host_.RestartFileChangesUpdates();
    MarkAlbumCacheModified();
    host_.SetRedrawNeeded();
}

void TAlbumWorkers::QueueThumbnailPreload(TAlbum* album)
{
    if (!album || stopping_.load())
        return;
    preloadStarted_ = true;
    preload_->GetThread()->Add(album, true);
}

void TAlbumWorkers::thPreloadThumbProcessItem(TkxListThread*, void* item, bool& ok)
{
    ok = true;
    auto* album = static_cast<TAlbum*>(item);
    try {
        const QString path = album->GetThumbnailPath();
        if (FileExistsW(path)) {
            auto bitmap = std::make_unique<TBitmap32>();
            // A file that cannot be read or has no width is deleted, so it does not fail again at
            // the next preload.
            if (!bitmap->LoadFromImageFile(path) || bitmap->Width() == 0)
                DeleteFileSafe(path, true);
            else if (gAlbumBitmaps)
                gAlbumBitmaps->SetPreloadedThumb(album, std::move(bitmap));
        }
    } catch (const std::exception&) {
        // The browser draws the album without a preloaded thumbnail.
    }
    // Posted whether or not a thumbnail was loaded, also after an exception. The message carries a
    // plain pointer and does not own the album.
    win::PostMessage(NotifyWindow(), kResultMessage, kThumbnailReady, reinterpret_cast<win::LPARAM>(album));
}

void TAlbumWorkers::StopWorkers()
{
    // Set before the threads are freed, so a waiting verification quits at its next poll instead
    // of sitting out the pause. The started flags are cleared at the end, which lets the
    // destructor call this again without freeing twice.
    stopping_ = true;
    if (verifyStarted_)
        verify_->FreeThread();
    if (preloadStarted_)
        preload_->FreeThread();
    verifyStarted_ = false;
    preloadStarted_ = false;
}
