// The album verification and thumbnail preload workers on a temporary tree: an album queued
// through the views' seam is read again on its worker (its 3 s pause on the fake clock), the
// result comes back through a window whose procedure is the result dispatcher, and the merge
// happens on the window thread: a changed folder shows what it holds now, a folder gone takes
// the album out of the library.
#include "foundation/process/program_globals.h"
#include "foundation/threads/list_thread.h"
#include "library/model/song_list.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/theater/window/upkeep_fixture.h"
#include "theater/window/upkeep/album_workers.h"
#include "theater/window/upkeep/worker_results.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using zv::test::writeSong;

// The window: its workers' results go to the workers, a removal to the album-list upkeep.
class WorkersWindow : public zv::test::QuietResultHost, public TAlbumWorkersHost {
public:
    explicit WorkersWindow(TAlbumListUpkeep& upkeep) : upkeep_(upkeep) {}

    TAlbumWorkers* workers = nullptr;
    int verified = 0;
    int redraws = 0;
    int restarts = 0;
    std::vector<TAlbum*> thumbnailsReady;

    // The results' side
    bool Closing() const override { return gAppState.load() > 1; }
    void ThumbnailReady(TAlbum* album) override { thumbnailsReady.push_back(album); }
    void AlbumVerified(std::unique_ptr<TAlbumVerificationInfo> info) override
    {
        ++verified;
        workers->AlbumVerified(std::move(info));
    }

    // TAlbumWorkersHost
    void RemoveLibraryAlbum(TAlbum* album) override
    {
        upkeep_.RemoveLibraryAlbums(nullptr, album, true, true);
    }
    void RestartFileChangesUpdates() override { ++restarts; }
    void SetRedrawNeeded() override { ++redraws; }

private:
    TAlbumListUpkeep& upkeep_;
};

class AlbumWorkers : public testing::Test {
protected:
    void SetUp() override
    {
        gAppState = 1;
        folder_ = tree_.path() + QStringLiteral("/Artist/Album");
        writeSong(folder_ + QStringLiteral("/01 One.mp3"), "One");
        writeSong(folder_ + QStringLiteral("/02 Two.mp3"), "Two");
        album_ = TAlbum::CreateFromFolder(folder_, false);
        ASSERT_EQ(album_->Songs->Count(), 2);
        album_->Verified = false;  // as every album the album cache brings back
        TAlbumList added;
        added.Append(album_);
        upkeep_.UpdateLibraryAlbums(&added, nullptr, false, true, true);
        window_.workers = &workers_;
        handle_ = win::CreateWindow(QStringLiteral("TAlbumWorkersWindow"), QString(),
                                    [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
                                        if (msg == kResultMessage)
                                            dispatcher_.WMWorkerResult(w, l);
                                        return win::LRESULT(0);
                                    });
        SetNotifyWindow(handle_);
    }

    void TearDown() override
    {
        workers_.StopWorkers();
        SetNotifyWindow(0);
        if (handle_ != 0)
            win::DestroyWindow(handle_);
        QCoreApplication::processEvents();
        gAppState = 0;
    }

    // The clock goes on in steps of the worker's poll while the events are handled: the worker's
    // own waits leave the time to the test.
    bool waitForVerified(int count)
    {
        return zv::test::pumpUntil(
            [&] {
                if (window_.verified >= count)
                    return true;
                clock_.Advance(TAlbumWorkers::kVerifyPollMs);
                return false;
            },
            10000);
    }

    zv::test::LibraryModelScope model_;
    vcl::FakeClock clock_;
    zv::test::RecordingUpkeepHost upkeepHost_;
    TAlbumListUpkeep upkeep_ {nullptr, upkeepHost_};
    WorkersWindow window_ {upkeep_};
    TAlbumWorkers workers_ {window_};
    TWorkerResultDispatcher dispatcher_ {window_};
    QTemporaryDir tree_;
    QString folder_;
    TAlbum* album_ = nullptr;
    win::HWND handle_ = 0;
};

