#include "theater/window/upkeep/worker_results.h"

#include "audio/check_state.h"
#include "covers/manager/album_bitmaps.h"
#include "covers/search/cover_search.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/monitor/disk_action.h"
#include "library/scan/scan_info.h"
#include "online/lyrics/lyrics_store.h"
#include "platform/win/owned_post.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "theater/views/main_form_draw_infos.h"
#include "theater/window/exports/scrobble_worker.h"
#include "theater/window/picture/lyrics_search.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The result dispatcher on a recording host: each kind reaches its handler with its object,
// and every object a message owns is freed exactly once, by the handler or by the dispatcher
// (the sanitizer build's leak and double-free checks watch the ownership; the logs watch the
// routing). Last, the real posts of the senders through a window, and a window that goes with
// owned messages still queued.

namespace {

// Keeps every owned object it is handed until it is destroyed, as the window's handlers free
// theirs; logs each call with the kind and the object's address.
class TRecordingResultHost : public TWorkerResultHost {
public:
    bool Closing_ = false;
    QStringList Log;
    std::vector<std::shared_ptr<void>> Kept;

    bool Closing() const override { return Closing_; }
    void MainPictureFrame(std::unique_ptr<TMainFormDrawInfos> frame) override { keep("1", std::move(frame)); }
    void ThumbnailReady(TAlbum* album) override { log("2", album); }
    void ColorQueried(int color) override { Log << QStringLiteral("4 %1").arg(color); }
    void LyricsResult(std::unique_ptr<TLyricsRequest> request) override { keep("5", std::move(request)); }
    void PictureLoaded(TPicInfoChange* change) override { log("6", change); }
    void AutoArtResult(AutoArtSearchJob* job) override { log("7", job); }
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) override { keep("9", std::move(info)); }
    void DiskEvent(std::unique_ptr<TDiskActionData> event) override { keep("10", std::move(event)); }
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event) override
    {
        keep("17/18", std::move(event));
    }
    void ScanMessage(win::WPARAM kind, TScanResult* result) override
    {
        log(QByteArray::number(qulonglong(kind)).constData(), result);
        DiscardScanResult(result);  // as the scan result merge frees it
    }
    void QueueArtistRefresh(TModelItem* item) override { log("22", item); }
    void PictureDone(TPicInfo* record) override { log("23", record); }
    void WorkerQueueRanEmpty(const void* worker) override { log("24", worker); }
    void DeckState(std::unique_ptr<TCheckStateInfo> item) override { keep("30", std::move(item)); }
    void ScrobblerResult(std::unique_ptr<TScrobbleResult> result) override { keep("3", std::move(result)); }

    static QString entry(const char* kind, const void* object)
    {
        return QStringLiteral("%1 %2").arg(QLatin1String(kind)).arg(quintptr(object), 0, 16);
    }

private:
    void log(const char* kind, const void* object) { Log << entry(kind, object); }
    template <typename T>
    void keep(const char* kind, std::unique_ptr<T> object)
    {
        log(kind, object.get());
        Kept.push_back(std::shared_ptr<T>(std::move(object)));
    }
};

// A message as a sender posts it: the kind, the object (a fresh owned one, or the address of
// something that stays with the sender) and the host's log entry it should make.
struct ResultMessage {
    win::WPARAM kind;
    win::LPARAM object;
    QString expected;
};

template <typename T>
win::LPARAM ownedObject(std::unique_ptr<T> object)
{
    return reinterpret_cast<win::LPARAM>(object.release());
}

// Stand-ins for objects that stay with their senders; only their addresses travel.
struct StaysWithSender {
    int album = 0, change = 0, job = 0, item = 0, record = 0, worker = 0;
    win::LPARAM at(int& thing) { return reinterpret_cast<win::LPARAM>(&thing); }
};

// `running` is the scanner's request of the unfinished results; the test keeps it.
std::vector<ResultMessage> everyKind(StaysWithSender& stays, TScanInfo& running)
{
    std::vector<ResultMessage> messages;
    auto add = [&](win::WPARAM kind, win::LPARAM object, const char* name) {
        messages.push_back(
            {kind, object, TRecordingResultHost::entry(name, reinterpret_cast<void*>(object))});
    };
    add(kMainPictureFrameKind, ownedObject(std::make_unique<TMainFormDrawInfos>()), "1");
    add(kThumbnailReady, stays.at(stays.album), "2");
    add(kScrobblerResult,
        ownedObject(std::make_unique<TScrobbleResult>(
            TScrobbleResult {TScrobbleResult::Submitted, QStringLiteral("a=1")})),
        "3");
    messages.push_back({kColorQueried, 0x336699, QStringLiteral("4 %1").arg(0x336699)});
    auto lyrics = std::make_unique<TLyricsRequest>();
    lyrics->Info = std::make_unique<TLyricsSearchInfo>();
    add(kLyricsResultKind, ownedObject(std::move(lyrics)), "5");
    add(TAlbumBitmaps::kLoadFinished, stays.at(stays.change), "6");
    add(kAutoArtMessageKind, stays.at(stays.job), "7");
    add(kAlbumVerified,
        ownedObject(std::make_unique<TAlbumVerificationInfo>(
            nullptr, std::make_unique<TAlbum>(QStringLiteral("/music/a")))),
        "9");
    add(kDiskEvent,
        ownedObject(std::unique_ptr<TDiskActionData>(
            TDiskActionData::FromEvent(1, QStringLiteral("/music/a/1.mp3")))),
        "10");
    for (win::WPARAM scanned : {kDiskEventScanned, kDiskEventScannedWithPicture})
        add(scanned,
            ownedObject(std::unique_ptr<TDiskActionData>(
                TDiskActionData::FromEvent(1, QStringLiteral("/music/a/2.mp3")))),
            "17/18");
    // A finished result owns its request too; a running one only its album.
    add(kScanResult,
        ownedObject(std::make_unique<TScanResult>(new TScanInfo(QStringLiteral("/music"), true), nullptr,
                                                  true, false)),
        "11");
    add(kScanResult,
        ownedObject(
            std::make_unique<TScanResult>(&running, new TAlbum(QStringLiteral("/music/b")), false, false)),
        "11");
    add(TAlbumBitmaps::kArtistRefresh, stays.at(stays.item), "22");
    add(TAlbumBitmaps::kThumbnailLoaded, stays.at(stays.record), "23");
    add(kQueueRanEmpty, stays.at(stays.worker), "24");
    add(kDeckState,
        ownedObject(
            std::make_unique<TCheckStateInfo>(TCheckStateInfo {nullptr, 3, QStringLiteral("a.mp3"), 7})),
        "30");
    add(kScanStarted, ownedObject(std::make_unique<TScanResult>(&running, nullptr, false, false)), "31");
    return messages;
}

