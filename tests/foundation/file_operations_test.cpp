/*
 * Runs the file helpers against real files and folders below the temporary test root and checks
 * both their answers and what they leave on disk. The tests share that one root, so a name made by
 * one test stays visible to the others: "missing" must not be created anywhere, since several
 * checks rely on its absence. Expected times are either set on the files first or compared with
 * wide margins, so the results do not depend on the day or on how fast the test runs.
 */
#include "foundation/files/file_operations.h"
#include "foundation/process/environment.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Names are read as UTF-8 because some hold characters such as ♫; the Latin-1 reading used for the
// slash would garble them.
QString tempPath(const char* name)
{
    return zv::test::TempEnv::root() + QLatin1Char('/') + QString::fromUtf8(name);
}

using zv::test::writeAll;

TEST(FileOperations, ExistenceAndKinds)
{
    const QString file = tempPath("file ♫.txt");
    // Five bytes, which the three size functions below must report.
    writeAll(file, "12345");
    const QString folder = zv::test::TempEnv::root();
    const QString missing = tempPath("missing");

    EXPECT_TRUE(FileExistsW(file));
    EXPECT_FALSE(FileExistsW(folder));
    EXPECT_FALSE(FileExistsW(missing));
    EXPECT_FALSE(FileExistsW(QString()));
    EXPECT_TRUE(DirectoryExistsW(folder));
    EXPECT_FALSE(DirectoryExistsW(file));
    EXPECT_TRUE(IsFileW(file));
    EXPECT_TRUE(IsFolderW(folder));
    EXPECT_TRUE(FolderExistsW(folder));
    EXPECT_TRUE(IsFolderAttr(folder));
    EXPECT_TRUE(IsFolderAttr(missing));  // a path that does not exist counts as a folder
    EXPECT_FALSE(IsFolderAttr(file));
    EXPECT_TRUE(IsFilePath(file));
    EXPECT_FALSE(IsFilePath(missing));

    // A link whose target is gone still takes its name.
    const QString dangling = tempPath("dangling link");
    // The link is made with the raw call, so both paths are first turned into the byte form that
    // Qt uses for file names. Its target is the missing path: a check that follows links finds
    // nothing, while EntryExistsW still finds the link itself.
    ASSERT_EQ(::symlink(QFile::encodeName(missing).constData(), QFile::encodeName(dangling).constData()), 0);
    EXPECT_TRUE(EntryExistsW(file));
    EXPECT_TRUE(EntryExistsW(folder));
    EXPECT_TRUE(EntryExistsW(dangling));
    EXPECT_FALSE(FileExistsW(dangling));
    EXPECT_FALSE(EntryExistsW(missing));
    EXPECT_FALSE(EntryExistsW(QString()));

    EXPECT_EQ(GetFileSize64(file), 5);
    EXPECT_EQ(FileSizeW(file), 5);
    EXPECT_EQ(FileSize64W(file), 5);
    // A missing file gives 0, the same as an empty one, so a size alone cannot tell whether a file
    // exists.
    EXPECT_EQ(FileSizeOfPath(missing), 0);
}

TEST(FileOperations, DiskSpaceAndDriveType)
{
    qint64 freeBytes = -1;
    qint64 totalBytes = -1;
    EXPECT_TRUE(GetDiskSpaceW(zv::test::TempEnv::root(), freeBytes, totalBytes));
    EXPECT_GT(totalBytes, 0);
    EXPECT_LE(freeBytes, totalBytes);
    // Both variables still hold the values of the successful call here, so the zeros below prove
    // that a failed call resets them.
    EXPECT_FALSE(GetDiskSpaceW(tempPath("missing/x"), freeBytes, totalBytes));
    EXPECT_EQ(freeBytes, 0);
    EXPECT_EQ(totalBytes, 0);

    EXPECT_EQ(GetDriveTypeSafe(tempPath("missing")), DRIVE_NO_ROOT_DIR);
    // Needs a Linux system with shared memory mounted at this path.
    EXPECT_EQ(GetDriveTypeSafe(QStringLiteral("/dev/shm")), DRIVE_RAMDISK);
}

