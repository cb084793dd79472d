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
            EXPECT_EQ(window->RowAt(i)->Tag->FullPath(), window->RowAt(i)->FullPath);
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

    // The first rows are read at once; the reader waits in the first queued file's read.
    spy.Hold();
    select(a);
    ASSERT_EQ(window->cFileView->Count(), 80);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return spy.Total() > 25; }));
    ASSERT_FALSE(window->RowAt(79)->Tag);
    EXPECT_EQ(spy.Reads(window->RowAt(25)->FullPath), 1);
    const QString deleted[]
        = {window->RowAt(3)->FullPath, window->RowAt(25)->FullPath, window->RowAt(50)->FullPath};
    const QString artist = window->RowAt(4)->Texts[kColArtist];
    // From here on the reader runs free while the window thread, serving no event, deletes
    // rows (with and without tags), moves files to the trash (one read at once, the one the
    // reader was held in, one still queued) and turns the artist filter on, which drops rows the
    // reader has not reached yet.
    spy.Release();
    window->cFileView->DeleteRow(1);
    for (int i = 0; i < 5; ++i)
        window->cFileView->DeleteRow(window->cFileView->Count() - 1);
    window->cFileView->ClearSelection();
    for (const QString& path : deleted)
        window->cFileView->SetSelected(window->cFileView->IndexOfPath(path), true);
    prompt.MessageAnswers.push_back(vcl::IDYES);
    window->cFileView->DeleteSelected();
    ASSERT_EQ(window->cFileView->Count(), 71);
    for (const QString& path : deleted)
        EXPECT_FALSE(QFileInfo::exists(path)) << qPrintable(path);
    window->cbArtists->SetText(artist);
    window->btnFilterArtistClick();
    EXPECT_LT(window->cFileView->Count(), 71);
    EXPECT_GT(window->cFileView->Count(), 0);

    // "All" refills the list; the second folder change cancels the first one's reader.
    window->btnShowAllFilesClick();
    EXPECT_EQ(window->cFileView->Count(), 77);
    select(b);
    select(a);
    ASSERT_EQ(window->cFileView->Count(), 77);
    // The filter again, and rows deleted, while the reader fills the new list.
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
