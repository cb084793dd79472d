// The album-list upkeep under the real disk monitor on a temporary tree: the monitor's events
// reach the upkeep through a window whose procedure is the result dispatcher, the upkeep's
// timers run on the fake clock, and the event scanner reads the songs' tags on its own thread
// and posts them back through the same window.
#include "foundation/files/inotify_kernel.h"
#include "foundation/threads/list_thread.h"
#include "library/model/song_list.h"
#include "library/monitor/disk_monitor_thread.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/theater/window/upkeep_fixture.h"
#include "theater/window/upkeep/worker_results.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using zv::test::writeSong;

// The window's result handling as far as the upkeep is concerned: disk events and the event
// scanner's results; the kinds of the scanner's results are kept.
class UpkeepResultHost : public zv::test::QuietResultHost {
public:
    explicit UpkeepResultHost(TAlbumListUpkeep& upkeep) : upkeep_(upkeep) {}

    void DiskEvent(std::unique_ptr<TDiskActionData> event) override { upkeep_.DiskEvent(std::move(event)); }
    void DiskEventScanned(std::unique_ptr<TDiskActionData> event) override
    {
        ++scanned;
        upkeep_.DiskEventScanned(std::move(event));
    }

    int scanned = 0;

private:
    TAlbumListUpkeep& upkeep_;
};

class AlbumListUpkeepOnDisk : public testing::Test {
protected:
    void SetUp() override
    {
        root_ = tree_.path();
        albumFolder_ = root_ + QStringLiteral("/Artist/Album");
        writeSong(albumFolder_ + QStringLiteral("/01 One.mp3"), "One");
        writeSong(albumFolder_ + QStringLiteral("/02 Two.mp3"), "Two");
        TAlbumList added;
        album_ = TAlbum::CreateFromFolder(albumFolder_, false);
        ASSERT_EQ(album_->Songs->Count(), 2);
        added.Append(album_);
        upkeep_.UpdateLibraryAlbums(&added, nullptr, false, true, true);
        // The follow-up of the album's arrival runs before the test begins.
        clock_.Advance(TAlbumListUpkeep::kFileChangesUpdatesMs);
        host_.genreRebuilds = host_.chartBuilds = host_.redrawNeeded = 0;

        window_ = win::CreateWindow(QStringLiteral("TAlbumListUpkeepWindow"), QString(),
                                    [this](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
                                        if (msg == kResultMessage)
                                            dispatcher_.WMWorkerResult(w, l);
                                        return win::LRESULT(0);
                                    });
        SetNotifyWindow(window_);
        QStringList drives;
        monitor_ = TDiskMonitorThread::Install(root_, window_, true, drives);
        ASSERT_NE(monitor_, nullptr);
    }

    void TearDown() override
    {
        TDiskMonitorThread::Uninstall(monitor_);
        upkeep_.StopWorkers();
        SetNotifyWindow(0);
        if (window_ != 0)
            win::DestroyWindow(window_);
        QCoreApplication::processEvents();
    }

    // The pending event of the path, as "action" text, or empty.
    static QString pending(const QString& path)
    {
        for (int i = 0; i < gDiskActions->Count(); ++i) {
            if (gDiskActions->Get(i) == path)
                return TDiskActionData::ActionName(
                    static_cast<TDiskActionData*>(gDiskActions->GetObject(i))->ActionCode);
        }
        return QString();
    }

    static int pendingCount(const QString& path)
    {
        int count = 0;
        for (int i = 0; i < gDiskActions->Count(); ++i)
            count += gDiskActions->Get(i) == path ? 1 : 0;
        return count;
    }

    // Waits until the pending event of the path reads `action`, then lets the monitor's later
    // events of the same change come in, as the 1.5 s of the timer would.
    bool settleOn(const QString& path, const QString& action)
    {
        const bool seen = zv::test::pumpUntil([&] { return pending(path) == action; }, 5000);
        zv::test::pumpUntil([] { return false; }, 300);
        return seen && pending(path) == action;
    }

    // The timer's 1.5 s after the last event.
    void runPendingEvents() { clock_.Advance(TAlbumListUpkeep::kDirChangeMs); }

    zv::test::LibraryModelScope model_;
    vcl::FakeClock clock_;
    zv::test::RecordingUpkeepHost host_;
    TAlbumListUpkeep upkeep_ {nullptr, host_};
    UpkeepResultHost results_ {upkeep_};
    TWorkerResultDispatcher dispatcher_ {results_};
    QTemporaryDir tree_;
    QString root_;
    QString albumFolder_;
    TAlbum* album_ = nullptr;
    win::HWND window_ = 0;
    TDiskMonitorThread* monitor_ = nullptr;
};

