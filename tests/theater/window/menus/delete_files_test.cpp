/*
 * Checks deletion from the question to the trash: DeleteFilesQuestion builds the text, and
 * DeleteFilesFromDisk puts it to the host, moves the files on a yes and tells the host which ones
 * stayed. A recording host answers in place of the user, so the tests can compare what was asked
 * and told with what is left on disk. The files are real ones below the test's root folder.
 */
#include "theater/window/menus/delete_files.h"

#include "foundation/files/file_operations.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

// "Delete from disk": the question's list of names and the files' move to the XDG trash of the
// test's own home.

namespace {

// Answers each question with a preset value and keeps caption and text joined by "|", so one
// string comparison covers both.
class RecordingDeleteHost : public TDeleteFilesHost {
public:
    bool answer = true;
    QStringList asked;
    QStringList told;

    bool AskYesNo(const QString& text, const QString& caption) override
    {
        asked << caption + QLatin1Char('|') + text;
        return answer;
    }
    void ShowMessage(const QString& text, const QString& caption) override
    {
        told << caption + QLatin1Char('|') + text;
    }
};

// Writes real files numbered from 1 with two digits, "01 song.mp3" onwards, and returns their full
// paths in that order.
QStringList makeSongs(int count)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/Artist/Album");
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << folder + QStringLiteral("/%1 song.mp3").arg(i + 1, 2, 10, QLatin1Char('0'));
        zv::test::writeAll(files.back(), "ID3");
    }
    return files;
}

// The XDG trash keeps the files themselves in "files" and their records in "info" beside it, so
// entries counted here are trashed files only.
QString trashFolder()
{
    return zv::test::TempEnv::root() + QStringLiteral("/data/Trash/files");
}

TEST(DeleteFiles, TheQuestionListsAtMost21NamesThenDots)
{
    struct Case {
        int files, names;
        bool dots;
    };
    // With 20 files all 20 names are listed and the dots still follow, so dots do not prove that a
    // name was left out.
    for (const Case c :
         {Case {1, 1, false}, Case {19, 19, false}, Case {20, 20, true}, Case {25, 21, true}}) {
        SCOPED_TRACE(c.files);
        QStringList files;
        for (int i = 0; i < c.files; ++i)
            files << QStringLiteral("/m/a/%1.mp3").arg(i);
        const QStringList lines = DeleteFilesQuestion(files).split(QStringLiteral("\n\r"));
        // The checks below index from both ends, so a shorter text has to stop the test here.
        ASSERT_GE(lines.size(), 4);
        EXPECT_EQ(lines.front(), QStringLiteral("The following files will be deleted:"));
        EXPECT_EQ(lines[1], QString());
        EXPECT_EQ(lines.back(), QStringLiteral("Do you want to continue ?"));
        EXPECT_EQ(lines[lines.size() - 2], QString());
        // Drops the heading and the closing question, each with its blank line. For 25 files the
        // text has 26 lines, which leaves 21 names and the dots.
        const QStringList listed = lines.mid(2, lines.size() - 4);
        EXPECT_EQ(listed.size(), c.names + (c.dots ? 1 : 0));
        EXPECT_EQ(listed.first(), QStringLiteral("/m/a/0.mp3"));
        EXPECT_EQ(listed.last() == QStringLiteral("..."), c.dots);
    }
}

TEST(DeleteFiles, YesMovesEveryFileToTheTrash)
{
    // More files than the question names: the limit shortens the text only, and all 25 must still
    // be moved.
    const QStringList files = makeSongs(25);
    RecordingDeleteHost host;
    DeleteFilesFromDisk(files, host);
    ASSERT_EQ(host.asked.size(), 1);
    EXPECT_TRUE(host.asked.front().startsWith(QStringLiteral("Deleting files|The following files")));
    EXPECT_TRUE(host.told.isEmpty());
    for (const QString& file : files)
        EXPECT_FALSE(FileExistsW(file)) << file.toStdString();
    EXPECT_EQ(QDir(trashFolder()).entryList(QDir::Files).size(), 25);
}

TEST(DeleteFiles, NoDeletesNothingAndAnEmptyListAsksNothing)
{
    const QStringList files = makeSongs(3);
    RecordingDeleteHost host;
    host.answer = false;
    DeleteFilesFromDisk(files, host);
    EXPECT_EQ(host.asked.size(), 1);
    for (const QString& file : files)
        EXPECT_TRUE(FileExistsW(file));
    DeleteFilesFromDisk({}, host);
    // The count is still the one from the refused call, so the empty list raised no question.
    EXPECT_EQ(host.asked.size(), 1);
}

TEST(DeleteFiles, AFileTheTrashDoesNotTakeStaysAndIsNamed)
{
    const QStringList files = makeSongs(2);
    // The trash cannot be made: a file stands where its folder would be.
    zv::test::writeAll(zv::test::TempEnv::root() + QStringLiteral("/data/Trash"), "not a folder");
    RecordingDeleteHost host;
    DeleteFilesFromDisk(files, host);
    for (const QString& file : files)
        EXPECT_TRUE(FileExistsW(file)) << file.toStdString();
    // Both failures arrive in a single message, not one for each file.
    ASSERT_EQ(host.told.size(), 1);
    EXPECT_TRUE(host.told.front().contains(QStringLiteral("01 song.mp3")));
    EXPECT_TRUE(host.told.front().contains(QStringLiteral("02 song.mp3")));
}

}  // namespace
