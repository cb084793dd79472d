/*
 * Runs the shell-like file operations on real files: delete to the trash, move a file or folder,
 * and copy a folder. The flags decide what happens when the target exists: refuse, replace or
 * choose a new name. Each test works in a folder named after it and rewrites the source before the
 * next move, as a successful move has used it up. Copying onto an existing folder asks through a
 * callback that is set globally.
 */
#include "foundation/files/file_operations.h"
#include "foundation/files/shell_file_operations.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Makes the test's own folder but not the folders inside the given name, so "out/Artist" is still
// missing when MoveFileFlags starts.
QString shellPath(const char* name)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/shell-")
        + QString::fromUtf8(testing::UnitTest::GetInstance()->current_test_info()->name());
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromUtf8(name);
}

using zv::test::writeAll;

using zv::test::readFile;

TEST(ShellFileOperations, DeleteToTrash)
{
    const QString file = shellPath("old song.mp3");
    writeAll(file, "x");
    EXPECT_TRUE(ShellDeleteToRecycleBin(file, true));
    EXPECT_FALSE(FileExistsW(file));
    EXPECT_FALSE(ShellDeleteToRecycleBin(file, false));  // nothing left to delete
    EXPECT_TRUE(ShellDeleteToRecycleBin(QStringLiteral("/"), false));  // the root: no action
}

TEST(ShellFileOperations, WithoutAUsableTrashTheFileStays)
{
    const QString file = shellPath("kept song.mp3");
    writeAll(file, "x");
    // A file stands where the trash folder would be made.
    writeAll(zv::test::TempEnv::root() + QStringLiteral("/data/Trash"), "not a folder");
    // The failure must not turn into a permanent delete: the file has to stay with its content.
    EXPECT_FALSE(ShellDeleteToRecycleBin(file, true));
    EXPECT_EQ(readFile(file), QByteArray("x"));
    // Also makes sure that the file was not moved to a "files" folder relative to the working
    // directory, where a trash path without its first part would lead.
    EXPECT_FALSE(QDir(QStringLiteral("files")).exists(QStringLiteral("kept song.mp3")));
}

TEST(ShellFileOperations, MoveFileFlags)
{
    const QString source = shellPath("in.mp3");
    const QString target = shellPath("out/Artist/in.mp3");
    writeAll(source, "song");
    // The sum is 4 + 8 + 512 = 524.
    const quint32 studio = FOF_SILENT | FOF_RENAMEONCOLLISION | FOF_NOCONFIRMMKDIR;  // 524
    ASSERT_EQ(studio, 524u);
    EXPECT_TRUE(ShellMoveFile(source, target, studio, false));  // the folder is made
    EXPECT_EQ(readFile(target), QByteArray("song"));

    writeAll(source, "second");
    // The target exists now. FOF_RENAMEONCOLLISION keeps it and gives the newcomer a number before
    // the extension, so in.mp3 becomes in(1).mp3.
    EXPECT_TRUE(ShellMoveFile(source, target, studio, false));
    EXPECT_EQ(readFile(target), QByteArray("song"));
    EXPECT_EQ(readFile(shellPath("out/Artist/in(1).mp3")), QByteArray("second"));

    writeAll(source, "third");
    EXPECT_FALSE(ShellMoveFile(source, target, FOF_SILENT, false));  // never overwritten unasked
    EXPECT_EQ(readFile(target), QByteArray("song"));
    // The refused move left the source in place, which is why it can be moved again without
    // writing it anew.
    EXPECT_TRUE(ShellMoveFile(source, target, FOF_NOCONFIRMATION, false));
    EXPECT_EQ(readFile(target), QByteArray("third"));

    writeAll(source, "fourth");
    // With true as the last argument the target is replaced even though no flag allows it.
    EXPECT_TRUE(ShellMoveFile(source, target, 0, true));
    EXPECT_EQ(readFile(target), QByteArray("fourth"));
    EXPECT_FALSE(ShellMoveFile(shellPath("missing"), target, 0, false));
}

TEST(ShellFileOperations, MoveFolder)
{
    ASSERT_TRUE(ForceDirectoriesW(shellPath("Album/CD1")));
    writeAll(shellPath("Album/CD1/1.mp3"), "x");
    // The parent "Moved" does not exist yet and is made on the way, as with the single file.
    EXPECT_TRUE(ShellMoveFolder(shellPath("Album"), shellPath("Moved/Album"), FOF_NOCONFIRMMKDIR));
    EXPECT_TRUE(FileExistsW(shellPath("Moved/Album/CD1/1.mp3")));
    EXPECT_FALSE(DirectoryExistsW(shellPath("Album")));

    ASSERT_TRUE(ForceDirectoriesW(shellPath("Other")));
    EXPECT_FALSE(ShellMoveFolder(shellPath("Other"), shellPath("Moved/Album"), 0));
    // The refusal before must have left "Other" untouched, since the same folder is moved here. It
    // gets a new name beside the existing one and is not merged into it.
    EXPECT_TRUE(ShellMoveFolder(shellPath("Other"), shellPath("Moved/Album"), FOF_RENAMEONCOLLISION));
    EXPECT_TRUE(DirectoryExistsW(shellPath("Moved/Album(1)")));
}

TEST(ShellFileOperations, CopyFolderAsksBeforeMerging)
{
    ASSERT_TRUE(ForceDirectoriesW(shellPath("Src/Sub")));
    writeAll(shellPath("Src/Sub/a.mp3"), "a");
    // The folder is copied into the destination under its own name, giving Dest/Src, and not
    // spread out in Dest.
    EXPECT_TRUE(ShellCopyFolder(shellPath("Src"), shellPath("Dest")));
    EXPECT_EQ(readFile(shellPath("Dest/Src/Sub/a.mp3")), QByteArray("a"));
    EXPECT_TRUE(FileExistsW(shellPath("Src/Sub/a.mp3")));

    writeAll(shellPath("Src/Sub/a.mp3"), "changed");
    // An empty function removes the callback, so that no answer left from elsewhere is used.
    SetShellConfirm(TShellConfirm());
    EXPECT_FALSE(ShellCopyFolder(shellPath("Src"), shellPath("Dest")));  // nobody to ask: Cancel
    EXPECT_EQ(readFile(shellPath("Dest/Src/Sub/a.mp3")), QByteArray("a"));

    QString askedText;
    QString askedCaption;
    // The function keeps references to the two local strings, so it must be taken out again before
    // the test ends.
    SetShellConfirm([&](const QString& text, const QString& caption) {
        askedText = text;
        askedCaption = caption;
        return true;
    });
    EXPECT_TRUE(ShellCopyFolder(shellPath("Src"), shellPath("Dest")));
    EXPECT_EQ(
        askedText,
        QStringLiteral("The destination folder already exists!\n\rDo you want to move the folder anyway?"));
    EXPECT_EQ(askedCaption, QStringLiteral("Moving folder"));
    // The answer true means merge: the file in the copy is overwritten with the changed one.
    EXPECT_EQ(readFile(shellPath("Dest/Src/Sub/a.mp3")), QByteArray("changed"));
    SetShellConfirm(TShellConfirm());

    // Copying a folder into its own subfolder would keep finding the files it has just made, so it
    // is refused.
    EXPECT_FALSE(ShellCopyFolder(shellPath("Src"), shellPath("Src/Sub")));  // into itself
    EXPECT_FALSE(ShellCopyFolder(shellPath("Missing"), shellPath("Dest")));
}

}  // namespace