TEST_F(AlbumListUpkeepOnDisk, ANewSongWithoutAPictureIsReadOnceAndJoinsItsAlbum)
{
    const QString song = albumFolder_ + QStringLiteral("/03 Three.mp3");
    writeSong(song, "Three");
    // Written in place, the file is added and then modified: one event, as "added".
    ASSERT_TRUE(settleOn(song, QStringLiteral("added")));
    EXPECT_EQ(pendingCount(song), 1);
    runPendingEvents();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return album_->Songs->Count() == 3; }, 5000));
    EXPECT_EQ(results_.scanned, 1);  // its tag holds no picture: kind 17, handled all the same
    EXPECT_GE(album_->FindSongIndex(song, true), 0);
    EXPECT_EQ(gLibraryCompilation->Members->Count(), 1);
    EXPECT_EQ(upkeep_.OrganizeQueue(), QStringList {albumFolder_});
    EXPECT_GT(model_.cacheMarks, 0);
    // The follow-up runs once, 1.5 s after the change.
    clock_.Advance(TAlbumListUpkeep::kFileChangesUpdatesMs);
    EXPECT_EQ(host_.genreRebuilds, 1);
    EXPECT_EQ(host_.chartBuilds, 1);
}

TEST_F(AlbumListUpkeepOnDisk, AFileAddedAndRemovedWithinTheDelayIsHandledOnceAsRemoved)
{
    const QString song = albumFolder_ + QStringLiteral("/03 Brief.mp3");
    writeSong(song, "Brief");
    ASSERT_TRUE(settleOn(song, QStringLiteral("added")));
    ASSERT_TRUE(QFile::remove(song));
    ASSERT_TRUE(settleOn(song, QStringLiteral("removed")));
    EXPECT_EQ(pendingCount(song), 1);
    runPendingEvents();
    EXPECT_EQ(gDiskActions->Count(), 0);
    EXPECT_EQ(album_->Songs->Count(), 2);
    // Never read: a removed file goes to no scanner.
    zv::test::pumpUntil([] { return false; }, 200);
    EXPECT_EQ(results_.scanned, 0);
}

TEST_F(AlbumListUpkeepOnDisk, OnlyARenameOutOfADownloadInProgressIsHandled)
{
    const QString download = root_ + QStringLiteral("/Incomplete~dl");
    ASSERT_TRUE(QDir().mkpath(download));
    const QString partial = download + QStringLiteral("/03 Late.mp3");
    writeSong(partial, "Late");
    zv::test::pumpUntil([] { return false; }, 300);
    EXPECT_EQ(gDiskActions->Count(), 0);  // the folder and the file inside it are not looked at
    const QString done = albumFolder_ + QStringLiteral("/03 Late.mp3");
    ASSERT_TRUE(QFile::rename(partial, done));
    ASSERT_TRUE(settleOn(partial, QStringLiteral("renamed")));
    EXPECT_EQ(gDiskActions->Count(), 1);
    runPendingEvents();
    // The old path was no song of an album: the new one's folder is scanned.
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("scan ") + albumFolder_});
}

TEST_F(AlbumListUpkeepOnDisk, TheLastSongDeletedTakesTheAlbumOutOfEveryList)
{
    ASSERT_NE(gArtistCompilations->FindCompilationOf(album_), nullptr);
    ASSERT_GE(host_.shown.IndexOf(album_), 0);
    host_.current = album_;
    for (const char* name : {"/01 One.mp3", "/02 Two.mp3"})
        ASSERT_TRUE(QFile::remove(albumFolder_ + QLatin1String(name)));
    ASSERT_TRUE(settleOn(albumFolder_ + QStringLiteral("/02 Two.mp3"), QStringLiteral("removed")));
    const int marksBefore = model_.cacheMarks;
    runPendingEvents();
    EXPECT_EQ(album_->Songs->Count(), 0);
    EXPECT_LT(gLibraryCompilation->Members->IndexOf(album_), 0);
    EXPECT_EQ(gArtistCompilations->FindCompilationOf(album_), nullptr);
    EXPECT_LT(host_.shown.IndexOf(album_), 0);
    EXPECT_EQ(host_.current, nullptr);  // the browser does not stay on an album that left
    EXPECT_EQ(host_.previewForgot, 1);
    // Kept alive for the lists that may still point at it, and saved without it at close.
    EXPECT_GE(gSharedAlbumList->IndexOf(album_), 0);
    EXPECT_GT(model_.cacheMarks, marksBefore);
}

// An album that left the library lives on in the list of released albums; handed back to the
// library it is the library's alone again, so that the end of the model frees it once.
TEST_F(AlbumListUpkeepOnDisk, AnAlbumHandedBackAfterItLeftIsOwnedByTheLibraryAlone)
{
    TAlbumList album;
    album.Append(album_);
    TAlbumList none;
    upkeep_.ApplyLibraryChanges(none, album, 0);
    ASSERT_LT(gLibraryCompilation->Members->IndexOf(album_), 0);
    ASSERT_GE(gSharedAlbumList->IndexOf(album_), 0);
    upkeep_.ApplyLibraryChanges(album, none, 0);
    EXPECT_GE(gLibraryCompilation->Members->IndexOf(album_), 0);
    EXPECT_LT(gSharedAlbumList->IndexOf(album_), 0);
}

