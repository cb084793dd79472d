#pragma once

// The theater window's handler of the workers' result message (kResultMessage, the kind in
// wParam, an object or an identity in lParam): which kind goes where, and who frees what.
//
// Every object a message owns is freed exactly once: the handler that takes it frees it
// (the host methods below take it as a unique_ptr, or say so), and the dispatcher frees it
// when it does not hand it on: while the program closes (Closing) and for the kinds that have
// nothing to do. Objects that stay with their sender (library albums, picture records, search
// jobs, model items, the worker identity of kind 24) are never freed here. The owned kinds
// are posted as owned messages (platform/win/owned_post.h), so a message still queued when the
// window goes is freed with it.
//
// Kinds whose sender does not exist yet are ignored like an unknown kind: nothing in lParam is
// touched, since its type is unknown. Window thread only.

#include "platform/win/win_types.h"

#include <memory>

class TAlbum;
class TCheckStateInfo;
class TDiskActionData;
struct TLyricsRequest;
class TMainFormDrawInfos;
class TModelItem;
class TPicInfo;
class TPicInfoChange;
class TScanResult;
struct AutoArtSearchJob;
struct TScrobbleResult;

// The kinds this window's own workers post (the other senders name theirs: the main picture's
// fade worker, the cover manager and its search, the scanner, the disk monitors, the engine and
// every list worker whose queue ran empty).
inline constexpr win::WPARAM kThumbnailReady = 2;  // a library album, not owned
inline constexpr win::WPARAM kColorQueried = 4;  // lParam is the colour value
inline constexpr win::WPARAM kAlbumVerified = 9;  // TAlbumVerificationInfo, owned
inline constexpr win::WPARAM kDiskEvent = 10;  // TDiskActionData, owned
// The event scanner's result: a disk event with its file's tag read, owned; 18 when the tag
// holds a picture, 17 when not.
inline constexpr win::WPARAM kDiskEventScanned = 17;
inline constexpr win::WPARAM kDiskEventScannedWithPicture = 18;
inline constexpr win::WPARAM kPictureReady = 20;  // a picture record that stays with its manager

// The result of one album verification: the library album that was checked and a new album
// read from the same folder, which this object owns.
class TAlbumVerificationInfo {
public:
    TAlbumVerificationInfo(TAlbum* album, std::unique_ptr<TAlbum> newAlbum);
    ~TAlbumVerificationInfo();
    TAlbumVerificationInfo(const TAlbumVerificationInfo&) = delete;
    TAlbumVerificationInfo& operator=(const TAlbumVerificationInfo&) = delete;

    TAlbum* const Album;  // not owned
    std::unique_ptr<TAlbum> NewAlbum;
};

class TWorkerResultHost {
public:
    virtual ~TWorkerResultHost() = default;

    // gAppState above 1: no result is applied any more.
    virtual bool Closing() const = 0;

    virtual void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame) = 0;  // 1
    virtual void ThumbnailReady(TAlbum* album) = 0;  // 2
    virtual void ColorQueried(int color) = 0;  // 4
    virtual void LyricsResult(std::unique_ptr<TLyricsRequest> request) = 0;  // 5 (kLyricsResultKind)
    virtual void PictureLoaded(TPicInfoChange* change) = 0;  // 6, stays its record's
    virtual void AutoArtResult(AutoArtSearchJob* job) = 0;  // 7, stays its record's
    virtual void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) = 0;  // 9
    virtual void DiskEvent(std::unique_ptr<TDiskActionData> event) = 0;  // 10
    // 17 and 18 alike: a song added to a folder must join its album whether or not its tag
    // holds a picture.
    virtual void DiskEventScanned(std::unique_ptr<TDiskActionData> event) = 0;
    // 11 and 31: takes the result and frees it, a finished one with its request (as the scan
    // result merge does).
    virtual void ScanMessage(win::WPARAM kind, TScanResult* result) = 0;
    virtual void QueueArtistRefresh(TModelItem* item) = 0;  // 22
    virtual void PictureDone(TPicInfo* record) = 0;  // 23
    // 24: the worker is only an identity to compare with the window's workers; it may be gone.
    virtual void WorkerQueueRanEmpty(const void* worker) = 0;
    virtual void DeckState(std::unique_ptr<TCheckStateInfo> item) = 0;  // 30, to the engine

    // 3: the scrobble worker's result (exports/scrobble_worker.h, kScrobblerResult), owned. A host
    // without a scrobble worker frees it.
    virtual void ScrobblerResult(std::unique_ptr<TScrobbleResult> result);
};

class TWorkerResultDispatcher {
public:
    explicit TWorkerResultDispatcher(TWorkerResultHost& host);

    // The window's handler of kResultMessage (TFrmImages.WMWorkerResult).
    void WMWorkerResult(win::WPARAM kind, win::LPARAM object);

private:
    // Frees the object of an owned kind.
    static void discard(win::WPARAM kind, win::LPARAM object);

    TWorkerResultHost& host_;
};
