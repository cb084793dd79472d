/*
 * Exercises the album checks of TFileManager for folders that exist, are missing or have an empty
 * path, with the answers to its questions scripted. A question travels from the manager through
 * gLibraryMessageBox to the current vcl prompt, and the answer comes back as a result code: 0 for
 * a found folder, 1 for an album that is kept, 2 for one to be removed or without a folder. A Yes
 * also leaves a record in gDiskActions, while a found folder given to VerifyAlbum becomes a
 * request on the scan thread. The question state, the message box and the action list are globals,
 * so the fixture resets them around the tests.
 */
#include "foundation/process/help_texts.h"
#include "foundation/process/startup_texts.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/model_globals.h"
#include "library/monitor/disk_action.h"
#include "library/scan/file_manager.h"
#include "library/scan/missing_folder_question.h"
#include "library/scan/scan_info.h"
#include "platform/vcl/prompt.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// The manager's album checks against a scripted prompt, with the run's question state fresh for
// every test and a scan thread that records the folders it is given.
class MissingAlbumFolderTest : public testing::Test {
protected:
    void SetUp() override
    {
        InitLibraryModel();
        // The stored count decides whether a box appears at all, so a count left by an earlier
        // test could silence the questions of this one.
        gMissingFolderQuestions = {};
        // The prompt is looked up at the time of the question, not here, so a prompt created later
        // inside a test can receive it.
        gLibraryMessageBox = [](const QString& text, const QString& caption, unsigned flags) {
            return vcl::Prompt().MessageBox(text, caption, flags);
        };
        // The test's name keeps the folders apart under the shared temporary root.
        root_ = zv::test::TempEnv::root() + QStringLiteral("/missing-")
            + QString::fromLatin1(testing::UnitTest::GetInstance()->current_test_info()->name());
        QDir().mkpath(root_);
        // The handler must be in place before a test starts a scan. It owns the request it is
        // handed and frees it on return, and it runs on the scan thread, hence the lock around
        // scanned_.
        manager_->ScanThread()->SetOnProcessItem([this](TkxListThread*, void* item, bool&) {
            std::unique_ptr<TScanInfo> request(static_cast<TScanInfo*>(item));
            std::lock_guard lock(mutex_);
            scanned_.append(request->Folder);
        });
    }

    void TearDown() override
    {
        // The manager goes first because its handler uses mutex_ and scanned_. Both are declared
        // after manager_, so without this reset they would be destroyed before it.
        manager_.reset();
        gLibraryMessageBox = nullptr;
        gMissingFolderQuestions = {};
        clearDiskActions();
    }

    // Frees the records before Clear drops the entries that point to them. The cast gives delete
    // the real type of the record.
    static void clearDiskActions()
    {
        for (int i = 0; i < gDiskActions->Count(); ++i)
            delete static_cast<TDiskActionData*>(gDiskActions->GetObject(i));
        gDiskActions->Clear();
    }

    // Gives a path under root_ that is never created; different numbers stand for different
    // missing folders, so missing(1) ends in "/gone-1".
    QString missing(int n) const { return root_ + QStringLiteral("/gone-") + QString::number(n); }

    // Waits until the manager reports no more scanning, then returns a copy made while the lock is
    // still held. Reading scanned_ directly could miss requests still being worked on.
    QStringList scanned()
    {
        while (manager_->IsScanning())
            QThread::msleep(2);
        std::lock_guard lock(mutex_);
        return scanned_;
    }

    vcl::ScriptedPrompt prompt_;
    QString root_;
    std::unique_ptr<TFileManager> manager_ = std::make_unique<TFileManager>(0);
    std::mutex mutex_;
    // Folders in the order the scan thread handled them, guarded by mutex_.
    QStringList scanned_;
};

}  // namespace

TEST_F(MissingAlbumFolderTest, AnExistingFolderPassesWithoutAQuestion)
{
    EXPECT_EQ(manager_->CheckAlbumFolder(root_), 0);
    EXPECT_TRUE(prompt_.Asked().empty());
    EXPECT_EQ(gMissingFolderQuestions.Count, 0);
}