TEST_F(AlbumListUpkeepOnDisk, APictureOfThePlayingAlbumRepaintsAtOnce)
{
    struct Case {
        const char* name;
        int coverMode;
        bool playing;
        int request;
        QList<int> atOnce;
        int marked;
    } cases[] = {
        {"cover.jpg", 1, true, TAlbumListUpkeep::kAlbumPictureRequest, {1}, 0},
        {"back.jpg", 1, false, TAlbumListUpkeep::kAlbumPictureRequest, {}, 1},
        {"artist.png", 2, false, TAlbumListUpkeep::kArtistPictureRequest, {1}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host_.coverMode = c.coverMode;
        host_.playing = c.playing ? album_ : nullptr;
        host_.pictureRequest = c.request;
        host_.redrawnAtOnce.clear();
        host_.redrawNeeded = 0;
        host_.log.clear();
        const QString picture = albumFolder_ + QLatin1Char('/') + QLatin1String(c.name);
        zv::test::writeAll(picture, QByteArray(64, 'x'));
        ASSERT_TRUE(settleOn(picture, QStringLiteral("added")));
        runPendingEvents();
        EXPECT_EQ(host_.log, QStringList {QStringLiteral("picture added ") + picture});
        EXPECT_EQ(host_.redrawnAtOnce, c.atOnce);
        EXPECT_EQ(host_.redrawNeeded, c.marked);
    }
}

TEST_F(AlbumListUpkeepOnDisk, FolderChangesBecomeRescansAndRenamesMoveTheAlbums)
{
    const QString renamed = root_ + QStringLiteral("/Artist/Album (Remaster)");
    ASSERT_TRUE(QDir().rename(albumFolder_, renamed));
    ASSERT_TRUE(settleOn(albumFolder_, QStringLiteral("renamed")));
    runPendingEvents();
    EXPECT_EQ(album_->Folder, renamed);
    EXPECT_GE(album_->FindSongIndex(renamed + QStringLiteral("/01 One.mp3"), true), 0);
    EXPECT_TRUE(host_.log.contains(QStringLiteral("pictures moved ") + albumFolder_ + QStringLiteral(" -> ")
                                   + renamed));
    host_.log.clear();
    ASSERT_TRUE(QDir(renamed).removeRecursively());
    ASSERT_TRUE(settleOn(renamed, QStringLiteral("removed")));
    runPendingEvents();
    EXPECT_TRUE(host_.log.contains(QStringLiteral("pictures of folder gone ") + renamed));
    EXPECT_TRUE(host_.log.contains(QStringLiteral("scan ") + renamed + QStringLiteral(" +sub")));
}

TEST_F(AlbumListUpkeepOnDisk, AChangedFolderIsCheckedForSongsThatVanishedUnreported)
{
    // A song deleted while nobody watched: the folder's own change is all that is reported.
    TDiskMonitorThread::Uninstall(monitor_);
    monitor_ = nullptr;
    ASSERT_TRUE(QFile::remove(albumFolder_ + QStringLiteral("/02 Two.mp3")));
    upkeep_.DiskEvent(std::make_unique<TDiskActionData>(TDiskActionData::kModified, 2, albumFolder_));
    EXPECT_EQ(upkeep_.DeletedFileQueue(), QStringList {albumFolder_});
    EXPECT_EQ(gDiskActions->Count(), 0);
    clock_.Advance(TAlbumListUpkeep::kDeletedFileCheckMs);
    EXPECT_TRUE(upkeep_.DeletedFileQueue().isEmpty());
    EXPECT_EQ(pending(albumFolder_ + QStringLiteral("/02 Two.mp3")), QStringLiteral("removed"));
    runPendingEvents();
    EXPECT_EQ(album_->Songs->Count(), 1);
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("missing songs of ") + albumFolder_});
}

TEST_F(AlbumListUpkeepOnDisk, EventsStillWithTheScannerWhenTheWindowClosesAreFreed)
{
    // Posts that find the window gone, and events the scanner never took, are freed (the leak
    // check of the sanitizer build watches).
    for (int i = 0; i < 20; ++i) {
        const QString song = albumFolder_ + QStringLiteral("/x%1.mp3").arg(i);
        writeSong(song, "X");
        int repaint = 0;
        upkeep_.HandleDiskEvent(std::make_unique<TDiskActionData>(TDiskActionData::kAdded, 1, song), repaint);
    }
    upkeep_.StopWorkers();
    SetNotifyWindow(0);
    win::DestroyWindow(window_);
    window_ = 0;
    QCoreApplication::processEvents();
    EXPECT_EQ(album_->Songs->Count(), 2);
}

}  // namespace
