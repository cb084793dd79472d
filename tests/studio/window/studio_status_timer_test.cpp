// The status timer's upkeep of the window: the controls that need the focused row's tag, the
// pane buttons following their panes, and the hidden total play time.

#include "tests/studio/window/studio_window_fixture.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_identification.h"

namespace {

using StudioStatusTimerTest = StudioWindowTest;

// An MP3 of `frames` frames of 128 kbit/s at 44.1 kHz (1152 samples each).
QByteArray longMp3(int frames)
{
    // 1152 samples at 44.1 kHz last 26.12 ms, in which 128 kbit/s deliver 417.96 bytes, rounded
    // down to 417. The length must fit the header, because the next frame is expected right where
    // this one ends.
    QByteArray frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFB';
    frame[2] = '\x90';
    return frame.repeated(frames);
}

TEST_F(StudioStatusTimerTest, TheTagControlsNeedAFocusedRowWithItsTag)
{
    zv::test::writeFile(QStringLiteral("lib/album/1.mp3"),
                        zv::test::smallMp3("Song", "The Band", "The Album"));
    zv::test::writeFile(QStringLiteral("lib/album/notes.txt"), "not a song");
    open({root + QStringLiteral("/album")});
    waitForTags();
    // The checks run on Explore, where the lock buttons are not visible, so their enabled state
    // has to follow the focused row even while they are hidden.
    window->tabTags->SetActivePageIndex(kTabExplore);
    settle();
    // One of each group: the tag fields, the tag buttons and the lock buttons.
    const std::vector<std::pair<const char*, vcl::TControl*>> controls {
        {"eArtist", window->eArtist},
        {"eTrack", window->eTrack},
        {"cbGenre", window->cbGenre},
        {"btnAutoNumber", window->btnAutoNumber},
        {"btnSplitAT", window->btnSplitAT},
        {"btnLockChanges", window->btnLockChanges},
        {"btnReset", window->btnReset},
        {"btnShowFreeDBInfo", window->Identification().btnShowFreeDBInfo},
        {"btnShowParserInfo", window->Identification().btnShowParserInfo}};
    // Finds a row by the end of its path, so the test does not depend on the list's order. It
    // returns -1 when nothing matches, which is also the index for "no row focused"; the ASSERT_GE
    // checks below keep a missing file from passing as that case.
    const auto rowNamed = [&](const QString& name) {
        for (int i = 0; i < window->cFileView->Count(); ++i)
            if (window->RowAt(i)->FullPath.endsWith(name))
                return i;
        return -1;
    };
    const int song = rowNamed(QStringLiteral("1.mp3"));
    const int notes = rowNamed(QStringLiteral("notes.txt"));
    ASSERT_GE(song, 0);
    ASSERT_GE(notes, 0);
    // The table below only means something if the song's tag has been read and the text file has
    // none.
    ASSERT_TRUE(window->RowAt(song)->Tag);
    ASSERT_FALSE(window->RowAt(notes)->Tag);
    struct Case {
        const char* what;
        int focus;
        bool enabled;
    };
    // The song comes up twice, so the controls must come back on after being disabled, not just go
    // off.
    for (const Case& c :
         {Case {"the song focused", song, true}, Case {"a file without a tag focused", notes, false},
          Case {"no row focused", -1, false}, Case {"the song again", song, true}}) {
        window->cFileView->SetFocusedIndex(c.focus);
        // The timer brings the controls up to date, not the focus change itself, so each step
        // settles before it is checked.
        settle();
        for (const auto& [name, control] : controls)
            EXPECT_EQ(control->Enabled(), c.enabled) << c.what << ": " << name;
    }
    // An empty folder leaves nothing to edit.
    QDir().mkpath(root + QStringLiteral("/empty"));
    // The tree's root moves up to the common parent, so that the empty folder can be selected in
    // it.
    window->cFileTree->SetRoot(root);
    select(root + QStringLiteral("/empty"));
    ASSERT_EQ(window->cFileView->Count(), 0);
    settle();
    for (const auto& [name, control] : controls)
        EXPECT_FALSE(control->Enabled()) << "empty folder: " << name;
}

// Save All, off after a tab change without a selection, comes on once rows are selected.
TEST_F(StudioStatusTimerTest, SaveAllFollowsTheSelectionMadeAfterATabChange)
{
    zv::test::writeFile(QStringLiteral("lib/album/1.mp3"),
                        zv::test::smallMp3("Song", "The Band", "The Album"));
    open({root + QStringLiteral("/album")});
    waitForTags();
    // The row is deselected before the tab changes, so that the changes happen with no selection.
    // Going to Explore and back makes sure that there is a real change, whichever tab was open.
    window->cFileView->SetSelected(0, false);
    window->tabTags->SetActivePageIndex(kTabExplore);
    window->tabTags->SetActivePageIndex(kTabEditTags);
    settle();
    EXPECT_FALSE(window->btnSaveAll->Enabled());
    // No tab change follows this selection, so the buttons have to be enabled by the timer's
    // upkeep.
    window->cFileView->SetSelected(0, true);
    settle();
    EXPECT_TRUE(window->btnSaveAll->Enabled());
    EXPECT_TRUE(window->btnSave->Enabled());
}

TEST_F(StudioStatusTimerTest, ThePaneButtonsFollowTheirPanes)
{
    open({});
    ASSERT_TRUE(window->btnTreePane->Down());
    // Panes hidden and shown without their buttons: the splitter's own click, a direct change.
    vcl::SetPaneVisibility(*window->splitMain, false, true, true);
    // The tree is the first pane of splitMain and the image the second pane of spFiles, which is
    // why the false stands in a different place in each call.
    vcl::SetPaneVisibility(*window->spFiles, true, false, true);
    settle();
    EXPECT_FALSE(window->btnTreePane->Down());
    // Tag repeats the pressed state as 0 or 1, and both have to change together.
    EXPECT_EQ(window->btnTreePane->Tag, 0);
    EXPECT_FALSE(window->btnImagePane->Down());
    EXPECT_EQ(window->btnImagePane->Tag, 0);
    vcl::SetPaneVisibility(*window->splitMain, true, true, true);
    vcl::SetPaneVisibility(*window->spFiles, true, true, true);
    settle();
    EXPECT_TRUE(window->btnTreePane->Down());
    EXPECT_EQ(window->btnTreePane->Tag, 1);
    EXPECT_TRUE(window->btnImagePane->Down());

    struct Case {
        bool shown;
        vcl::TSplitterOrientation orientation;
        bool vertical;
        bool horizontal;
    };
    // The last case keeps the horizontal orientation but hides the tree: both buttons must be up,
    // so orientation alone must not press one.
    for (const Case& c :
         {Case {true, vcl::soVertical, true, false}, Case {true, vcl::soHorizontal, false, true},
          Case {false, vcl::soHorizontal, false, false}}) {
        window->splitTreeViews->SetOrientation(c.orientation);
        window->ShowSecondTree(c.shown);
        settle();
        EXPECT_EQ(window->btn2ndTreePaneVert2->Down(), c.vertical) << c.shown << c.orientation;
        EXPECT_EQ(window->btn2ndTreePaneHorz2->Down(), c.horizontal) << c.shown << c.orientation;
        EXPECT_EQ(window->btn2ndTreePaneHorz2->Tag, c.horizontal ? 1 : 0);
    }
    // The second tree's splitter hides it with a double click, its buttons going up.
    window->btn2ndTreePaneVert2->Click();
    settle();
    // The last case above left the second tree hidden, and the click brings it back. Without this
    // check, the button being up at the end would prove nothing about the double click.
    ASSERT_TRUE(window->btn2ndTreePaneVert2->Down());
    // The handler is called directly, with the splitter as sender, instead of simulating the
    // mouse.
    window->splitTreeViews->OnDblClick(window->splitTreeViews);
    settle();
    EXPECT_FALSE(window->btn2ndTreePaneVert2->Down());
}

TEST_F(StudioStatusTimerTest, TheHiddenPlaytimeLabelShowsTheListsTotal)
{
    // 2000 frames last 52.2 s: two files, 104 s.
    for (const char* name : {"lib/long/1.mp3", "lib/long/2.mp3"})
        zv::test::writeFile(QLatin1String(name), longMp3(2000));
    // A folder without anything playable, used below to see the total fall back.
    zv::test::writeFile(QStringLiteral("lib/none/notes.txt"), "not a song");
    open({root + QStringLiteral("/long")});
    waitForTags();
    settle();
    ASSERT_EQ(window->cFileView->Count(), 2);
    EXPECT_FALSE(window->lblTotalPlaytime->Visible());
    // 2000 x 1152 / 44100 gives 52.24 s for each file and 104.49 s for both; 104 whole seconds are
    // 1:44. The caption is kept up to date although the label is not visible.
    EXPECT_EQ(window->lblTotalPlaytime->Caption(), u"1:44 playtime");
    window->cFileTree->SetRoot(root);
    select(root + QStringLiteral("/none"));
    settle();
    // The total belongs to the folder now listed, so the 1:44 of the earlier one must not remain.
    EXPECT_EQ(window->lblTotalPlaytime->Caption(), u"0:00 playtime");
}

}  // namespace
