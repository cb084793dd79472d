// The studio window's layout rules and the lower panel's toggle.

#include "studio/upkeep/lower_panel_toggle.h"
#include "studio/upkeep/studio_layout.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/two_pane_splitter.h"

#include <QApplication>

#include <gtest/gtest.h>

TEST(StudioLayout, TheEditPanelIsCentredLeftOfTheTagButtons)
{
    struct Case {
        const char* what;
        int W, H, editWidth, buttonsWidth, tab;
        int left, top, height;
        bool undo;
    };
    // The height is the group's height less 6, but at least 197: 400 gives 394 and 301 gives 295,
    // while 150 would give 144 and gets 197. A group of 203 is the lowest that reaches 197 without
    // the limit. The top is half of what remains, (400 - 394) / 2 = 3, and 2 where the panel is
    // taller than the group. The undo buttons show on tab 1 only.
    const Case cases[] = {
        {"low group: the panel keeps 197 and sits at 2", 800, 150, 400, 100, 1, 147, 2, 197, true},
        {"tall group: the panel grows and centres", 800, 400, 400, 100, 0, 147, 3, 394, false},
        {"narrow group: never left of 2", 300, 203, 400, 100, 2, 2, 3, 197, false},
        {"odd sizes truncate", 801, 301, 401, 100, 1, 148, 3, 295, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TEditTagLayout layout
            = LayoutEditTagGroup(c.W, c.H, c.editWidth, c.buttonsWidth, 30, 26, c.tab);
        EXPECT_EQ(layout.EditTagLeft, c.left);
        EXPECT_EQ(layout.EditTagTop, c.top);
        EXPECT_EQ(layout.EditTagHeight, c.height);
        EXPECT_EQ(layout.UndoButtonsVisible, c.undo);
        // The tag buttons keep the same height and top in all cases, whatever the group's size or
        // the tab.
        EXPECT_EQ(layout.TagButtonsHeight, 86);
        EXPECT_EQ(layout.TagButtonsTop, 0);
    }
}

TEST(StudioLayout, SizesStayWithinTheirLimits)
{
    // The box gets the bar's width less 360, held between 60 and 300: 500 gives 140, 420 gives
    // exactly 60 and 660 exactly 300.
    for (const auto& [bar, box] :
         std::initializer_list<std::pair<int, int>> {{0, 60}, {420, 60}, {500, 140}, {660, 300}, {2000, 300}})
        EXPECT_EQ(AddressBoxWidth(bar), box) << bar;

    struct Size {
        int w, h, minW, minH;
    };
    // Width and height are raised separately, each in place through its reference: 319 by 241
    // changes only the width.
    for (const Size& s : {Size {100, 100, 320, 240}, Size {319, 241, 320, 241}, Size {800, 239, 800, 240}}) {
        int w = s.w;
        int h = s.h;
        ConstrainStudioSize(w, h);
        EXPECT_EQ(w, s.minW);
        EXPECT_EQ(h, s.minH);
    }

    // The lower panel keeps its bar with the toggle (23 px) under the splitter's 4 px bar.
    EXPECT_EQ(ExploreTabSplitterPosition(0, 500, 4, 23), 473);
    EXPECT_EQ(ExploreTabSplitterPosition(1, 500, 4, 23), -1);
    // 327 - 4 - 29 = 294; with 20 the same sum is -13 and is raised to 0.
    EXPECT_EQ(LowerPanelAtItsBarPosition(327, 4, 29), 294);
    EXPECT_EQ(LowerPanelAtItsBarPosition(20, 4, 29), 0) << "never negative";

    TToolBarResizeRule rule;
    // A braced list is evaluated from left to right, so acted[i] is the result of call i + 1. The
    // rule starts to act with the fourth call and goes on acting.
    const bool acted[] = {rule.Count(), rule.Count(), rule.Count(), rule.Count(), rule.Count()};
    EXPECT_FALSE(acted[0]);
    EXPECT_FALSE(acted[2]);
    EXPECT_TRUE(acted[3]);
    EXPECT_TRUE(acted[4]);
    // A window system that sent fewer resizes while the window was built.
    TToolBarResizeRule few;
    EXPECT_FALSE(few.Count());
    // WindowBuilt ends the waiting early, after one counted resize instead of three.
    few.WindowBuilt();
    EXPECT_TRUE(few.Count()) << "the user's first resize";
}

// The tab change maximises the lower panel for "Internet" (4) and gives the room back when
// "Find Album Art" (3) or "Internet" is left with it maximised.
TEST(StudioLayout, TheTabChangeTogglesTheLowerPanelForTheWebPane)
{
    struct Case {
        int from, to;
        bool maximised, toggles;
    };
    // Being maximised is not enough: 2 to 1 leaves it alone because tab 2 is neither of the two.
    // Going from 4 to 3 gives the room back even though 3 is one of them.
    const Case cases[] = {
        {1, 4, false, true}, {4, 4, true, false}, {4, 1, true, true},   {3, 0, true, true},
        {4, 3, true, true},  {2, 1, true, false}, {1, 3, false, false}, {3, 1, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TabChangeTogglesLowerPanel(c.from, c.to, c.maximised), c.toggles)
            << c.from << " -> " << c.to << (c.maximised ? " maximised" : "");
}

TEST(LowerPanelToggle, TwoClicksRestoreTheExactPosition)
{
    vcl::TForm form(nullptr);
    form.SetClientSize(400, 600);
    auto* splitter = new vcl::TTwoPaneSplitter(&form);
    splitter->SetParent(&form);
    splitter->SetOrientation(vcl::soHorizontal);
    splitter->SetBounds(0, 0, 400, 600);
    form.Show();
    // Pending show and resize events are handled before the position is set, as they could move
    // the splitter afterwards.
    QApplication::processEvents();
    splitter->SetPosition(237);
    // The stale 300 differs from 237, so a toggle that trusted the Tag would fail the checks
    // below.
    splitter->Tag = 300;  // what the window stored earlier, now out of date
    TLowerPanelToggle toggle(*splitter);
    std::vector<bool> faces;
    toggle.OnFaceChange = [&](bool maximised) { faces.push_back(maximised); };

    toggle.Toggle();
    EXPECT_TRUE(toggle.Maximised());
    EXPECT_EQ(toggle.StoredPosition(), 237);
    EXPECT_FALSE(splitter->PaneVisible(1)) << "the lower panel fills the file area";
    EXPECT_TRUE(splitter->PaneVisible(2));

    toggle.Toggle();
    EXPECT_FALSE(toggle.Maximised());
    EXPECT_TRUE(splitter->PaneVisible(1));
    EXPECT_EQ(splitter->Position(), 237);
    // The callback runs once for each click, with the state just reached.
    EXPECT_EQ(faces, (std::vector<bool> {true, false}));
}
