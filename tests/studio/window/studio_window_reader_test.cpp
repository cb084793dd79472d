#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "studio/window/studio_row_data.h"
#include "tests/studio/window/studio_window_fixture.h"

#include <QFileInfo>
#include <QWidget>

// The window thread and the tag reader thread together, for the thread sanitizer: the user
// changes folders, toggles the view filters and deletes rows and files while the reader fills
// the list. The window stays hidden, so Qt paints nothing (no rows, no progress bar) and every
// thread that runs is the reader or the window's own.

namespace {

class StudioWindowReader : public StudioWindowTest {
protected:
    void SetUp() override
    {
        StudioWindowTest::SetUp();
        hidden = true;
    }
    // Every listed row holds the tag of its own file.
    void expectOwnTags()
    {
        for (int i = 0; i < window->cFileView->Count(); ++i) {
            ASSERT_TRUE(window->RowAt(i)->Tag) << i;
            EXPECT_EQ(window->RowAt(i)->Tag->FullPath, window->RowAt(i)->FullPath);
        }
    }
};

}  // namespace

TEST_F(StudioWindowReader, FolderChangesFiltersAndDeletionsWhileTheReaderRuns)
{
    const QString a = makeFolder(QStringLiteral("a"), 80);
    const QString b = makeFolder(QStringLiteral("b"), 40);
    vcl::ScriptedPrompt prompt;
    open({root});
    ASSERT_FALSE(window->Widget()->isVisible());

    // The first rows are read at once; the reader stops in the first queued file's read.
    spy.Hold();
    select(a);
    ASSERT_EQ(window->cFileView->Count(), 80);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return spy.Total() > 25; }));
    ASSERT_FALSE(window->RowAt(79)->Tag);
    EXPECT_EQ(spy.Reads(window->RowAt(25)->FullPath), 1);
    // Rows leave the list, and files go to the trash (one read at once, the one being read, one
    // still queued), while the reader holds a queued path.
    for (int i = 0; i < 5; ++i)
        window->cFileView->DeleteRow(window->cFileView->Count() - 1);
    const QString deleted[] = {window->RowAt(0)->FullPath, window->RowAt(25)->FullPath,
                               window->RowAt(50)->FullPath};
    window->cFileView->ClearSelection();
    for (int row : {0, 25, 50})
        window->cFileView->SetSelected(row, true);
    prompt.MessageAnswers.push_back(vcl::IDYES);
    window->cFileView->DeleteSelected();
    ASSERT_EQ(window->cFileView->Count(), 72);
    for (const QString& path : deleted)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    // The artist filter drops rows the reader has not reached yet.
    const QString artist = window->RowAt(3)->Texts[kColArtist];
    window->cbArtists->SetText(artist);
    window->btnFilterArtistClick();
    EXPECT_LT(window->cFileView->Count(), 72);
    EXPECT_GT(window->cFileView->Count(), 0);

    // The reader goes on (with rows gone and a file deleted under it) while "All" refills the
    // list, and two folder changes cancel it mid-queue.
    spy.Release();
    window->btnShowAllFilesClick();
    EXPECT_EQ(window->cFileView->Count(), 77);
    select(b);
    select(a);
    ASSERT_EQ(window->cFileView->Count(), 77);
    // The filter again, now on rows the reader is filling, and rows deleted under it.
    window->cbArtists->SetText(artist);
    window->btnFilterArtistClick();
    for (int i = 0; i < 3 && window->cFileView->Count() > 1; ++i)
        window->cFileView->DeleteRow(window->cFileView->Count() - 1);
    waitForTags();
    expectOwnTags();

    // Off again: every file still there is listed with its own tags.
    window->btnShowAllFilesClick();
    waitForTags();
    EXPECT_EQ(window->cFileView->Folder(), a);
    EXPECT_EQ(window->cFileView->Count(), 77);
    EXPECT_EQ(taggedRows(), 77);
    expectOwnTags();
    EXPECT_EQ(prompt.Asked().size(), 1U);
}
