/*
 * Checks where the splitter's bar lies after resizes, swaps, turns, hidden panes and drags. The
 * tests place the bar, change one thing and read the result from the splitter and from the panes
 * as Qt laid them out. The bar takes 4 pixels while both panes show, so their sizes add up to the
 * extent less 4. SetSplitterPos and GetSplitterPos count in percent when the splitter is
 * proportional and in pixels otherwise.
 */
#include "platform/vcl/forms.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QSplitter>

#include <string>

namespace {

using namespace vcl;

// A splitter of 400 x 300 pixels on a shown form, a panel on each pane.
class Splitter : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.SetClientSize(600, 500);
        splitter_->SetParent(&form_);
        splitter_->SetBounds(0, 0, 400, 300);
        for (TWinControl* pane : {splitter_->Pane1(), splitter_->Pane2()}) {
            auto* panel = new TPanel(&form_);
            panel->SetParent(pane);
        }
        form_.Show();
        QApplication::processEvents();
    }

    // The first and second pane's extent as Qt laid them out.
    std::string drawn() const
    {
        // With soVertical the bar stands upright and the panes lie side by side, so the extent
        // that counts is the width.
        const auto extent = [this](TWinControl* pane) {
            return splitter_->Orientation() == soVertical ? pane->Width() : pane->Height();
        };
        return std::to_string(extent(splitter_->Pane1())) + "|" + std::to_string(extent(splitter_->Pane2()));
    }

    TForm form_ {nullptr};
    TTwoPaneSplitter* splitter_ = new TTwoPaneSplitter(&form_);
};

TEST_F(Splitter, AResizeKeepsTheShareOrThePixels)
{
    struct Case {
        bool proportional;
        int position, newWidth, expected;
        int exchanged;  // GetSplitterPos after the resize
    };
    // 100 of 400 pixels is a quarter: at 800 wide the share gives 200, which reads back as 25
    // percent, while fixed pixels stay 100. The last case stops at 200 less the bar, 196.
    const Case cases[] = {
        {false, 100, 800, 100, 100},
        {true, 100, 800, 200, 25},
        {true, 101, 200, 51, 26},  // 50.5 rounds up, and 51 of 200 is 25.5 percent
        {false, 390, 200, 196, 196},  // the first pane never pushes the bar out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The width goes back to 400 before the position is set, so the share is taken of 400 and
        // not of the last case's width.
        splitter_->SetBounds(0, 0, 400, 300);
        splitter_->SetProportional(c.proportional);
        splitter_->SetPosition(c.position);
        splitter_->SetBounds(0, 0, c.newWidth, 300);
        EXPECT_EQ(splitter_->Position(), c.expected);
        EXPECT_EQ(GetSplitterPos(*splitter_), c.exchanged);
        EXPECT_EQ(drawn(), std::to_string(c.expected) + "|" + std::to_string(c.newWidth - 4 - c.expected));
    }
}

// A bar placed before the window shows lies where it was placed once the layout has given the
// splitter its extent, limited only then (a control made without a parent is 640 pixels wide
// until it is laid out).
TEST(SplitterBeforeShow, TheFirstLayoutAppliesTheFirstPosition)
{
    struct Case {
        int first, expected;
    };
    // 800 lies past the 640 pixels of the time before layout, so a limit applied too early would
    // cut it; 1200 is cut to 1000 - 4 = 996.
    const Case cases[] = {{800, 800}, {1200, 996}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        TForm form(nullptr);
        form.SetClientSize(1000, 400);
        // A layout without margins gives the splitter the form's whole width of 1000.
        auto* column = new QVBoxLayout(form.ClientWidget());
        column->setContentsMargins(0, 0, 0, 0);
        auto* splitter = new TTwoPaneSplitter(&form);
        splitter->SetParent(&form);
        column->addWidget(splitter->Widget());
        splitter->SetFirstPosition(c.first);
        form.Show();
        QApplication::processEvents();
        ASSERT_EQ(splitter->Extent(), 1000);
        EXPECT_EQ(splitter->Position(), c.expected);
        EXPECT_EQ(splitter->Pane1()->Width(), c.expected);
        EXPECT_EQ(splitter->Pane2()->Width(), 1000 - 4 - c.expected);
    }
}

TEST_F(Splitter, PositionsAreExchangedInPercentOnlyWhenProportional)
{
    splitter_->SetProportional(true);
    // 30 percent of 400 is 120 pixels. Once the splitter is not proportional the same 30 means
    // pixels, which leaves 400 - 4 - 30 = 366 for the second pane.
    SetSplitterPos(*splitter_, 30);
    EXPECT_EQ(splitter_->Position(), 120);
    EXPECT_EQ(GetSplitterPos(*splitter_), 30);
    splitter_->SetProportional(false);
    SetSplitterPos(*splitter_, 30);
    EXPECT_EQ(splitter_->Position(), 30);
    EXPECT_EQ(drawn(), "30|366");
}