// An empty path is not treated as a missing folder: it brings an information box with just an OK
// button and leaves the question count at 0.
TEST_F(MissingAlbumFolderTest, AnEmptyFolderShowsTheHelpEntryAndFails)
{
    // The help texts are global, so they are put back before the first assertion; a failing ASSERT
    // then cannot leave the test's entry behind for later tests.
    std::unique_ptr<THelpInfos> saved = std::move(gHelpInfos);
    gHelpInfos = std::make_unique<THelpInfos>();
    // The box takes its text from Hint and its caption from Text; the Caption line of the entry
    // shows up in neither.
    const QString help = zv::test::writeFile(
        QStringLiteral("help-1004.txt"),
        QByteArray("[1004]\nCaption=Album\nHint=No folder is known\nText=Album check\n"));
    gHelpInfos->LoadFromFile(help);

    const int result = manager_->CheckAlbumFolder(QString());
    gHelpInfos = std::move(saved);

    EXPECT_EQ(result, 2);
    ASSERT_EQ(prompt_.Asked().size(), 1u);
    EXPECT_EQ(prompt_.Asked()[0].text, QStringLiteral("No folder is known"));
    EXPECT_EQ(prompt_.Asked()[0].caption, QStringLiteral("Album check"));
    EXPECT_EQ(prompt_.Asked()[0].flags, vcl::MB_OK | vcl::MB_ICONINFORMATION);
    EXPECT_EQ(gMissingFolderQuestions.Count, 0);
}

TEST_F(MissingAlbumFolderTest, AMissingFolderAsksWithTheFolderInTheQuestion)
{
    prompt_.MessageAnswers = {vcl::IDNO};
    manager_->CheckAlbumFolder(missing(1));
    // Stops the test here if no box was shown, as the next line reads the first element.
    ASSERT_EQ(prompt_.Asked().size(), 1u);
    const auto& asked = prompt_.Asked()[0];
    EXPECT_EQ(asked.text,
              QStringLiteral("Album-Folder not found:\r\n\"") + missing(1)
                  + QStringLiteral("\"+\r\n\r\nIt might have been deleted, renamed or gone offline.\r\n\r\n"
                                   "Do you want to remove the album ?"));
    EXPECT_EQ(asked.caption, QStringLiteral("Folder not found"));
    EXPECT_EQ(asked.flags, vcl::MB_YESNO | vcl::MB_ICONQUESTION);
}

