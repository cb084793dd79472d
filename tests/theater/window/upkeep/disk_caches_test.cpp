/*
 * Runs the HTTP cache trimming and the disk cache page against real files in temporary folders and
 * judges them by what is left on disk as well as by the reported counts. The trimming is tried as
 * a plain function with a limit and an abort question, then through its worker thread. The page
 * tests drive TDiskCacheUpdateInfo through a recording host: scans and deletions call
 * ProcessMessages as they go, and a test hooks that call to click, remove files or start closing
 * in the middle of the work.
 */
#include "theater/window/upkeep/disk_cache_info.h"
#include "theater/window/upkeep/http_cache_cleaner.h"

#include "foundation/process/program_globals.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

// The HTTP cache limit and its trimming (one run, and the worker on the fake clock), and the
// "Show Info" and "Delete Files" of the disk cache page on temporary trees, with clicks that
// arrive while the host processes messages.

namespace {

using zv::test::writeAll;

// A file of `size` bytes last written `minutesAgo` minutes before now.
void cacheFile(const QString& path, int size, int minutesAgo)
{
    // The modification time is set after the content, since writing would renew it. It counts back
    // from the system's time, not from the fake clock.
    writeAll(path, QByteArray(size, 'x'));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60LL * minutesAgo),
                                 QFileDevice::FileModificationTime));
}

QStringList namesIn(const QString& folder)
{
    // Lists one folder without its subfolders, sorted by name, so expected lists can be written
    // alphabetically and files under "sub" do not count.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

TEST(HttpCacheCleaner, TheLimitIsAFiveHundredthOfTheDriveAtMost256MiB)
{
    struct Case {
        std::int64_t drive;
        std::int64_t limit;
    };
    // 60 GB / 500 is 120,000,000 and stays under the cap; 200 GB would give 400,000,000 and is cut
    // to 268,435,456. The third drive divides to exactly the cap, and a drive size of 0 gives a
    // limit of 0.
    const Case cases[] = {
        {60'000'000'000LL, 120'000'000LL},
        {200'000'000'000LL, 256LL * 1024 * 1024},
        {134'217'728'000LL, 256LL * 1024 * 1024},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpCacheLimit(c.drive), c.limit) << c.drive;
}

class HttpCacheTrim : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    void SetUp() override
    {
        // Five cache files of 100 bytes, "a" the oldest; and files that are no cache files.
        const char* names[] = {"c.hpc", "a.hpc", "e.hpc", "b.hpc", "d.hpc"};
        // Paired with the names by index: a is 50 minutes old, b 40, c 30, d 20 and e 10.
        // Alphabetical order is thus oldest first, while the files are created in a different
        // order.
        const int ages[] = {30, 50, 10, 40, 20};
        for (int i = 0; i < 5; ++i)
            cacheFile(dir_.filePath(QString::fromLatin1(names[i])), 100, ages[i]);
        // Older and larger than the cache files: if either of these two counted, the totals would
        // change and it would be the first to go.
        cacheFile(dir_.filePath(QStringLiteral("old.txt")), 1000, 90);
        cacheFile(dir_.filePath(QStringLiteral("sub/old.hpc")), 1000, 90);
    }
};

TEST_F(HttpCacheTrim, TheOldestFilesGoUntilTheCacheIsBelowTheLimit)
{
    // The total falls 500, 400, 300, 200 and the run stops at the first value below 250, so a, b
    // and c go.
    const THttpCachePass pass = TrimHttpCache(dir_.path(), 250, [] { return false; });
    EXPECT_EQ(pass.Files, 5);
    EXPECT_EQ(pass.TotalBefore, 500);
    EXPECT_EQ(pass.Deleted, 3);
    EXPECT_EQ(pass.TotalAfter, 200);
    EXPECT_EQ(namesIn(dir_.path()),
              (QStringList {QStringLiteral("d.hpc"), QStringLiteral("e.hpc"), QStringLiteral("old.txt")}));
    EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("sub/old.hpc"))));
}

TEST_F(HttpCacheTrim, ACacheWithinItsLimitOrAnAbortedRunKeepsEveryFile)
{
    // A total equal to the limit is still within it.
    EXPECT_EQ(TrimHttpCache(dir_.path(), 500, [] { return false; }).Deleted, 0);
    EXPECT_EQ(TrimHttpCache(dir_.path(), 100, [] { return true; }).Deleted, 0);
    // The seventh question is the first answered with true. The 6 is tuned to how often
    // TrimHttpCache asks before and between deletions, so a change in that frequency moves the
    // expected count. Five names remain: four cache files and old.txt.
    int asked = 0;
    // Closing while deleting: the run stops after the file in hand.
    const THttpCachePass pass = TrimHttpCache(dir_.path(), 100, [&] { return ++asked > 6; });
    EXPECT_EQ(pass.Deleted, 1);
    EXPECT_EQ(namesIn(dir_.path()).size(), 5);
}

TEST_F(HttpCacheTrim, TheWorkerRunsHalfAnHourAfterItStartsAndEndsWhenAsked)
{
    vcl::FakeClock clock {10'000'000};
    ResetAppEvent();
    {
        // The drive size of 125,000 divides by 500 to a limit of 250, the same as in the direct
        // run, so d, e and old.txt are the three names left.
        THttpCacheCleaner cleaner(
            dir_.path(), [] { return std::int64_t(250) * 500; }, 1);
        cleaner.Start();
        clock.Advance(THttpCacheCleaner::kPeriodMs + 1);
        EXPECT_TRUE(zv::test::pumpUntil([&] { return namesIn(dir_.path()).size() == 3; }, 10000));
        EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("a.hpc"))));
        EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("e.hpc"))));
    }  // the owner's cancel ends the worker's wait without the closing event

    // A drive size of 0 makes the limit 0, so the files still present would exceed it if a pass
    // ran. The unchanged count of 3 at the end shows that nothing was trimmed.
    THttpCacheCleaner closing(
        dir_.path(), [] { return std::int64_t(0); }, 1);
    closing.Start();
    // The clock is not moved for this cleaner, so it is the closing event that has to end its
    // wait.
    SignalAppEvent();
    EXPECT_TRUE(zv::test::pumpUntil(
        [&] {
            // Both conditions are needed: a queue can be empty while the item taken from it is
            // still being worked on.
            return closing.thCacheCleaner.GetThread()->IsEmpty()
                && !closing.thCacheCleaner.GetThread()->CurrentItem();
        },
        10000));
    // The event belongs to the whole process; left signalled, it would reach tests that run later.
    ResetAppEvent();
    EXPECT_EQ(namesIn(dir_.path()).size(), 3);
}

