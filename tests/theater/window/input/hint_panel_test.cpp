#include "theater/window/input/hint_panel.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

// The hint panel's show and hide timers on a bare form and a recording host, every delay on
// the fake clock: a hovered element's hint shows after 750 ms, for 5 s.

namespace {

class TRecordingHintHost : public THintPanelHost {
public:
    bool Mini = false, Hints = true;

    bool MiniMode() const override { return Mini; }
    bool HintsEnabled() const override { return Hints; }
    bool HoverFollows() const override { return false; }
    vcl::TPoint ClientCursorPos() const override { return vcl::TPoint(); }
    void MoveWithoutButtons(const vcl::TPoint&) override {}
};

class HintPanel : public ::testing::Test {
protected:
    vcl::FakeClock clock_ {1'000'000};
    vcl::TForm form_ {nullptr};
    TRecordingHintHost host_;
    THintPanel hints_ {&form_, host_};

    void hover() { hints_.tmHint->SetEnabled(true); }  // as the element registry starts it
    bool shown() const { return hints_.pnlHint->Visible(); }
};

TEST_F(HintPanel, AHintAppearsAfter750MsAndGoesFiveSecondsLater)
{
    hover();
    clock_.Advance(749);
    EXPECT_FALSE(shown());
    clock_.Advance(1);
    EXPECT_TRUE(shown());
    EXPECT_FALSE(hints_.tmHint->Enabled());
    clock_.Advance(4999);
    EXPECT_TRUE(shown());
    clock_.Advance(1);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(hints_.tmHintHide->Enabled());
    clock_.Advance(10'000);
    EXPECT_FALSE(shown());
}

TEST_F(HintPanel, NoHintPanelInTheMiniModeOrWithHintsOff)
{
    for (const bool mini : {true, false}) {
        host_.Mini = mini;
        host_.Hints = false;
        hover();
        clock_.Advance(750);
        EXPECT_FALSE(shown()) << mini;
        EXPECT_FALSE(hints_.tmHint->Enabled());
        EXPECT_FALSE(hints_.tmHintHide->Enabled());
    }
    // In the mini mode the panel stays hidden even with hints on.
    host_.Mini = true;
    host_.Hints = true;
    hover();
    clock_.Advance(750);
    EXPECT_FALSE(shown());
}

TEST_F(HintPanel, AHintWhoseTimeRunsOutWhileTheNextIsDueStaysUp)
{
    hover();
    clock_.Advance(750 + 4450);  // 550 ms before the hide
    hover();  // the next element: its hint is due in 750 ms
    clock_.Advance(550);
    EXPECT_TRUE(shown());  // the hide came while the next hint was due
    EXPECT_FALSE(hints_.tmHintHide->Enabled());
    clock_.Advance(200);
    EXPECT_TRUE(hints_.tmHintHide->Enabled());  // the next hint shows for its own 5 s
    clock_.Advance(4999);
    EXPECT_TRUE(shown());
    clock_.Advance(1);
    EXPECT_FALSE(shown());
}

}  // namespace