TEST(WorkerResults, EachKindReachesItsHandlerWithItsObject)
{
    StaysWithSender stays;
    TScanInfo running(QStringLiteral("/music"), true);
    TRecordingResultHost host;
    TWorkerResultDispatcher dispatcher(host);
    QStringList expected;
    for (const ResultMessage& m : everyKind(stays, running)) {
        dispatcher.WMWorkerResult(m.kind, m.object);
        expected << m.expected;
    }
    EXPECT_EQ(host.Log, expected);
    // The frame, the scrobble result, the lyrics request, the verification, the three disk
    // events, the deck report.
    EXPECT_EQ(host.Kept.size(), 8u);
}

TEST(WorkerResults, WhileClosingNothingIsAppliedAndTheDispatcherFreesWhatIsOwned)
{
    StaysWithSender stays;
    TScanInfo running(QStringLiteral("/music"), true);
    TRecordingResultHost host;
    host.Closing_ = true;
    TWorkerResultDispatcher dispatcher(host);
    for (const ResultMessage& m : everyKind(stays, running))
        dispatcher.WMWorkerResult(m.kind, m.object);
    EXPECT_TRUE(host.Log.isEmpty()) << host.Log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(host.Kept.empty());
    // What stays with its sender was left alone: freeing one of the stack objects in the table
    // would abort the sanitizer build.
}

TEST(WorkerResults, UnknownKindsAndReadyPicturesChangeNothing)
{
    TRecordingResultHost host;
    TWorkerResultDispatcher dispatcher(host);
    int untouched = 42;
    for (win::WPARAM kind : {win::WPARAM(0), kPictureReady, win::WPARAM(8), win::WPARAM(12), win::WPARAM(16),
                             win::WPARAM(19), win::WPARAM(99)})
        dispatcher.WMWorkerResult(kind, reinterpret_cast<win::LPARAM>(&untouched));
    EXPECT_TRUE(host.Log.isEmpty());
    EXPECT_EQ(untouched, 42);
}

// The senders' own posts through a window whose procedure is the dispatcher.
class WorkerResultWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        window_ = win::CreateWindow(QStringLiteral("TWorkerResultWindow"), QString(),
                                    [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
                                        if (msg == kResultMessage)
                                            dispatcher_.WMWorkerResult(w, l);
                                        return win::LRESULT(0);
                                    });
        SetNotifyWindow(window_);
    }
    void TearDown() override
    {
        SetNotifyWindow(0);
        if (window_ != 0)
            win::DestroyWindow(window_);
    }
    // Posts one of each owned kind the way its sender does.
    void postOwnedKinds()
    {
        PostDiskAction(window_, 1, QStringLiteral("/music/a/1.mp3"));
        PostCheckState(nullptr, 3, 7, QStringLiteral("a.mp3"));
        ASSERT_TRUE(PostMainPictureFrame(window_, std::make_unique<TMainFormDrawInfos>()));
        ASSERT_TRUE(
            win::PostOwnedMessage(window_, kResultMessage, kAlbumVerified,
                                  std::make_unique<TAlbumVerificationInfo>(
                                      nullptr, std::make_unique<TAlbum>(QStringLiteral("/music/a")))));
    }

    TRecordingResultHost host_;
    TWorkerResultDispatcher dispatcher_ {host_};
    win::HWND window_ = 0;
};

TEST_F(WorkerResultWindow, PostedResultsArriveWithTheirObjects)
{
    postOwnedKinds();
    TkxListThreadIF worker;
    worker.CreateSuspended = false;
    worker.OnProcessItem = [](TkxListThread*, void*, bool&) {};
    const TkxListThread* identity = worker.GetThread();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return host_.Log.size() == 5; }))
        << host_.Log.join(' ').toStdString();
    QStringList kinds;
    for (const QString& entry : host_.Log)
        kinds << entry.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(kinds, (QStringList {"10", "30", "1", "9", "24"}));
    EXPECT_EQ(host_.Log.last(), TRecordingResultHost::entry("24", identity));
    worker.FreeThread();
}

TEST_F(WorkerResultWindow, AWindowThatGoesFreesTheOwnedMessagesStillQueued)
{
    postOwnedKinds();
    win::DestroyWindow(window_);
    window_ = 0;
    QCoreApplication::processEvents();
    EXPECT_TRUE(host_.Log.isEmpty());  // the leak check of the sanitizer build sees the frees
}

}  // namespace
