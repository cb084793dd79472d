// Each main tab keeps its own panes: whether the picture pane shows beside the list, where the
// bar beside it stands and, once the user has moved it, where the bar over the lower panel
// stands; a tab left and entered again gets them back, and so does the next window.

#include "tests/studio/window/studio_window_fixture.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_identification.h"

#include <QApplication>

namespace {

// The user lets go of the bar at `position`.
void moveBar(vcl::TTwoPaneSplitter* splitter, int position)
{
    splitter->SetPosition(position);
    ASSERT_EQ(splitter->Position(), position) << "the splitter has room for the position";
    splitter->OnDrop(splitter);
}

struct TTabPanes {
    int Tab;
    bool Image;
    int Files;  // spFiles, checked while the picture pane shows
    int Details;  // spFilesImage
};

// The two tabs the tests arrange: "Edit Tags" without the picture pane, "Rename/Move" with it.
constexpr TTabPanes kEditTags {kTabEditTags, false, 0, 300};
constexpr TTabPanes kRenameMove {kTabRenameMove, true, 400, 250};

class StudioTabPanesTest : public StudioWindowTest {
protected:
    void showTab(int tab)
    {
        window->tabTags->SetActivePageIndex(tab);
        settle();
    }
    void expectPanes(const TTabPanes& panes)
    {
        SCOPED_TRACE(panes.Tab);
        ASSERT_EQ(window->Tab(), panes.Tab);
        EXPECT_EQ(window->spFiles->PaneVisible(2), panes.Image);
        EXPECT_EQ(window->btnImagePane->Down(), panes.Image);
        if (panes.Image) {
            EXPECT_EQ(window->spFiles->Position(), panes.Files);
        }
        EXPECT_EQ(window->spFilesImage->Position(), panes.Details);
    }
    // Opens the folder and arranges the two tabs; leaves "Rename/Move" shown.
    void arrangeTabs()
    {
        open({makeFolder(QStringLiteral("a"), 3)});
        ASSERT_EQ(window->Tab(), kTabEditTags);
        ASSERT_TRUE(window->spFiles->PaneVisible(2)) << "the picture pane shows at a first start";
        window->btnCloseImagePanel->Click();
        moveBar(window->spFilesImage, kEditTags.Details);
        showTab(kTabRenameMove);
        // A tab never arranged shows the picture pane and leaves the bars where they are.
        EXPECT_TRUE(window->spFiles->PaneVisible(2));
        EXPECT_EQ(window->spFilesImage->Position(), kEditTags.Details);
        moveBar(window->spFiles, kRenameMove.Files);
        moveBar(window->spFilesImage, kRenameMove.Details);
    }
};

TEST_F(StudioTabPanesTest, ATabEnteredAgainGetsItsPanesBack)
{
    arrangeTabs();
    showTab(kTabEditTags);
    expectPanes(kEditTags);
    showTab(kTabRenameMove);
    expectPanes(kRenameMove);
    // "Explore" reduces the lower panel to its bar; the tab after it has its own position again.
    showTab(kTabExplore);
    QApplication::processEvents();
    EXPECT_FALSE(window->pnlDetails2->Visible()) << "Explore shows no tag pane";
    EXPECT_EQ(window->pnlLowerPanel->Height(), window->pnlLowerPanel->Widget()->minimumSizeHint().height());
    EXPECT_TRUE(window->spFiles->PaneVisible(2)) << "Explore's own picture pane";
    showTab(kTabEditTags);
    expectPanes(kEditTags);
    EXPECT_TRUE(window->pnlDetails2->Visible());
}

TEST_F(StudioTabPanesTest, TheNextWindowStartsWithEachTabsPanes)
{
    arrangeTabs();
    showTab(kTabEditTags);
    // Closing on "Edit Tags" keeps what it shows now as its own.
    moveBar(window->spFilesImage, 320);
    window->Close();
    const TStudioWindowSettings saved = ReadStudioWindowSettings(*settings);
    EXPECT_EQ(saved.ShowImage[kTabEditTags], false);
    EXPECT_EQ(saved.EditPanelPos2[kTabEditTags], 320);
    EXPECT_EQ(saved.ShowImage[kTabRenameMove], true);
    EXPECT_EQ(saved.ImagePanelPos[kTabRenameMove], kRenameMove.Files);
    EXPECT_EQ(saved.EditPanelPos2[kTabRenameMove], kRenameMove.Details);
    window.reset();

    open({root + QStringLiteral("/a")});
    TTabPanes editTags = kEditTags;
    editTags.Details = 320;
    expectPanes(editTags);
    showTab(kTabRenameMove);
    expectPanes(kRenameMove);
}

// A row focused on "Rename/Move" is the one "Edit Tags" shows in its lookup edits.
TEST_F(StudioTabPanesTest, EditTagsShowsTheRowFocusedOnAnotherTab)
{
    open({makeFolder(QStringLiteral("b"), 3)});
    waitForTags();
    window->cFileView->SetFocusedIndex(0);
    settle();
    showTab(kTabRenameMove);
    window->cFileView->SetFocusedIndex(2);
    settle();
    const QString title = window->RowAt(2)->Texts[kColTitle];
    ASSERT_NE(window->Identification().edtBrainzTitle->Text(), title)
        << "Rename/Move leaves the lookup edits";
    showTab(kTabEditTags);
    EXPECT_EQ(window->Identification().edtBrainzTitle->Text(), title);
}

}  // namespace