TEST_F(AlbumWorkers, AnAlbumWhoseFolderChangedIsReadAgainWhenShown)
{
    writeSong(folder_ + QStringLiteral("/03 Three.mp3"), "Three");
    const std::int64_t queuedAt = clock_.Peek();
    workers_.QueueAlbumVerification(album_, false);
    // One album every 3 s: nothing is read before the pause is over. The worker has taken the
    // album once it waits on the clock; two sleeps after the clock moved it has seen the new time.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return clock_.OtherThreadSleeps() > 0; }));
    clock_.Advance(3000 - 1);
    const std::int64_t sleeps = clock_.OtherThreadSleeps();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return clock_.OtherThreadSleeps() >= sleeps + 2; }))
        << "the worker stopped waiting before the pause was over";
    QCoreApplication::processEvents();
    EXPECT_EQ(window_.verified, 0);
    ASSERT_TRUE(waitForVerified(1));
    EXPECT_GE(clock_.Peek() - queuedAt, 3000);
    EXPECT_EQ(album_->Songs->Count(), 3);
    EXPECT_TRUE(album_->Verified);
    EXPECT_GE(gLibraryCompilation->Members->IndexOf(album_), 0);
    EXPECT_EQ(window_.restarts, 1);
    EXPECT_EQ(window_.redraws, 1);
    EXPECT_GT(model_.cacheMarks, 0);
}

TEST_F(AlbumWorkers, AnUnchangedFolderChangesNothing)
{
    workers_.QueueAlbumVerification(album_, false);
    ASSERT_TRUE(waitForVerified(1));
    EXPECT_EQ(album_->Songs->Count(), 2);
    EXPECT_EQ(window_.restarts, 0);
    EXPECT_EQ(window_.redraws, 0);
}

TEST_F(AlbumWorkers, AnAlbumWhoseFolderIsGoneLeavesTheLibrary)
{
    ASSERT_TRUE(QDir(folder_).removeRecursively());
    // Through a compilation that holds it, as a playlist shown by the views would queue it.
    TCompilation playlist(QStringLiteral("Playlist"), QString());
    playlist.Members->Append(album_);
    workers_.QueueAlbumVerification(&playlist, false);
    ASSERT_TRUE(waitForVerified(1));
    EXPECT_EQ(album_->Songs->Count(), 0);
    EXPECT_LT(gLibraryCompilation->Members->IndexOf(album_), 0);
    EXPECT_LT(upkeepHost_.shown.IndexOf(album_), 0);
    EXPECT_EQ(gArtistCompilations->FindCompilationOf(album_), nullptr);
    EXPECT_GE(gSharedAlbumList->IndexOf(album_), 0);
    playlist.Members->Clear();
}

TEST_F(AlbumWorkers, AResultThatArrivesWhileClosingIsFreedUnapplied)
{
    gAppState = 2;
    ASSERT_TRUE(QDir(folder_).removeRecursively());
    dispatcher_.WMWorkerResult(
        kAlbumVerified,
        reinterpret_cast<win::LPARAM>(new TAlbumVerificationInfo(
            album_, std::unique_ptr<TAlbum>(TAlbum::CreateFromFolder(folder_, false)))));
    EXPECT_EQ(window_.verified, 0);
    EXPECT_EQ(album_->Songs->Count(), 2);
}

TEST_F(AlbumWorkers, AVerificationWaitingWhenTheProgramClosesGivesUpItsAlbum)
{
    struct Case {
        int appState;
        std::int64_t waited;
    } cases[] = {{1, 3000}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appState);
        gAppState = c.appState;
        const std::int64_t before = clock_.Peek();
        bool ok = false;
        workers_.thVerifyAlbumProcessItem(nullptr, album_, ok);
        EXPECT_EQ(clock_.Peek() - before, c.waited);
        EXPECT_TRUE(ok);
    }
    // Only the first read the folder and posted its result; both calls ended before the wait,
    // so whatever they posted is handled by then.
    gAppState = 1;
    ASSERT_TRUE(waitForVerified(1));
    QCoreApplication::processEvents();
    EXPECT_EQ(window_.verified, 1);
}

TEST_F(AlbumWorkers, AResultThatFindsTheWindowGoneIsFreed)
{
    workers_.QueueAlbumVerification(album_, false);
    win::DestroyWindow(handle_);
    handle_ = 0;
    workers_.StopWorkers();  // the leak check of the sanitizer build watches the result
    QCoreApplication::processEvents();
    EXPECT_EQ(window_.verified, 0);
}

TEST_F(AlbumWorkers, ACorruptThumbnailIsDeletedAndTheAlbumRepainted)
{
    const QString thumbnail = album_->GetThumbnailPath();
    ASSERT_FALSE(thumbnail.isEmpty());
    zv::test::writeAll(thumbnail, QByteArray("not a picture"));
    workers_.QueueThumbnailPreload(album_);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return !window_.thumbnailsReady.empty(); }, 10000));
    EXPECT_EQ(window_.thumbnailsReady, std::vector<TAlbum*> {album_});
    EXPECT_FALSE(QFileInfo::exists(thumbnail));
}

}  // namespace