TEST_F(Splitter, SwappingMirrorsThePositionSoEachPaneKeepsItsSize)
{
    TWinControl* first = splitter_->Pane1();
    splitter_->SetPosition(100);
    splitter_->SwapPanes();
    EXPECT_EQ(splitter_->Pane2(), first);
    // 400 - 4 - 100 = 296, so the former first pane is still 100 wide. A second swap brings back
    // both order and position.
    EXPECT_EQ(splitter_->Position(), 296);
    EXPECT_EQ(drawn(), "296|100");
    EXPECT_EQ(first->Left(), 300) << "the old first pane now lies right of the bar";
    splitter_->SwapPanes();
    EXPECT_EQ(splitter_->Pane1(), first);
    EXPECT_EQ(splitter_->Position(), 100);
}

TEST_F(Splitter, TurningRescalesThePositionToTheNewExtent)
{
    struct Case {
        TSplitterOrientation from;
        int position;
        int expected;
    };
    const Case cases[] = {
        {soVertical, 100, 75},  // 100 / 400 x 300
        {soVertical, 101, 76},  // 75.75
        {soHorizontal, 75, 100},  // 75 / 300 x 400
        {soHorizontal, 150, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The orientation is set first, so that the position is measured against the extent it
        // starts from, 400 across or 300 down.
        splitter_->SetOrientation(c.from);
        splitter_->SetPosition(c.position);
        splitter_->SetOrientation(c.from == soVertical ? soHorizontal : soVertical);
        EXPECT_EQ(splitter_->Position(), c.expected);
        const int extent = c.from == soVertical ? 300 : 400;
        EXPECT_EQ(drawn(), std::to_string(c.expected) + "|" + std::to_string(extent - 4 - c.expected));
    }
}

TEST_F(Splitter, PaneVisibilityClosesTowardsTheHiddenPaneAndRestoresTheStoredValue)
{
    // Hiding a pane takes the bar's width to 0 and the position to 10 or to 400 - 10 = 390, on the
    // side of the hidden pane. Reversed turns the side round, so hiding the second pane then gives
    // 10, as hiding both does.
    struct Case {
        bool reversed, absolute, proportional, showFirst, showSecond;
        int barWidth, position;
    };
    // Each case starts from both panes shown at 100 pixels, with Tag 30 stored.
    const Case cases[] = {
        {false, false, false, false, true, 0, 10}, {false, false, false, true, false, 0, 390},
        {true, false, false, true, false, 0, 10},  {false, false, false, false, false, 0, 10},
        {false, false, false, true, true, 4, 100},  // already so: nothing happens
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.showFirst << c.showSecond << " reversed " << c.reversed);
        splitter_->Reversed = c.reversed;
        splitter_->Tag = 30;
        splitter_->SetProportional(c.proportional);
        splitter_->SetPosition(100);
        SetPaneVisibility(*splitter_, c.showFirst, c.showSecond, c.absolute);
        EXPECT_EQ(splitter_->PaneVisible(1), c.showFirst);
        EXPECT_EQ(splitter_->PaneVisible(2), c.showSecond);
        EXPECT_EQ(splitter_->BarWidth(), c.barWidth);
        EXPECT_EQ(splitter_->Position(), c.position);
        SetPaneVisibility(*splitter_, true, true, true);
    }
    // Both shown again: bar 4 and the stored value, as pixels or through the percent rule.
    for (const bool absolute : {true, false}) {
        // Tag still holds 30 from the cases above. Restored as an absolute value it is 30 pixels;
        // otherwise it gives 30 percent of 400, 120.
        splitter_->SetProportional(true);
        SetPaneVisibility(*splitter_, true, false, absolute);
        SetPaneVisibility(*splitter_, true, true, absolute);
        EXPECT_EQ(splitter_->BarWidth(), 4);
        EXPECT_EQ(splitter_->Position(), absolute ? 30 : 120);
        EXPECT_EQ(drawn(), absolute ? "30|366" : "120|276");
    }
}

TEST_F(Splitter, TheBarReportsClicksDoubleClicksAndDrops)
{
    std::string log;
    splitter_->OnClick = [&](TComponent*) { log += "click "; };
    splitter_->OnDblClick = [&](TComponent*) { log += "double "; };
    splitter_->OnDrop = [&](TComponent*) { log += "drop@" + std::to_string(splitter_->Position()) + " "; };
    splitter_->SetPosition(100);
    // QSplitter keeps handle 0 hidden; handle 1 is the bar between the two panes.
    QWidget* bar = splitter_->Splitter()->handle(1);
    ASSERT_EQ(bar->x(), 100);
    FakeInputState input;
    InputPump pump(input);
    pump.Click(bar, TPoint(2, 50));
    pump.DoubleClick(bar, TPoint(2, 50));
    // Points are relative to the bar: pressed at 2 and let go at 62, it moves 60 pixels, from 100
    // to 160. The drop handler already finds the new position, and the drag logs no click. The
    // double click above logs a click for its first press as well.
    pump.MouseDown(bar, TPoint(2, 50));
    pump.MouseMove(bar, TPoint(62, 50));
    pump.MouseUp(bar, TPoint(62, 50));
    EXPECT_EQ(log, "click click double drop@160 ");
    EXPECT_EQ(drawn(), "160|236");
}

}  // namespace