// The page's side of one cache: what it shows, and clicks that arrive while messages are
// processed.
class TRecordingCacheHost : public TDiskCacheHost {
public:
    // OthersDisabled is a balance: disabling adds one and enabling takes one off, so 0 after an
    // operation means the calls were paired.
    int OthersDisabled = 0, Messages = 0;
    bool Closing_ = false, Answer = true;
    int Asked = 0;
    std::vector<std::pair<bool, bool>> Deleted;  // completed, then whether the info was busy
    std::function<void(int)> OnMessages;  // called with the number of the message round
    QStringList ProgressTexts;
    int LastProgressMax = -1;

    void SetOtherButtonsEnabled(const TDiskCacheUpdateInfo&, bool enabled) override
    {
        OthersDisabled += enabled ? -1 : 1;
    }
    void InfoChanged(const TDiskCacheUpdateInfo& info) override
    {
        // Progress is recorded just while it is visible, and a text equal to the last one is
        // dropped, so repeated notifications do not lengthen the list.
        if (info.ProgressVisible()) {
            LastProgressMax = info.ProgressMax();
            if (!info.ProgressText().isEmpty()
                && (ProgressTexts.isEmpty() || ProgressTexts.last() != info.ProgressText()))
                ProgressTexts << info.ProgressText();
        }
    }
    void ProcessMessages() override
    {
        // Counted before the callback runs, so the first round is number 1.
        ++Messages;
        if (OnMessages)
            OnMessages(Messages);
    }
    bool Closing() const override { return Closing_; }
    bool ConfirmDeleteAll() override
    {
        ++Asked;
        return Answer;
    }
    void FilesDeleted(const TDiskCacheUpdateInfo& info, bool completed) override
    {
        Deleted.push_back({completed, info.Busy()});
    }
};

