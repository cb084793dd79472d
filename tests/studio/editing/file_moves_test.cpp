/*
 * Runs the disk steps of a save against real files in a fresh temporary folder per test. Put lays
 * out the files, a move, rename or clean-up function runs, and the bytes or names on disk are then
 * compared, so a file that was overwritten shows up as wrong content and not just as a wrong
 * return value. Within a test the later calls build on what the earlier ones left behind, so their
 * order matters.
 */
#include "studio/editing/file_moves.h"
#include "studio/editing/file_naming.h"
#include "tests/studio/editing/save_fixture.h"
#include "tests/support/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// The file-system steps of a save: none of them replaces what is already there.

namespace {

// Makes the parent folders first, because QFile creates a file but not its folder. A file already
// at the path is truncated. A failed open ends only this helper: the test is marked as failed, yet
// the caller carries on.
void Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

TEST(FileMoves, MoveFindsAFreeNameAndMakesTheFolder)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    const QString b = dir.filePath(QStringLiteral("b.mp3"));
    Put(a, "first");
    Put(b, "second");
    const QString target = dir.filePath(QStringLiteral("x/y/song.mp3"));
    EXPECT_EQ(MoveFileTo(a, target), target);
    EXPECT_EQ(zv::test::readFile(target), "first");
    // The target now holds a's bytes, so b lands beside it with "(1)" in front of the extension.
    // The returned path is the one really used, which callers need because it can differ from the
    // path they asked for.
    const QString second = MoveFileTo(b, target);
    EXPECT_EQ(second, dir.filePath(QStringLiteral("x/y/song(1).mp3")));
    EXPECT_EQ(zv::test::readFile(target), "first");
    EXPECT_EQ(zv::test::readFile(second), "second");
    // A source that does not exist is reported by an empty path.
    EXPECT_TRUE(MoveFileTo(dir.filePath(QStringLiteral("missing.mp3")), target).isEmpty());
}

TEST(FileMoves, RenameInPlaceNeverReplaces)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.mp3"));
    const QString b = dir.filePath(QStringLiteral("b.mp3"));
    Put(a, "first");
    Put(b, "second");
    EXPECT_FALSE(RenameInPlace(a, b));
    EXPECT_EQ(zv::test::readFile(a), "first");
    EXPECT_EQ(zv::test::readFile(b), "second");

    // A second name of the same file that differs in case (what a case-blind file system shows):
    // the rename cannot happen here, and nothing is lost trying.
    const QString upper = dir.filePath(QStringLiteral("A.mp3"));
    // The hard link gives one file two directory entries, a.mp3 and A.mp3. POSIX rename() between
    // two links to the same file does nothing and still reports success, so its result alone
    // cannot show that the name changed.
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(upper).constData()), 0);
    EXPECT_FALSE(RenameInPlace(a, upper));
    EXPECT_EQ(zv::test::readFile(a), "first");
    // The three are a.mp3, A.mp3 and b.mp3. Hidden entries are listed too, so that a temporary
    // name starting with a dot would be counted.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << "no temporary name left";

    // With no B.mp3 in the folder, a change of case alone goes through.
    EXPECT_TRUE(RenameInPlace(b, dir.filePath(QStringLiteral("B.mp3"))));
    EXPECT_EQ(zv::test::readFile(dir.filePath(QStringLiteral("B.mp3"))), "second");
}

TEST(FileMoves, FolderRenamedAfterItsTagsNeverOverAnother)
{
    QTemporaryDir dir;
    const QByteArray mp3 = savefix::Mp3Bytes(savefix::AudioFrames(1), "Song", "Kites", "Harbour");
    // The audio file lies one level down, in cd1, so the tag has to be found below the folder that
    // gets renamed.
    Put(dir.filePath(QStringLiteral("rip/cd1/01.mp3")), mp3);
    TRenameOptions options;
    const QString renamed
        = RenameFolderAfterTag(dir.filePath(QStringLiteral("rip")), QStringLiteral("%A - %B"), options);
    EXPECT_EQ(renamed, dir.filePath(QStringLiteral("Kites - Harbour")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Kites - Harbour/cd1/01.mp3"))));

    // A folder of that name is there already (even an empty one): both stay as they were.
    Put(dir.filePath(QStringLiteral("again/01.mp3")), mp3);
    // The empty folder is the hard case: POSIX rename() silently replaces an empty directory, so a
    // plain rename would succeed here.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken/Kites - Harbour")));
    const QString again = dir.filePath(QStringLiteral("again"));
    EXPECT_TRUE(RenameFolderAfterTag(again, QStringLiteral("%A - %B"), options).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("again/01.mp3"))));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Kites - Harbour/cd1/01.mp3"))));

    Put(dir.filePath(QStringLiteral("pictures/a.jpg")), "jpeg");
    EXPECT_TRUE(RenameFolderAfterTag(dir.filePath(QStringLiteral("pictures")), QStringLiteral("%A"), options)
                    .isEmpty())
        << "no audio file, no name";
    EXPECT_EQ(RenameFolderFailedTitle(), u"Renaming Folder");
}

TEST(FileMoves, EmptiedFolderAndReadOnlyFix)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("old"));
    Put(folder + QStringLiteral("/cover.jpg"), "jpeg");
    Put(folder + QStringLiteral("/sub/song.ogg"), "ogg");
    EXPECT_TRUE(FolderHoldsAudioFiles(folder)) << "audio below the folder counts";
    EXPECT_FALSE(TrashFolderIfEmpty(folder));
    // The count is 1 for cover.jpg. The folder sub stays where it is with song.ogg inside, which
    // is why both are removed by hand before the folder can count as empty.
    EXPECT_EQ(MoveRemainingFiles(folder, dir.filePath(QStringLiteral("new"))), 1)
        << "files only, not folders";
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("new/cover.jpg"))));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/sub/song.ogg")));
    ASSERT_TRUE(QDir(folder).rmdir(QStringLiteral("sub")));
    EXPECT_FALSE(FolderHoldsAudioFiles(folder));
    EXPECT_TRUE(TrashFolderIfEmpty(folder));
    EXPECT_FALSE(QFileInfo::exists(folder));

    const QString file = dir.filePath(QStringLiteral("ro.mp3"));
    Put(file, "x");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0444), 0);
    EXPECT_TRUE(MakeOwnerWritable(file));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
    // The mask drops the file type bits. From 0444 only 0200 is added, giving 0644; group and
    // others stay read-only.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the owner's write permission, nothing wider";
}