TEST(FileOperations, ImagesDriveCache)
{
    const QString imagesDir = zv::test::TempEnv::root();
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    ASSERT_TRUE(GetDiskSpaceW(imagesDir, freeBytes, totalBytes));
    // This successful call also fills the cache that the last check reads, so it must come first.
    // The total is compared exactly, but the free space only with zero, as other programs may
    // change it between two calls.
    EXPECT_EQ(GetImagesDriveTotalSpace(imagesDir), totalBytes);
    EXPECT_GT(GetImagesDriveFreeSpace(imagesDir), 0);
    // A folder that cannot be asked keeps the last values.
    EXPECT_EQ(GetImagesDriveTotalSpace(tempPath("missing/images")), totalBytes);
}

TEST(FileOperations, ForceDirectories)
{
    // The path has three new levels and a trailing slash, which must not count as one more, empty
    // folder name.
    const QString deep = tempPath("a/b ♫/c/");
    EXPECT_TRUE(ForceDirectoriesW(deep));
    EXPECT_TRUE(DirectoryExistsW(tempPath("a/b ♫/c")));
    EXPECT_TRUE(ForceDirectoriesW(deep));  // existing
    // The root and the empty path leave nothing to create, and that counts as success.
    EXPECT_TRUE(ForceDirectoriesW(QStringLiteral("/")));
    EXPECT_TRUE(ForceDirectoriesW(QString()));
    // A two-character path is a real folder here, not a drive root: it is made.
    const QString previous = QDir::currentPath();
    // The current folder belongs to the whole process, so it is put back after the relative path
    // has been checked.
    ASSERT_TRUE(QDir::setCurrent(zv::test::TempEnv::root()));
    EXPECT_TRUE(ForceDirectoriesW(QStringLiteral("ab/cd")));
    EXPECT_TRUE(DirectoryExistsW(tempPath("ab/cd")));
    QDir::setCurrent(previous);

    const QString file = tempPath("plain");
    writeAll(file, "x");
    EXPECT_FALSE(ForceDirectoriesW(file + QStringLiteral("/sub")));  // a file is in the way
    // The proc file system takes no new folders even from root, so this fails whichever user runs
    // the test.
    EXPECT_FALSE(ForceDirectoriesAnsi(QStringLiteral("/proc/no-such-drive/x")));
    EXPECT_TRUE(ForceDirectoriesAnsi(tempPath("ansi/x")));

    // Created with the default permissions: never writable by others.
    struct stat st {};
    // Looks at a folder in the middle of the path, one that was made on the way to the leaf that
    // was asked for.
    ASSERT_EQ(::stat(QFile::encodeName(tempPath("a/b ♫")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IWOTH, 0u);

    EXPECT_TRUE(EnsureFolderTree(tempPath("e/f/g")));
    EXPECT_TRUE(DirectoryExistsW(tempPath("e/f/g")));
    EXPECT_TRUE(EnsureFolderTree(QStringLiteral("/")));
    // The flag tells whether the path itself is a folder. With false the last part is a file name,
    // so h/i is made but song.mp3 is not; with true j/k is made whole.
    EXPECT_TRUE(EnsureFolderOf(tempPath("h/i/song.mp3"), false));
    EXPECT_TRUE(DirectoryExistsW(tempPath("h/i")));
    EXPECT_FALSE(DirectoryExistsW(tempPath("h/i/song.mp3")));
    EXPECT_TRUE(EnsureFolderOf(tempPath("j/k"), true));
    EXPECT_TRUE(DirectoryExistsW(tempPath("j/k")));
    // The root has no folder above it and gives false here, although EnsureFolderTree accepts it.
    EXPECT_FALSE(EnsureFolderOf(QStringLiteral("/"), true));
    // The plain file is two levels above the leaf, so the failure has to come back through the
    // level between.
    EXPECT_FALSE(EnsureFolderTree(file + QStringLiteral("/sub/x")));
}

TEST(FileOperations, FileTimes)
{
    const QString file = tempPath("timed.txt");
    writeAll(file, "x");
    // The margins of a minute absorb the small gap between writing the file and reading the clock.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(FileIsOlderThan(file, now.addSecs(60)));
    EXPECT_FALSE(FileIsOlderThan(file, now.addSecs(-60)));
    // The same instant in another zone compares the same.
    EXPECT_TRUE(FileIsOlderThan(file, now.addSecs(60).toOffsetFromUtc(-10 * 3600)));
    EXPECT_FALSE(FileIsOlderThan(tempPath("missing"), now.addSecs(60)));

    // Make it old, then touch only the last-write time.
    const QDateTime old = now.addDays(-3);
    QFile f(file);
    // Qt sets file times only on an open file. It is closed again before the times are checked.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileAccessTime));
    f.close();
    EXPECT_TRUE(FileIsOlderThan(file, now.addDays(-1)));
    // The third flag stands for the last access. With it false the write time moves from three
    // days back to now, while the access time must stay behind the one-day mark.
    EXPECT_TRUE(TouchFileTimes(file, true, true, false));
    EXPECT_FALSE(FileIsOlderThan(file, now.addDays(-1)));
    TFileTime created;
    TFileTime accessed;
    TFileTime written;
    ASSERT_TRUE(GetFileTimesW(file, created, accessed, written));
    EXPECT_LT(accessed, FileTimeFromDateTime(now.addDays(-1)));  // last access untouched
    EXPECT_FALSE(TouchFileTimes(tempPath("missing"), true, true, true));

    // A file time counts steps of 100 ns from the start of 1601 in UTC. 1970 began 11,644,473,600
    // seconds later, and times 10,000,000 steps that is the number expected next.
    EXPECT_EQ(FileTimeFromDateTime(QDateTime(QDate(1601, 1, 1), QTime(0, 0), Qt::UTC)), 0u);
    EXPECT_EQ(FileTimeFromDateTime(QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC)),
              116444736000000000ULL);
    EXPECT_EQ(DateTimeFromFileTime(FileTimeFromDateTime(old)), old.addMSecs(0));
}

TEST(FileOperations, WriteTimeComparison)
{
    constexpr TFileTime second = 10'000'000;
    // Half a second below a multiple of 2^32, so adding even one second changes the high 32 bits.
    // A comparison that handled the two halves apart without a carry would fail the cases below.
    const TFileTime base = (TFileTime(5) << 32) - second / 2;
    struct Case {
        TFileTime a;
        TFileTime b;
        qint64 expected;
    } const cases[] = {
        {base, base, 0},
        {base + 2 * second - 1, base, 0},  // less than 2 s: one FAT step
        {base, base + 2 * second - 1, 0},
        {base + 2 * second, base, qint64(2 * second)},
        {base, base + 2 * second, -qint64(2 * second)},
        {base + 60 * second, base, qint64(60 * second)},  // across a step of the high half
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareWriteTimes(c.a, c.b), c.expected) << c.a << " " << c.b;
    EXPECT_TRUE(IsZeroFileTime(0));
    EXPECT_FALSE(IsZeroFileTime(1));
    // With its top bit set the second value would be negative as a signed number, and the order
    // would turn round; the comparison has to be unsigned.
    EXPECT_TRUE(FileTimeIsEarlier(1, TFileTime(1) << 63));
    EXPECT_FALSE(FileTimeIsEarlier(TFileTime(1) << 63, 1));
}

TEST(FileOperations, CompareFiles)
{
    const QString a = tempPath("a.bin");
    const QString b = tempPath("b.bin");
    writeAll(a, "1234");
    writeAll(b, "123456");
    // Both times share the high half of their file time, so the coarse comparison (which
    // treats high halves one apart as equal) sees them ten seconds apart, on any day the
    // test runs.
    const QDateTime t(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    for (const QString& path : {a, b}) {
        // The file object closes at the end of each round, so both times are on disk before
        // CompareFiles reads them.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(path == a ? t : t.addSecs(10), QFileDevice::FileModificationTime));
    }
    // The result is a set of bits: 4 bytes against 6 and the ten seconds between the times each
    // add their own, and fcSame stays out.
    const int flags = CompareFiles(a, b);
    EXPECT_TRUE(flags & fcFirstSmaller);
    EXPECT_TRUE(flags & fcFirstWrittenEarlier);
    EXPECT_FALSE(flags & fcSame);
    EXPECT_EQ(CompareFiles(a, a), int(fcSame));
    // Exact equality instead of a bit test: a missing file gives its one flag, with no size or
    // time bits beside it.
    EXPECT_EQ(CompareFiles(tempPath("missing"), a), int(fcFirstMissing));
    EXPECT_EQ(CompareFiles(a, tempPath("missing")), int(fcSecondMissing));
}

}  // namespace