class DiskCachePage : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    TRecordingCacheHost host_;
    QString path(const char* relative) const { return dir_.filePath(QString::fromUtf8(relative)); }
};

TEST_F(DiskCachePage, ShowInfoCountsTheCacheFilesAndTheirSize)
{
    for (int i = 0; i < 3; ++i)
        writeAll(path("Thumbs/") + QString::number(i) + QStringLiteral(".jpg"), QByteArray(1024, 'j'));
    writeAll(path("Thumbs/notes.txt"), "x");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::Thumbnails, path("Thumbs"));
    int busyRounds = 0;
    // Sums the rounds in which the scan is busy and its button reads "Cancel"; three are expected
    // for the three pictures. notes.txt is left out of count and size.
    host_.OnMessages
        = [&](int) { busyRounds += info.Busy() && info.InfoCaption() == QStringLiteral("Cancel"); };
    EXPECT_TRUE(info.ShowInfo());
    EXPECT_EQ(busyRounds, 3);
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 3"));
    EXPECT_EQ(info.TotalSize(), 3072);
    EXPECT_EQ(info.SizeText(), QStringLiteral("Total Size: 3 KB"));
    EXPECT_EQ(info.InfoCaption(), QStringLiteral("Show Info"));
    EXPECT_TRUE(info.DeleteEnabled());
    EXPECT_EQ(host_.OthersDisabled, 0);
}

TEST_F(DiskCachePage, ShowInfoClickedDuringItsScanCancelsAndShowsZero)
{
    for (int i = 0; i < 5; ++i)
        writeAll(path("HTTP/") + QString::number(i) + QStringLiteral(".hpc"), "data");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::HttpCache, path("HTTP"));
    // The click arrives from inside ShowInfo, which is still on the stack. The scan ends in that
    // same round, and its partial count is thrown away instead of shown.
    host_.OnMessages = [&](int round) {
        if (round == 2)
            info.InfoClick();
    };
    EXPECT_FALSE(info.ShowInfo());
    EXPECT_EQ(host_.Messages, 2);
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 0"));
    EXPECT_EQ(info.TotalSize(), 0);

    // The cancelled scan left nothing to delete from: "Delete Files" scans again.
    host_.OnMessages = nullptr;
    EXPECT_TRUE(info.DeleteFiles());
    EXPECT_EQ(host_.Asked, 1);
    EXPECT_EQ(namesIn(path("HTTP")).size(), 0);
}

TEST_F(DiskCachePage, DeletingACacheOfOneFile)
{
    writeAll(path("HTTP/only.hpc"), "data");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::HttpCache, path("HTTP"));
    EXPECT_TRUE(info.DeleteFiles());
    // The smallest deletion has a progress maximum of 0; the recorder starts at -1, so 0 proves
    // that a visible progress was reported.
    EXPECT_EQ(host_.LastProgressMax, 0);
    EXPECT_EQ(host_.ProgressTexts, QStringList {QStringLiteral("1 Files Deleted")});
    EXPECT_FALSE(QFile::exists(path("HTTP/only.hpc")));
    // The second value is false because the info is no longer busy by the time the host hears of
    // the deletion.
    EXPECT_EQ(host_.Deleted, (std::vector<std::pair<bool, bool>> {{true, false}}));
    // Show Info ran again afterwards.
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 0"));
    EXPECT_FALSE(info.ProgressVisible());
    EXPECT_EQ(info.DeleteCaption(), QStringLiteral("Delete Files"));
    EXPECT_EQ(host_.OthersDisabled, 0);
}

TEST_F(DiskCachePage, NoAnswerOrACancelKeepsTheRest)
{
    for (int i = 0; i < 4; ++i)
        writeAll(path("HTTP/") + QString::number(i) + QStringLiteral(".hpc"), "data");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::HttpCache, path("HTTP"));
    ASSERT_TRUE(info.ShowInfo());
    host_.Answer = false;
    EXPECT_FALSE(info.DeleteFiles());
    EXPECT_EQ(namesIn(path("HTTP")).size(), 4);

    host_.Answer = true;
    // Restarts the numbering, so that round 2 falls into the deletion and not into the scan
    // already done by ShowInfo.
    host_.Messages = 0;
    host_.OnMessages = [&](int round) {
        if (round == 2) {
            EXPECT_EQ(info.DeleteCaption(), QStringLiteral("Cancel"));
            EXPECT_FALSE(info.InfoEnabled());
            info.DeleteClick();
        }
    };
    EXPECT_FALSE(info.DeleteFiles());
    EXPECT_EQ(namesIn(path("HTTP")).size(), 2);
    EXPECT_EQ(host_.Deleted.back().first, false);
    // A cancelled deletion still scans again, so the count matches the two files left.
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 2"));
}