// Yes gives 2 and one removal record for the folder, while No and a dismissed box both give 1 and
// record nothing.
TEST_F(MissingAlbumFolderTest, YesRecordsTheFoldersRemovalAndNoKeepsTheAlbum)
{
    struct Case {
        const char* name;
        int answer;
        int result;
        int actions;
    };
    const Case cases[] = {
        {"yes", vcl::IDYES, 2, 1},
        {"no", vcl::IDNO, 1, 0},
        {"a dismissed box keeps the album", vcl::IDCANCEL, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the folder the first missing one of a run again, so the row's own answer decides
        // the result.
        gMissingFolderQuestions = {};
        prompt_.MessageAnswers = {c.answer};
        EXPECT_EQ(manager_->CheckAlbumFolder(missing(1)), c.result);
        // Has to be an ASSERT, since the yes row goes on to read entry 0.
        ASSERT_EQ(gDiskActions->Count(), c.actions);
        if (c.actions == 0)
            continue;
        EXPECT_EQ(gDiskActions->Get(0), missing(1));
        const auto* action = static_cast<TDiskActionData*>(gDiskActions->GetObject(0));
        EXPECT_EQ(action->ActionCode, TDiskActionData::kRemoved);
        EXPECT_TRUE(action->IsFolder());
        // The rows after this one expect an empty list, so the record of the yes row must be gone
        // by then.
        clearDiskActions();
    }
}

// Three missing folders are asked about one by one; later ones reuse the third answer without a
// box. In the first row the folders get Yes, No and Yes, so the fourth and fifth both give 2.
TEST_F(MissingAlbumFolderTest, FromTheFourthMissingFolderOnTheThirdAnswerStands)
{
    struct Case {
        const char* name;
        std::deque<int> answers;
        int fourthResult;
    };
    // The second answer differs from the third in both rows, so a check that repeated the second
    // one would fail.
    const Case cases[] = {
        {"yes, no, yes", {vcl::IDYES, vcl::IDNO, vcl::IDYES}, 2},
        {"no, yes, no", {vcl::IDNO, vcl::IDYES, vcl::IDNO}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gMissingFolderQuestions = {};
        // Receives the questions in place of prompt_ during this row, so the number of boxes
        // starts from zero for both rows.
        vcl::ScriptedPrompt prompt;
        prompt.MessageAnswers = c.answers;
        // An answer that would differ if a fourth question were asked.
        prompt.MessageAnswers.push_back(c.fourthResult == 2 ? vcl::IDNO : vcl::IDYES);
        for (int i = 1; i <= 3; ++i)
            manager_->CheckAlbumFolder(missing(i));
        EXPECT_EQ(manager_->CheckAlbumFolder(missing(4)), c.fourthResult);
        EXPECT_EQ(manager_->CheckAlbumFolder(missing(5)), c.fourthResult);
        EXPECT_EQ(prompt.Asked().size(), 3u);
        clearDiskActions();
    }
}

// The answers No, No and Yes are used up by the shared function, and the manager's first own check
// is already the fourth of the run. It repeats the Yes, giving 2, and the queued fourth answer
// stays unused.
TEST_F(MissingAlbumFolderTest, TheCountAndAnswerAreSharedWithTheWindowsCheck)
{
    // The theater's own album check asks three times through the shared question.
    prompt_.MessageAnswers = {vcl::IDNO, vcl::IDNO, vcl::IDYES, vcl::IDNO};
    for (int i = 1; i <= 3; ++i)
        AskRemoveMissingAlbumFolder(missing(i));

    EXPECT_EQ(manager_->CheckAlbumFolder(missing(4)), 2);
    EXPECT_EQ(prompt_.Asked().size(), 3u);
    // A folder settled without a box is still counted, hence four folders but three boxes.
    EXPECT_EQ(gMissingFolderQuestions.Count, 4);
}

// With no message box function there is nobody to ask, and the check answers as for a No: the
// album is kept.
TEST_F(MissingAlbumFolderTest, WithoutAnInstalledPromptNothingIsRemoved)
{
    gLibraryMessageBox = nullptr;
    EXPECT_EQ(manager_->CheckAlbumFolder(missing(1)), 1);
    EXPECT_EQ(gDiskActions->Count(), 0);
}

// The second call for the same folder still gives 0 but queues no further request, so two requests
// come from three calls.
TEST_F(MissingAlbumFolderTest, VerifyAlbumRescansAFoundFolderOnce)
{
    TAlbum found(root_);
    // This folder lies inside root_, which shows that a scan of the parent does not stand in for
    // its own.
    TAlbum other(root_ + QStringLiteral("/other"));
    QDir().mkpath(other.Folder);
    EXPECT_EQ(manager_->VerifyAlbum(found), 0);
    EXPECT_EQ(manager_->VerifyAlbum(found), 0);
    EXPECT_EQ(manager_->VerifyAlbum(other), 0);
    EXPECT_EQ(scanned(), QStringList({root_, other.Folder}));
}

// The 2 from the Yes answer comes back unchanged through VerifyAlbum, and no request reaches the
// scan thread.
TEST_F(MissingAlbumFolderTest, VerifyAlbumGivesTheCheckOfAMissingFolderAndScansNothing)
{
    TAlbum gone(missing(1));
    prompt_.MessageAnswers = {vcl::IDYES};
    EXPECT_EQ(manager_->VerifyAlbum(gone), 2);
    EXPECT_TRUE(scanned().isEmpty());
}
