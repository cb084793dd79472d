/*
 * Turns one worker message into one call of a host method and settles who frees the object its
 * lParam carries. WMWorkerResult asks the host first whether the program is closing; if so, the
 * object goes to discard, which frees it when the kind is an owned one. Otherwise the kind decides
 * how lParam is read: as an object to take over, handed on as a unique_ptr, as a pointer that is
 * only passed through, or as a plain number. Both switches must agree on which kinds are owned and
 * on their types, so a new owned kind needs a case in each.
 */
#include "theater/window/upkeep/worker_results.h"

#include "audio/check_state.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/search/cover_search.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/monitor/disk_action.h"
#include "library/scan/scan_info.h"
#include "platform/win/owned_post.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/picture/lyrics_search.h"

TAlbumVerificationInfo::TAlbumVerificationInfo(TAlbum* album, std::unique_ptr<TAlbum> newAlbum)
    : Album(album), NewAlbum(std::move(newAlbum))
{}

// Defaulted here and not in the header, because deleting NewAlbum needs the full TAlbum, which the
// header only forward declares.
TAlbumVerificationInfo::~TAlbumVerificationInfo() = default;

// A host without a scrobble worker frees the result it was never meant to get.
void TWorkerResultHost::ScrobblerResult(std::unique_ptr<TScrobbleResult>)
{}

// The dispatcher keeps no state but its host.
TWorkerResultDispatcher::TWorkerResultDispatcher(TWorkerResultHost& host) : host_(host)
{}

// The unique_ptr that each take returns is a temporary, so the object dies at the end of its
// statement. The type named in a case must be the one that was posted, since the delete runs
// through it.
void TWorkerResultDispatcher::discard(win::WPARAM kind, win::LPARAM object)
{
    switch (kind) {
    case kMainPictureFrameKind:
        TakeMainPictureFrame(object);
        break;
    case kAlbumVerified:
        win::TakeOwnedObject<TAlbumVerificationInfo>(object);
        break;
    case kLyricsResultKind:
        win::TakeOwnedObject<TLyricsRequest>(object);
        break;
    case kDiskEvent:
    case kDiskEventScanned:
    case kDiskEventScannedWithPicture:
        win::TakeOwnedObject<TDiskActionData>(object);
        break;
    case kScanResult:
    case kScanStarted:
        DiscardScanResult(reinterpret_cast<TScanResult*>(object));
        break;
    case kDeckState:
        win::TakeOwnedObject<TCheckStateInfo>(object);
        break;
    case kScrobblerResult:
        win::TakeOwnedObject<TScrobbleResult>(object);
        break;
    // Borrowed pointers, such as a thumbnail's album or a picture record, end up here and must
    // stay untouched.
    default:  // nothing owned
        break;
    }
}

void TWorkerResultDispatcher::WMWorkerResult(win::WPARAM kind, win::LPARAM object)
{
    // Asked before the kind is looked at, so that no host method but Closing runs during shutdown.
    if (host_.Closing()) {
        discard(kind, object);
        return;
    }
    switch (kind) {
    case kMainPictureFrameKind:
        host_.MainPictureFrame(TakeMainPictureFrame(object));
        break;
    case kThumbnailReady:
        host_.ThumbnailReady(reinterpret_cast<TAlbum*>(object));
        break;
    case kColorQueried:
        // The value itself travels in lParam; there is no object behind it.
        host_.ColorQueried(int(object));
        break;
    case TAlbumBitmaps::kLoadFinished:
        host_.PictureLoaded(reinterpret_cast<TPicInfoChange*>(object));
        break;
    case kAutoArtMessageKind:
        host_.AutoArtResult(reinterpret_cast<AutoArtSearchJob*>(object));
        break;
    case kAlbumVerified:
        host_.AlbumVerified(win::TakeOwnedObject<TAlbumVerificationInfo>(object));
        break;
    case kLyricsResultKind:
        host_.LyricsResult(win::TakeOwnedObject<TLyricsRequest>(object));
        break;
    case kDiskEvent:
        host_.DiskEvent(win::TakeOwnedObject<TDiskActionData>(object));
        break;
    case kDiskEventScanned:
    case kDiskEventScannedWithPicture:
        host_.DiskEventScanned(win::TakeOwnedObject<TDiskActionData>(object));
        break;
    case kScanResult:
    case kScanStarted:
        // The kind goes along because two kinds share this method, and the pointer goes raw: from
        // here on the host has to free it.
        host_.ScanMessage(kind, reinterpret_cast<TScanResult*>(object));
        break;
    case TAlbumBitmaps::kArtistRefresh:
        host_.QueueArtistRefresh(reinterpret_cast<TModelItem*>(object));
        break;
    case TAlbumBitmaps::kThumbnailLoaded:
        host_.PictureDone(reinterpret_cast<TPicInfo*>(object));
        break;
    case kQueueRanEmpty:
        host_.WorkerQueueRanEmpty(reinterpret_cast<const void*>(object));
        break;
    case kDeckState:
        host_.DeckState(win::TakeOwnedObject<TCheckStateInfo>(object));
        break;
    case kScrobblerResult:
        host_.ScrobblerResult(win::TakeOwnedObject<TScrobbleResult>(object));
        break;
    default:  // kPictureReady and kinds nobody handles: nothing of lParam is touched
        break;
    }
}