TEST_F(DiskCachePage, VanishingAndUndeletableFilesAreSkipped)
{
    for (int i = 0; i < 4; ++i)
        writeAll(path("HTTP/") + QString::number(i) + QStringLiteral(".hpc"), "data");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::HttpCache, path("HTTP"));
    // Files vanish while the scan runs: they count as listed, and deleting them fails quietly.
    host_.OnMessages = [&](int round) {
        // The name was already listed, so the scan still succeeds although the file is gone.
        if (round == 1)
            QFile::remove(path("HTTP/3.hpc"));
    };
    ASSERT_TRUE(info.ShowInfo());
    // Takes a listed file away during the deletion too; DeleteFiles must still report completion.
    host_.OnMessages = [&](int) { QFile::remove(path("HTTP/2.hpc")); };
    EXPECT_TRUE(info.DeleteFiles());
    EXPECT_EQ(namesIn(path("HTTP")).size(), 0);
    EXPECT_FALSE(host_.ProgressTexts.isEmpty());
}

TEST_F(DiskCachePage, TheStoreGivesUpOnlyPicturesThatReallyLieInItsVaults)
{
    // The vaults lie at different depths, and the sizes of 1 and 2 bytes add up to the total of 3
    // checked below. The kept files each miss one condition: the type, lying directly in the
    // vault, or a vault at all.
    writeAll(path("Images/a/vault/one.jpg"), "1");
    writeAll(path("Images/b/c/vault/two.png"), "22");
    writeAll(path("Images/a/vault/notes.txt"), "no picture");
    writeAll(path("Images/a/vault/deleted/kept.jpg"), "kept");
    writeAll(path("Images/a/other/kept.jpg"), "kept");
    writeAll(path("outside/vault/precious.jpg"), "precious");
    // Links into the outside world: a folder link and a file link inside a vault.
    ASSERT_TRUE(QFile::link(path("outside"), path("Images/a/vault/linked")));
    ASSERT_TRUE(QFile::link(path("outside/vault/precious.jpg"), path("Images/a/vault/link.jpg")));

    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::AlbumImages, path("Images"));
    ASSERT_TRUE(info.ShowInfo());
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 2"));
    EXPECT_EQ(info.TotalSize(), 3);
    EXPECT_TRUE(info.DeleteFiles());
    EXPECT_FALSE(QFile::exists(path("Images/a/vault/one.jpg")));
    EXPECT_FALSE(QFile::exists(path("Images/b/c/vault/two.png")));
    for (const char* kept : {"Images/a/vault/notes.txt", "Images/a/vault/deleted/kept.jpg",
                             "Images/a/other/kept.jpg", "outside/vault/precious.jpg"})
        EXPECT_TRUE(QFile::exists(path(kept))) << kept;
}

TEST_F(DiskCachePage, ClosingStopsADeletionWithoutScanningAgain)
{
    for (int i = 0; i < 3; ++i)
        writeAll(path("HTTP/") + QString::number(i) + QStringLiteral(".hpc"), "data");
    TDiskCacheUpdateInfo info(host_, TDiskCacheKind::HttpCache, path("HTTP"));
    ASSERT_TRUE(info.ShowInfo());
    // Closing begins in the first round of the deletion, after one of the three files is gone.
    host_.OnMessages = [&](int) { host_.Closing_ = true; };
    EXPECT_FALSE(info.DeleteFiles());
    EXPECT_EQ(namesIn(path("HTTP")).size(), 2);
    // Two files remain on disk, yet the count reads 0: unlike after a cancel, no new scan fills it
    // in.
    EXPECT_EQ(info.CountText(), QStringLiteral("Number of files: 0"));
}

}  // namespace
