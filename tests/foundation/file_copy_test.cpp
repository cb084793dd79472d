/*
 * Checks deleting, moving and copying files, with real files in a folder per test. The plain copy
 * and the copy with progress have different rules for an existing target, and the tests set
 * contents and write times so that each rule shows in which content survives. A recurring demand
 * is that a refused, failed or cancelled operation leaves the target as it was and no temporary
 * file behind. List copying, mapping of source paths to target paths and the numbering of unique
 * names build on the same helpers.
 */
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/string_list.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <vector>

namespace {

// A folder of its own for each test, so tests run in one process do not meet.
QString testFolder()
{
    const QString folder = zv::test::TempEnv::root() + QLatin1Char('/')
        + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    // Does nothing when the folder exists, so the helpers below can call this for each path they
    // build.
    QDir().mkpath(folder);
    return folder;
}

QString inTestFolder(const QString& name)
{
    return testFolder() + QLatin1Char('/') + name;
}

QString inTestFolder(const char* name)
{
    return inTestFolder(QString::fromUtf8(name));
}

using zv::test::writeAll;

using zv::test::readFile;

void setWriteTime(const QString& path, const QDateTime& time)
{
    // The file must exist already: opening it for reading and writing would create an empty one. A
    // failed assertion ends only this helper, not the test that called it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// Entries of a folder, so tests see that no temporary file is left behind.
QStringList entries(const QString& folder)
{
    // Hidden entries are included because the temporary names begin with a dot.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes bytes that do not repeat from one copy block to the next. i * 7 alone would repeat every
// 256 bytes; the slow i / 251 shifts it, so byte 0 is 0 but byte 262144 is 1044 mod 256 = 20. A
// block written twice or in the wrong place therefore shows.
QByteArray pattern(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

// The numbers of one progress call, kept so that their order can be checked after the copy.
struct ProgressCall {
    qint64 total;
    qint64 copied;
};

TEST(FileCopy, DeleteFileSafe)
{
    const QString file = inTestFolder("gone.txt");
    writeAll(file, "x");
    EXPECT_TRUE(DeleteFileSafe(file, false));
    EXPECT_FALSE(FileExistsW(file));
    EXPECT_FALSE(DeleteFileSafe(file, false));
    // With the flag set, a file that is already gone counts as deleted.
    EXPECT_TRUE(DeleteFileSafe(file, true));
    EXPECT_FALSE(DeleteFileSafe(testFolder(), true));  // never a folder
}

TEST(FileCopy, MoveNeverReplaces)
{
    const QString a = inTestFolder("a ♫.txt");
    const QString b = inTestFolder("b.txt");
    writeAll(a, "A");
    writeAll(b, "B");
    // The target exists, so the move is refused and both files keep their place.
    EXPECT_FALSE(MovePathW(a, b));
    EXPECT_EQ(readFile(b), QByteArray("B"));
    EXPECT_TRUE(FileExistsW(a));
    const QString c = inTestFolder("c.txt");
    EXPECT_TRUE(MoveFileGuarded(a, c));
    EXPECT_FALSE(FileExistsW(a));
    EXPECT_EQ(readFile(c), QByteArray("A"));
    EXPECT_FALSE(MovePathW(inTestFolder("missing"), inTestFolder("z")));

    ASSERT_TRUE(QDir().mkpath(inTestFolder("dirA/sub")));
    EXPECT_TRUE(MovePathW(inTestFolder("dirA"), inTestFolder("dirB")));
    EXPECT_TRUE(DirectoryExistsW(inTestFolder("dirB/sub")));
}

TEST(FileCopy, MoveAcrossFileSystems)
{
    // /dev/shm is a memory file system, another volume than the test folder.
    const QString shm = QStringLiteral("/dev/shm/zv-move-%1").arg(QCoreApplication::applicationPid());
    // The process number in the name keeps test runs at the same time apart.
    ASSERT_TRUE(QDir().mkpath(shm));
    struct stat far {};
    struct stat near {};
    ASSERT_EQ(::stat(QFile::encodeName(shm).constData(), &far), 0);
    ASSERT_EQ(::stat(QFile::encodeName(testFolder()).constData(), &near), 0);
    // A move between different device numbers cannot be a rename and has to copy and delete; on
    // one device the test would prove nothing.
    if (far.st_dev == near.st_dev)
        GTEST_SKIP() << "no second file system";
    EXPECT_FALSE(SameVolumeW(shm, testFolder()));
    const QString source = inTestFolder("far.bin");
    // More than one block of 262144 bytes, so the copy behind the move goes round its loop more
    // than once.
    writeAll(source, pattern(300000));
    const QString target = shm + QStringLiteral("/far.bin");
    EXPECT_TRUE(MovePathW(source, target));
    EXPECT_FALSE(FileExistsW(source));
    EXPECT_EQ(readFile(target), pattern(300000));
    // Back again, onto an existing file: refused, both kept.
    writeAll(source, "new");
    EXPECT_FALSE(MovePathW(target, source));
    EXPECT_EQ(readFile(source), QByteArray("new"));
    EXPECT_TRUE(FileExistsW(target));
    // A folder moves whole.
    ASSERT_TRUE(ForceDirectoriesW(inTestFolder("album/cd1")));
    writeAll(inTestFolder("album/cd1/1.mp3"), "one");
    EXPECT_TRUE(MovePathW(inTestFolder("album"), shm + QStringLiteral("/album")));
    EXPECT_EQ(readFile(shm + QStringLiteral("/album/cd1/1.mp3")), QByteArray("one"));
    EXPECT_FALSE(DirectoryExistsW(inTestFolder("album")));
    // This folder lies outside the test environment's root, so the test removes it itself.
    QDir(shm).removeRecursively();
}

TEST(FileCopy, CopyFileChecked)
{
    const QString source = inTestFolder("src.txt");
    const QString target = inTestFolder("dst.txt");
    writeAll(source, "source");
    writeAll(target, "target");
    // The three flags in order: refuse an existing target, move an existing target aside first,
    // count a target of equal size as copied.
    EXPECT_FALSE(CopyFileChecked(source, target, true, false, false));
    EXPECT_EQ(readFile(target), QByteArray("target"));
    EXPECT_TRUE(CopyFileChecked(source, target, false, false, false));
    EXPECT_EQ(readFile(target), QByteArray("source"));

    writeAll(target, "TARGET");  // same size: counts as copied
    // "source" and "TARGET" are both 6 bytes long. The size alone decides, so the old content
    // stays although the call succeeds.
    EXPECT_TRUE(CopyFileChecked(source, target, true, false, true));
    EXPECT_EQ(readFile(target), QByteArray("TARGET"));

    // The existing target is moved aside to a unique name first.
    EXPECT_TRUE(CopyFileChecked(source, target, true, true, false));
    EXPECT_EQ(readFile(target), QByteArray("source"));
    EXPECT_EQ(readFile(inTestFolder("dst(1).txt")), QByteArray("TARGET"));

    EXPECT_FALSE(CopyFileChecked(inTestFolder("missing"), inTestFolder("x"), false, false, false));
    EXPECT_FALSE(FileExistsW(inTestFolder("x")));
}

TEST(FileCopy, CopyWithProgressCopiesInBlocks)
{
    const QString source = inTestFolder("big ♫.bin");
    // Two full blocks and a tail of 1000 bytes, 525288 in all, so the last read is a short one.
    const QByteArray bytes = pattern(262144 * 2 + 1000);
    writeAll(source, bytes);
    // Five days back, so a copy that merely got the current time would be told apart from one that
    // carries the source's.
    const QDateTime written = QDateTime::currentDateTimeUtc().addDays(-5);
    setWriteTime(source, written);
    const QString target = inTestFolder("copy/big.bin");
    ASSERT_TRUE(ForceDirectoriesW(inTestFolder("copy")));

    std::vector<ProgressCall> calls;
    const TCopyProgress progress = [&](const QString& s, const QString& t, qint64 total, qint64 copied) {
        EXPECT_EQ(s, source);
        EXPECT_EQ(t, target);
        calls.push_back({total, copied});
        // True lets the copy go on; false would cancel it.
        return true;
    };
    ASSERT_TRUE(CopyFileWithProgress(source, target, false, false, progress));
    EXPECT_EQ(readFile(target), bytes);
    const qint64 total = bytes.size();
    // One call before the first byte, one after each of the three blocks, and a last one when the
    // copy is in place.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].copied, 0);
    EXPECT_EQ(calls[1].copied, 262144);
    EXPECT_EQ(calls[2].copied, 524288);
    EXPECT_EQ(calls[3].copied, total);
    EXPECT_EQ(calls[4].copied, total);  // once more after success
    for (const ProgressCall& c : calls)
        EXPECT_EQ(c.total, total);
    // The copy carries the source's last-write time, so the two compare as equal.
    EXPECT_EQ(CompareFiles(source, target) & (fcFirstWrittenEarlier | fcSecondWrittenEarlier), 0);
    // The finished copy is alone in its folder: the temporary file has become the target.
    EXPECT_EQ(entries(inTestFolder("copy")), QStringList {QStringLiteral("big.bin")});
}

TEST(FileCopy, CopyWithProgressKeepsOrReplacesExistingTargets)
{
    const QString source = inTestFolder("song.mp3");
    const QString target = inTestFolder("copy.mp3");
    writeAll(source, "new content");
    // All times are set relative to this one moment, so which file is older does not depend on how
    // fast the test runs.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    setWriteTime(source, now.addDays(-2));

    // Newer non-empty target without force: nothing copied, success.
    writeAll(target, "newer");
    setWriteTime(target, now.addDays(-1));
    // The two flags are replace-older and force. Even with replace-older a newer target stays, and
    // keeping it counts as success.
    EXPECT_TRUE(CopyFileWithProgress(source, target, true, false, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("newer"));

    // Older, longer target with replace-older: replaced, exactly as long as the source.
    writeAll(target, "an older and much longer text");
    setWriteTime(target, now.addDays(-3));
    EXPECT_TRUE(CopyFileWithProgress(source, target, false, false, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("an older and much longer text"));  // not without the flag
    EXPECT_TRUE(CopyFileWithProgress(source, target, true, false, TCopyProgress()));
    // The old text has 29 bytes and the new one 11, so a tail left from the old file would show
    // here.
    EXPECT_EQ(readFile(target), QByteArray("new content"));

    // Force copies over a newer target; an empty target is always copied over.
    writeAll(target, "newer");
    setWriteTime(target, now.addDays(-1));
    EXPECT_TRUE(CopyFileWithProgress(source, target, false, true, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("new content"));
    writeAll(target, QByteArray());
    setWriteTime(target, now);
    // The empty target is newer than the source and both flags are off, yet it is filled.
    EXPECT_TRUE(CopyFileWithProgress(source, target, false, false, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("new content"));
}

// The to-go copier relies on this: a fresh copy compares as the same file (so its target shows
// as done and is not counted again), and a source written a minute later no longer does, even
// when the minute crosses a step of the file time's high 32-bit half.
TEST(FileCopy, ACopyComparesAsTheSameFileUntilTheSourceIsRewritten)
{
    const QString source = inTestFolder("take out.mp3");
    const QString target = inTestFolder("player/take out.mp3");
    writeAll(source, pattern(5000));
    ASSERT_TRUE(ForceDirectoriesW(inTestFolder("player")));
    // File times count units of 100 nanoseconds, so the high half steps every 2^32 units, about
    // 429.5 seconds.
    const TFileTime step = TFileTime(1) << 32;
    // Rounds a moment three days ago up to the next step and goes back 30 seconds. Adding a minute
    // then ends 30 seconds past the step: the high half grows by one while the low half falls,
    // which a comparison of the low halves alone would get wrong.
    const TFileTime nearStep
        = (FileTimeFromDateTime(QDateTime::currentDateTimeUtc().addDays(-3)) / step + 1) * step
        - 30 * 10'000'000ULL;
    setWriteTime(source, DateTimeFromFileTime(nearStep));
    ASSERT_TRUE(CopyFileWithProgress(source, target, true, false, TCopyProgress()));
    EXPECT_EQ(CompareFiles(source, target), int(fcSame));

    setWriteTime(source, DateTimeFromFileTime(nearStep + 60 * 10'000'000ULL));
    // The second file, the copy, still has the old time and so counts as the earlier one.
    EXPECT_EQ(CompareFiles(source, target), int(fcSecondWrittenEarlier));
    // Replacing older targets takes the same view: the rewritten source is copied again.
    writeAll(target, "stale");
    // Writing the stale text gave the target the current time; it has to be set back to be older
    // than the source.
    setWriteTime(target, DateTimeFromFileTime(nearStep));
    EXPECT_TRUE(CopyFileWithProgress(source, target, true, false, TCopyProgress()));
    EXPECT_EQ(readFile(target), pattern(5000));
}

TEST(FileCopy, FailedOrCancelledCopyLeavesTheTargetUntouched)
{
    const QString source = inTestFolder("src.bin");
    const QString target = inTestFolder("keep.bin");
    writeAll(source, pattern(600000));
    writeAll(target, "precious");
    // Old enough that replace-older and force would both allow the copy, so only the failure can
    // be what keeps the content.
    setWriteTime(target, QDateTime::currentDateTimeUtc().addDays(-9));

    EXPECT_FALSE(CopyFileWithProgress(inTestFolder("missing.bin"), target, true, true, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("precious"));

    const QString empty = inTestFolder("empty.bin");
    writeAll(empty, QByteArray());
    // An empty source is refused even with force, so it cannot wipe out a target that has content.
    EXPECT_FALSE(CopyFileWithProgress(empty, target, true, true, TCopyProgress()));
    EXPECT_EQ(readFile(target), QByteArray("precious"));

    for (int cancelAt : {0, 1, 2}) {
        int calls = 0;
        // The count of calls answered with true is cancelAt: 0 stops before any data, 1 after the
        // first block, 2 after the second, when 524288 of the 600000 bytes are copied.
        const TCopyProgress cancel
            = [&](const QString&, const QString&, qint64, qint64) { return calls++ < cancelAt; };
        EXPECT_FALSE(CopyFileWithProgress(source, target, true, true, cancel)) << cancelAt;
        EXPECT_EQ(readFile(target), QByteArray("precious")) << cancelAt;
    }
    const QString fresh = inTestFolder("fresh.bin");
    // Lets the copy start and stops it after its first block, when a partial file already exists.
    const TCopyProgress cancelLater
        = [](const QString&, const QString&, qint64, qint64 copied) { return copied == 0; };
    EXPECT_FALSE(CopyFileWithProgress(source, fresh, false, false, cancelLater));
    EXPECT_FALSE(FileExistsW(fresh));
    const QStringList left = entries(testFolder());
    EXPECT_EQ(left.filter(QStringLiteral("~zp")), QStringList());  // no partial copy left

    // A missing target folder is a failure; this function does not create it.
    EXPECT_FALSE(
        CopyFileWithProgress(source, inTestFolder("no/such/folder/x.bin"), false, false, TCopyProgress()));
    // A folder is no valid target, not even with force.
    EXPECT_FALSE(CopyFileWithProgress(source, testFolder(), false, true, TCopyProgress()));
}

TEST(FileCopy, TheNextCopyToATargetRemovesThePartialCopyAKillLeft)
{
    const QString source = inTestFolder("source.bin");
    const QString target = inTestFolder("target.bin");
    writeAll(source, pattern(1000));
    // A kill in the middle of a copy to target.bin left the first; the others are the user's
    // own files or another target's partial copy.
    const QString stale = inTestFolder(".target.bin~zp0k1l2m");
    // Near misses of the stale name: no leading dot, upper-case letters at the end, another
    // target's name, and another form of temporary name. Cleaning up must match the whole form for
    // this very target, or it would delete files that are not its own.
    const QStringList kept = {inTestFolder("target.bin~"), inTestFolder(".target.bin~zpABCDEF"),
                              inTestFolder(".other.bin~zp0k1l2m"), inTestFolder(".zvcopy-1x2y3z")};
    writeAll(stale, "half");
    for (const QString& path : kept)
        writeAll(path, "mine");
    ASSERT_TRUE(CopyFileWithProgress(source, target, false, true, TCopyProgress()));
    EXPECT_EQ(readFile(target), pattern(1000));
    EXPECT_FALSE(FileExistsW(stale));
    for (const QString& path : kept)
        EXPECT_EQ(readFile(path), QByteArray("mine")) << path.toStdString();
}

// Names as long as the file system allows (255 bytes; a title in a script of three-byte
// characters reaches that at 85 characters) copy like any other, and so move between file
// systems, which copies the same way: the temporary name used on the way must not be longer
// than the target's.
TEST(FileCopy, NamesOfTheLongestLengthCopy)
{
    const QString longName = QString(83, QChar(0x266B)) + QStringLiteral("ab.mp3");  // 255 bytes
    // 83 characters of three bytes and six of one make 249 + 6 = 255. The check guards the
    // premise, since the bytes depend on how the system encodes file names.
    ASSERT_EQ(QFile::encodeName(longName).size(), 255);
    ASSERT_TRUE(ForceDirectoriesW(inTestFolder("from")));
    ASSERT_TRUE(ForceDirectoriesW(inTestFolder("to")));
    const QString source = inTestFolder("from/") + longName;
    writeAll(source, pattern(1000));
    ASSERT_TRUE(FileExistsW(source));

    const QString copied = inTestFolder("to/") + longName;
    EXPECT_TRUE(CopyFileWithProgress(source, copied, false, false, TCopyProgress()));
    EXPECT_EQ(readFile(copied), pattern(1000));
    writeAll(copied, "older");
    // Aged so that the replace-older flag applies to it.
    setWriteTime(copied, QDateTime::currentDateTimeUtc().addDays(-3));
    EXPECT_TRUE(CopyFileWithProgress(source, copied, true, false, TCopyProgress()));  // replaced
    EXPECT_EQ(readFile(copied), pattern(1000));
    // The next call refuses an existing target, so the copy has to go first.
    EXPECT_TRUE(DeleteFileSafe(copied, false));
    EXPECT_TRUE(CopyFileChecked(source, copied, true, false, false));
    EXPECT_EQ(readFile(copied), pattern(1000));
    EXPECT_EQ(entries(inTestFolder("to")), QStringList {longName});
}

TEST(FileCopy, CopyFileListAndMapFileNames)
{
    TXStringList sources;
    const QString music = inTestFolder("music");
    ASSERT_TRUE(ForceDirectoriesW(music + QStringLiteral("/Abba/Gold")));
    // Only the addresses matter: they are attached to the lines to see whether mapping carries
    // them over.
    int tags[2] = {1, 2};
    for (int i = 0; i < 2; ++i) {
        const QString path = music + QStringLiteral("/Abba/Gold/%1.mp3").arg(i + 1);
        writeAll(path, QByteArray(100 * (i + 1), 'x'));
        sources.AddObject(path, &tags[i]);
    }
    TXStringList targets;
    // 2 is the number of parent folders kept below the new root, here Abba/Gold. The last flag
    // carries the attached objects over to the targets.
    EXPECT_EQ(MapFileNames(sources, targets, inTestFolder("player"), 2, true), 2);
    ASSERT_EQ(targets.Count(), 2);
    EXPECT_EQ(targets.Get(0), inTestFolder("player/Abba/Gold/1.mp3"));
    EXPECT_EQ(targets.GetObject(1), &tags[1]);
    TXStringList flat;
    // With 0 folders kept only the file name remains, and without the flag the targets have no
    // objects.
    EXPECT_EQ(MapFileNames(sources, flat, inTestFolder("flat"), 0, false), 2);
    EXPECT_EQ(flat.Get(1), inTestFolder("flat/2.mp3"));
    EXPECT_EQ(flat.GetObject(1), nullptr);

    int asked = 0;
    const TCopyProgress progress = [&](const QString&, const QString&, qint64 total, qint64) {
        // The list asks once before each file with a total of 0. The sources have 100 and 200
        // bytes, so calls from the copying itself never look like that.
        if (total == 0)
            ++asked;
        return true;
    };
    // The test makes no player folder, so the folders of the targets come into being on the way.
    EXPECT_EQ(CopyFileList(sources, targets, true, false, progress), 2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(readFile(targets.Get(1)), QByteArray(200, 'x'));

    // A false answer before a file stops the list.
    const TCopyProgress stop = [](const QString&, const QString&, qint64, qint64) { return false; };
    EXPECT_EQ(CopyFileList(sources, flat, true, false, stop), 0);
    EXPECT_FALSE(FileExistsW(flat.Get(0)));
    TXStringList shorter;
    shorter.Add(inTestFolder("x"));
    // Two sources and one target do not pair up, so nothing is copied at all.
    EXPECT_EQ(CopyFileList(sources, shorter, true, false, TCopyProgress()), 0);
}

TEST(FileCopy, UniqueNames)
{
    const QString song = inTestFolder("song.mp3");
    // A free name comes back unchanged, and its next copy number is 0.
    EXPECT_EQ(MakeUniqueFileName(song), song);
    EXPECT_EQ(NextCopyNumber(song), 0);
    writeAll(song, "x");
    EXPECT_EQ(MakeUniqueFileName(song), inTestFolder("song(1).mp3"));
    EXPECT_EQ(NextCopyNumber(song), 1);
    writeAll(inTestFolder("song(1).mp3"), "x");
    EXPECT_EQ(NextCopyNumber(song), 2);
    EXPECT_EQ(MakeUniqueFileName(song), inTestFolder("song(2).mp3"));
    // Counting begins after the given number: (6) is taken although (2) is free.
    EXPECT_EQ(MakeUniqueFileName(song, 5), inTestFolder("song(6).mp3"));

    const QString third = inTestFolder("song(3).mp3");
    writeAll(third, "x");
    // A short number at the end is counted on from, giving (4) instead of "song(3)(1)"; the free
    // (2) below it is not filled.
    EXPECT_EQ(MakeUniqueFileName(third), inTestFolder("song(4).mp3"));
    writeAll(inTestFolder("take(123).mp3"), "x");  // three digits are part of the name
    EXPECT_EQ(MakeUniqueFileName(inTestFolder("take(123).mp3")), inTestFolder("take(123)(1).mp3"));

    const QString bare = inTestFolder("README");
    writeAll(bare, "x");
    // Without an extension the number goes at the very end.
    EXPECT_EQ(MakeUniqueFileName(bare), inTestFolder("README(1)"));
    EXPECT_EQ(NextCopyNumber(bare), 1);
}

}  // namespace
