#include "theater/window/input/mouse_pos_check.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

// The mouse-position check on the fake clock: every 100 ms while it runs the registry hears the
// point under the cursor in the front window and (-1, -1) elsewhere; nothing while a menu is
// open, while closing, with the timer off or from inside a running check; and the busy mark
// never sticks after a failing check.

namespace {

class FakeCheckWindow : public TMousePosCheckHost {
public:
    bool Closing_ = false, PopupOpen = false, Foreground = true;
    vcl::TPoint Cursor {40, 30};
    std::vector<vcl::TPoint> Checked;
    std::function<void()> DuringCheck;

    bool Closing() const override { return Closing_; }
    bool PopupMenuOpen() const override { return PopupOpen; }
    bool IsForegroundWindow() const override { return Foreground; }
    vcl::TPoint ClientCursorPos() const override { return Cursor; }
    void CheckRegionAt(const vcl::TPoint& point) override
    {
        Checked.push_back(point);
        if (DuringCheck)
            DuringCheck();
    }
};

class MousePosCheck : public testing::Test {
protected:
    vcl::FakeClock clock_ {1'000'000};
    FakeCheckWindow window_;
    TMousePosCheck check_ {nullptr, window_};
};

TEST_F(MousePosCheck, EveryTickTellsTheRegistryThePointUnderTheCursorOrNoneOutsideTheFrontWindow)
{
    clock_.Advance(1000);
    EXPECT_TRUE(window_.Checked.empty()) << "off until the window shows";
    check_.onMousePosCheck();
    EXPECT_TRUE(window_.Checked.empty()) << "a call with the timer off does nothing";

    check_.tmMousePosCheck->SetEnabled(true);
    clock_.Advance(TMousePosCheck::kIntervalMs - 1);
    EXPECT_TRUE(window_.Checked.empty());
    clock_.Advance(1);
    EXPECT_EQ(window_.Checked, (std::vector<vcl::TPoint> {{40, 30}}));

    window_.Foreground = false;  // another window in front: the mouse is over none of ours
    window_.Cursor = {12, 7};
    clock_.Advance(TMousePosCheck::kIntervalMs);
    window_.Foreground = true;
    check_.onMousePosCheck();  // a mouse-down checks at once, between the ticks
    EXPECT_EQ(window_.Checked, (std::vector<vcl::TPoint> {{40, 30}, {-1, -1}, {12, 7}}));
}

TEST_F(MousePosCheck, NothingIsCheckedWhileAMenuIsOpenClosingOrFromInsideACheck)
{
    check_.tmMousePosCheck->SetEnabled(true);
    struct Case {
        const char* name;
        std::function<void()> set;
        std::function<void()> reset;
    };
    const Case cases[] = {
        {"menu open", [&] { window_.PopupOpen = true; }, [&] { window_.PopupOpen = false; }},
        {"closing", [&] { window_.Closing_ = true; }, [&] { window_.Closing_ = false; }},
    };
    for (const Case& c : cases) {
        window_.Checked.clear();
        c.set();
        clock_.Advance(5 * TMousePosCheck::kIntervalMs);
        EXPECT_TRUE(window_.Checked.empty()) << c.name;
        EXPECT_FALSE(check_.Busy()) << c.name;
        c.reset();
        clock_.Advance(TMousePosCheck::kIntervalMs);
        EXPECT_EQ(window_.Checked.size(), 1u) << c.name << ": checked again afterwards";
    }

    // A region's handler pumps messages and the next tick or a mouse-down comes in meanwhile.
    window_.Checked.clear();
    window_.DuringCheck = [&] {
        EXPECT_TRUE(check_.Busy());
        check_.onMousePosCheck();
    };
    clock_.Advance(TMousePosCheck::kIntervalMs);
    EXPECT_EQ(window_.Checked.size(), 1u);
    EXPECT_FALSE(check_.Busy());
}

TEST_F(MousePosCheck, AFailingCheckLeavesTheNextOneFree)
{
    check_.tmMousePosCheck->SetEnabled(true);
    window_.DuringCheck = [] { throw std::runtime_error("region handler failed"); };
    EXPECT_THROW(check_.onMousePosCheck(), std::runtime_error);
    EXPECT_FALSE(check_.Busy());
    window_.DuringCheck = nullptr;
    check_.onMousePosCheck();
    EXPECT_EQ(window_.Checked.size(), 2u);
}

}  // namespace
