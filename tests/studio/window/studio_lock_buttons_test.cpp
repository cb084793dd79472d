// "Lock Changes" and "Unlock Changes" of the tag pane: shown on "Edit Tags" only, enabled with a
// focused row that has its tag. Beside them, the tag pane's other buttons that follow the tab.

#include "tests/studio/window/studio_window_fixture.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_identification.h"

namespace {

class StudioLockButtonsTest : public StudioWindowTest {
protected:
    // Three songs of one album, shown and read.
    void openAlbum()
    {
        for (int i = 1; i <= 3; ++i)
            zv::test::writeFile(
                QStringLiteral("lib/album/%1.mp3").arg(i),
                zv::test::smallMp3(QByteArray("Song ") + QByteArray::number(i), "The Band", "The Album"));
        open({root + QStringLiteral("/album")});
        waitForTags();
        ASSERT_EQ(window->cFileView->Count(), 3);
        window->cFileView->SetFocusedIndex(0);
        window->cFileView->SetSelected(0, true);
        settle();
    }
};

TEST_F(StudioLockButtonsTest, TheyShowOnEditTagsOnlyAndNeedATaggedFocusedRow)
{
    openAlbum();
    for (int tab = kTabExplore; tab <= kTabInternet; ++tab) {
        window->tabTags->SetActivePageIndex(tab);
        settle();
        EXPECT_EQ(window->btnLockChanges->Visible(), tab == kTabEditTags) << tab;
        EXPECT_EQ(window->btnReset->Visible(), tab == kTabEditTags) << tab;
        // The web tabs save no tags from the list as a whole; the parser rule is chosen with
        // the sources, on Edit Tags.
        EXPECT_EQ(window->btnSaveAll->Widget()->isVisibleTo(window->Widget()),
                  tab != kTabAlbumArt && tab != kTabInternet && tab != kTabExplore)
            << tab;
        EXPECT_EQ(window->Identification().btnShowParserInfo->Widget()->isVisibleTo(window->Widget()),
                  tab == kTabEditTags)
            << tab;
    }
    window->tabTags->SetActivePageIndex(kTabEditTags);
    waitForTags();
    window->cFileView->SetFocusedIndex(0);
    settle();
    ASSERT_TRUE(window->RowAt(0)->Tag);
    EXPECT_TRUE(window->btnLockChanges->Enabled());
    EXPECT_TRUE(window->btnReset->Enabled());
    window->cFileView->SetFocusedIndex(-1);
    settle();
    EXPECT_FALSE(window->btnLockChanges->Enabled());
    EXPECT_FALSE(window->btnReset->Enabled());
}

}  // namespace
