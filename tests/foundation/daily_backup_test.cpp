#include "foundation/files/daily_backup.h"
#include "foundation/files/file_operations.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

QString backupFolder()
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/backup-")
        + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir().mkpath(path);
    return path;
}

QString backupPath(const char* name)
{
    return backupFolder() + QLatin1Char('/') + QString::fromUtf8(name);
}

using zv::test::writeAll;

using zv::test::readFile;

// Makes the file look as if it had been written `days` days ago.
void age(const QString& file, int days)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTimeUtc().addDays(-days), QFileDevice::FileModificationTime));
}

// One save of a data store as its callers do it: back up with the move flag, then write anew.
bool saveStore(const QString& store, const QByteArray& content)
{
    const bool backedUp = MakeBackupFile(store, true, 1440);
    writeAll(store, content);
    return backedUp;
}

TEST(DailyBackup, OneBackupADayAndFourGenerations)
{
    const QString store = backupPath("MusicDB.mpc");
    writeAll(store, "day 1");
    EXPECT_TRUE(saveStore(store, "day 2"));  // no backup yet: made at once
    EXPECT_EQ(readFile(backupPath("MusicDB.bk1")), QByteArray("day 1"));

    EXPECT_FALSE(saveStore(store, "day 2b"));  // same day: no new backup
    EXPECT_EQ(readFile(backupPath("MusicDB.bk1")), QByteArray("day 1"));
    EXPECT_FALSE(FileExistsW(backupPath("MusicDB.bk2")));

    const char* contents[] = {"day 3", "day 4", "day 5", "day 6"};
    for (const char* next : contents) {
        age(backupPath("MusicDB.bk1"), 2);
        EXPECT_TRUE(saveStore(store, next)) << next;
    }
    // Five backups were made; the oldest was pushed out.
    EXPECT_EQ(readFile(backupPath("MusicDB.bk1")), QByteArray("day 5"));
    EXPECT_EQ(readFile(backupPath("MusicDB.bk2")), QByteArray("day 4"));
    EXPECT_EQ(readFile(backupPath("MusicDB.bk3")), QByteArray("day 3"));
    EXPECT_EQ(readFile(backupPath("MusicDB.bk4")), QByteArray("day 2b"));
    EXPECT_FALSE(FileExistsW(backupPath("MusicDB.bk5")));
    EXPECT_EQ(readFile(store), QByteArray("day 6"));
}

TEST(DailyBackup, CopyKeepsTheFileAndSameContentCountsAsDone)
{
    const QString store = backupPath("Charts.mpc");
    writeAll(store, "charts");
    QString backup;
    bool made = false;
    EXPECT_TRUE(MakeBackupFileEx(store, backup, made, 0, false));
    EXPECT_TRUE(made);
    EXPECT_EQ(backup, backupPath("Charts.bk1"));
    EXPECT_EQ(readFile(store), QByteArray("charts"));
    EXPECT_EQ(readFile(backup), QByteArray("charts"));
    // The backup's times are now, whatever the file's were.
    EXPECT_FALSE(FileIsOlderThan(backup, QDateTime::currentDateTimeUtc().addSecs(-60)));

    EXPECT_TRUE(MakeBackupFileEx(store, backup, made, 0, false));  // same content
    EXPECT_FALSE(made);
    EXPECT_FALSE(FileExistsW(backupPath("Charts.bk2")));
}

TEST(DailyBackup, NothingForMissingOrEmptyFiles)
{
    EXPECT_FALSE(MakeBackupFile(backupPath("missing.mpc"), true, 1440));
    const QString empty = backupPath("empty.mpc");
    writeAll(empty, QByteArray());
    EXPECT_FALSE(MakeBackupFile(empty, true, 1440));
    EXPECT_TRUE(FileExistsW(empty));
    EXPECT_FALSE(FileExistsW(backupPath("empty.bk1")));
}

TEST(DailyBackup, EmptyOldBackupIsRotatedAwayInsteadOfBlocking)
{
    const QString store = backupPath("Lyrics.mpc");
    writeAll(store, "lyrics");
    writeAll(backupPath("Lyrics.bk1"), QByteArray());
    age(backupPath("Lyrics.bk1"), 2);
    EXPECT_TRUE(MakeBackupFile(store, true, 1440));
    EXPECT_EQ(readFile(backupPath("Lyrics.bk1")), QByteArray("lyrics"));
    EXPECT_EQ(readFile(backupPath("Lyrics.bk2")), QByteArray());
}

// "Once a day" is measured in UTC: the zone the user's clock is set to, far east or far west,
// never makes a second backup on one day nor skips one after a day.
TEST(DailyBackup, TheDayIsMeasuredInUtcWhateverTheLocalZone)
{
    const struct {
        const char* zone;  // POSIX zones: "XXX-14" is 14 hours east of UTC
        int backupAgeHours;
        bool newBackup;
    } cases[] = {
        {"XXX-14", 12, false},
        {"XXX-14", 30, true},
        {"XXX+12", 12, false},
        {"XXX+12", 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zone << " " << c.backupAgeHours << "h");
        ASSERT_EQ(::setenv("TZ", c.zone, 1), 0);
        ::tzset();
        const QString store = backupPath("Ratings.mpc");
        const QString backup = backupPath("Ratings.bk1");
        QFile::remove(backupPath("Ratings.bk2"));
        writeAll(backup, "old");
        {
            QFile f(backup);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600LL * c.backupAgeHours),
                                      QFileDevice::FileModificationTime));
        }
        writeAll(store, "new");
        EXPECT_EQ(MakeBackupFile(store, false, 1440), c.newBackup);
        EXPECT_EQ(readFile(backup), c.newBackup ? QByteArray("new") : QByteArray("old"));
        EXPECT_EQ(FileExistsW(backupPath("Ratings.bk2")), c.newBackup);
    }
    ::unsetenv("TZ");
    ::tzset();
}

TEST(DailyBackup, RotateBackupFile)
{
    EXPECT_TRUE(RotateBackupFile(backupPath("none.bk1"), 3));  // missing: free
    const QString noDigit = backupPath("x.bak");
    writeAll(noDigit, "x");
    EXPECT_FALSE(RotateBackupFile(noDigit, 3));
    writeAll(backupPath("a.bk1"), "1");
    writeAll(backupPath("a.bk2"), "2");
    EXPECT_TRUE(RotateBackupFile(backupPath("a.bk1"), 1));  // one level: the next number is deleted
    EXPECT_EQ(readFile(backupPath("a.bk2")), QByteArray("1"));
    EXPECT_FALSE(FileExistsW(backupPath("a.bk3")));
    writeAll(backupPath("b.bk9"), "9");
    EXPECT_TRUE(RotateBackupFile(backupPath("b.bk9"), 3));
    EXPECT_EQ(readFile(backupPath("b.bk10")), QByteArray("9"));
    // A next number that cannot be moved away keeps the path taken.
    writeAll(backupPath("c.bk1"), "1");
    ASSERT_TRUE(QDir().mkpath(backupPath("c.bk2/inside")));
    EXPECT_FALSE(RotateBackupFile(backupPath("c.bk1"), 1));
    EXPECT_EQ(readFile(backupPath("c.bk1")), QByteArray("1"));
}

}  // namespace
