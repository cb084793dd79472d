#include "theater/window/menus/display_modes.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

// The display modes on a fake window and the fake clock: the mini window's fades and their
// timeline, the switch between the modes keeping each mode's rectangle and the maximised
// state, moving the mini window, hiding in the tray with and without a tray, and the window
// options of the mini menu.

namespace {

using TZOrder = TDisplayModesHost::TZOrder;

class FakeModesWindow : public TDisplayModesHost {
public:
    QRect Frame {100, 100, 680, 630};
    bool Maximized = false;
    bool Minimized = false;
    bool Visible = true;
    bool CursorInside = false;
    bool ProgramFocused = false;
    bool Tray = true;
    bool Theater = true;
    int Alpha = 255;
    std::vector<TZOrder> ZOrders;
    QStringList Log;

    QRect FrameRect() const override { return Frame; }
    void PlaceWindow(const QRect& frame, TZOrder order) override
    {
        Frame = frame;
        ZOrders.push_back(order);
    }
    void SetZOrder(TZOrder order) override { ZOrders.push_back(order); }
    void SetFrameless(bool frameless) override { Log << (frameless ? "frameless" : "frame"); }
    bool IsMaximized() const override { return Maximized; }
    bool IsMinimized() const override { return Minimized; }
    void ShowMaximized() override { Maximized = true; }
    void ShowNormal() override { Maximized = false; }
    void SetTaskbarButtonVisible(bool visible) override { Log << (visible ? "taskbar on" : "taskbar off"); }
    void RaiseToGoWindow() override { Log << QStringLiteral("to go on top"); }
    void RedrawAll() override { Log << QStringLiteral("redraw"); }
    bool WindowVisible() const override { return Visible; }
    bool CursorInClient() const override { return CursorInside; }
    bool NoWindowOfProgramFocused() const override { return !ProgramFocused; }
    void TakeFocus() override
    {
        ProgramFocused = true;
        Log << QStringLiteral("focus");
    }
    bool SetWindowAlpha(int alpha) override
    {
        Alpha = alpha;
        return true;
    }
    bool TheaterMode() const override { return Theater; }
    bool TrayAvailable() const override { return Tray; }
    void ShowCDArt() override { Log << QStringLiteral("cd art"); }
    void HideWindow() override { Log << QStringLiteral("hide"); }
    void MinimizeApplication() override { Log << QStringLiteral("minimize"); }
    void RefreshSnapshot() override { Log << QStringLiteral("snapshot"); }
    void ShowMiniPlayer() override { Log << QStringLiteral("mini player"); }
};

class DisplayModes : public testing::Test {
protected:
    // Advances in mouse-over ticks until the opacity reaches alpha; the milliseconds it took,
    // -1 when not within the limit.
    int msUntilAlpha(int alpha, int limitMs)
    {
        for (int ms = 0; ms <= limitMs; ms += 10) {
            if (window_.Alpha == alpha && modes_.FadeDirection() == 0)
                return ms;
            clock_.Advance(10);
        }
        return -1;
    }

    vcl::FakeClock clock_ {1'000'000};
    FakeModesWindow window_;
    TDisplayModes modes_ {nullptr, window_, false};
};

TEST_F(DisplayModes, TheMiniWindowFadesOutThreeSecondsAfterTheMouseLeftAndBackAtOnceWhenItReturns)
{
    modes_.MiniRect = QRect(860, 510, 200, 70);
    modes_.SetDisplayMode(1);
    window_.CursorInside = false;
    // Nothing happens for the first three seconds.
    clock_.Advance(TDisplayModes::kFadeOutDelayMs - 10);
    EXPECT_EQ(window_.Alpha, 255);
    EXPECT_EQ(modes_.FadeDirection(), 0);
    clock_.Advance(200);
    EXPECT_EQ(modes_.FadeDirection(), 2);
    const int fadeOut = msUntilAlpha(TDisplayModes::kFadedAlpha, 4000);
    EXPECT_GE(fadeOut, TDisplayModes::kFadeOutMs - 250);
    EXPECT_LE(fadeOut, TDisplayModes::kFadeOutMs);
    EXPECT_EQ(modes_.WindowAlpha, TDisplayModes::kFadedAlpha);

    // Out again, and back in halfway through the next fade-out: reversed at once.
    window_.CursorInside = true;
    ASSERT_GE(msUntilAlpha(255, 400), 0);
    window_.CursorInside = false;
    window_.ProgramFocused = true;
    clock_.Advance(TDisplayModes::kFadeOutDelayMs + 1200);
    ASSERT_EQ(modes_.FadeDirection(), 2);
    const int halfway = window_.Alpha;
    EXPECT_LT(halfway, 255);
    EXPECT_GT(halfway, TDisplayModes::kFadedAlpha);
    window_.CursorInside = true;
    clock_.Advance(TDisplayModes::kMouseOverMs);
    EXPECT_EQ(modes_.FadeDirection(), 1);
    EXPECT_GT(window_.Alpha, TDisplayModes::kFadedAlpha);  // turned before the end
    const int fadeIn = msUntilAlpha(255, 1000);
    EXPECT_GE(fadeIn, 0);
    EXPECT_LE(fadeIn, TDisplayModes::kFadeInMs);
}

TEST_F(DisplayModes, AutoFocusTakesTheFocusOnceTheMouseIsInAndOnlyWithTheOption)
{
    modes_.SetDisplayMode(1);
    window_.CursorInside = true;
    clock_.Advance(TDisplayModes::kMouseOverMs);
    EXPECT_EQ(window_.Log.filter(QStringLiteral("focus")).size(), 1);
    window_.ProgramFocused = false;
    modes_.Options.AutoFocus = false;
    clock_.Advance(10 * TDisplayModes::kMouseOverMs);
    EXPECT_EQ(window_.Log.filter(QStringLiteral("focus")).size(), 1);
    // Without "Fade Out" the window stays opaque outside.
    window_.CursorInside = false;
    modes_.Options.FadeOut = false;
    clock_.Advance(10'000);
    EXPECT_EQ(window_.Alpha, 255);
}

TEST_F(DisplayModes, MiniAndMaxiKeepTheirRectanglesAndTheMaximisedState)
{
    modes_.MaxiRect = QRect(100, 100, 680, 630);
    modes_.MiniRect = QRect(860, 510, 200, 70);
    modes_.SetDisplayMode(3);
    EXPECT_EQ(window_.Frame, modes_.MaxiRect);
    window_.Frame = QRect(50, 40, 900, 700);  // the user sized it
    modes_.ToggleMiniMode();
    EXPECT_EQ(modes_.DisplayMode, 1);
    EXPECT_EQ(window_.Frame, QRect(860, 510, 200, 70));
    EXPECT_EQ(window_.ZOrders.back(), TZOrder::Topmost);
    modes_.MoveMiniWindowBy(-30, 12);  // dragged by its top bar
    EXPECT_EQ(window_.Frame, QRect(830, 522, 200, 70));
    modes_.ToggleMiniMode();
    EXPECT_EQ(window_.Frame, QRect(50, 40, 900, 700));
    EXPECT_EQ(window_.ZOrders.back(), TZOrder::NotTopmost);
    EXPECT_TRUE(window_.Log.contains(QStringLiteral("to go on top")));

    // Maximised when left: maximised again, and the normal rectangle kept underneath.
    window_.Maximized = true;
    modes_.ToggleMiniMode();
    EXPECT_FALSE(window_.Maximized);
    EXPECT_EQ(window_.Frame, QRect(830, 522, 200, 70));
    modes_.ToggleMiniMode();
    EXPECT_TRUE(window_.Maximized);
    EXPECT_EQ(modes_.MaxiRect, QRect(50, 40, 900, 700));
    EXPECT_FALSE(modes_.ModeSwitching);
    // The current mode again changes nothing.
    const int placed = int(window_.ZOrders.size());
    modes_.SetDisplayMode(3);
    EXPECT_EQ(int(window_.ZOrders.size()), placed);
}

TEST_F(DisplayModes, TheMiniPlayerStaysMiniAndMaximisingLeavesAMinimisedWindow)
{
    TDisplayModes mini(nullptr, window_, true);
    mini.SetDisplayMode(3);
    EXPECT_EQ(mini.DisplayMode, 1);
    mini.ToggleMiniMode();
    EXPECT_EQ(mini.DisplayMode, 1);
    mini.ToggleMaximized();
    EXPECT_FALSE(window_.Maximized);

    modes_.SetDisplayMode(3);
    modes_.ToggleMaximized();
    EXPECT_TRUE(window_.Maximized);
    modes_.ToggleMaximized();
    EXPECT_FALSE(window_.Maximized);
    window_.Minimized = true;
    modes_.ToggleMaximized();
    EXPECT_FALSE(window_.Maximized);
}

TEST_F(DisplayModes, HidingInTheTray)
{
    struct Case {
        bool tray;
        bool theater;
        bool cdArt;
        bool mini;
        QStringList log;
    };
    const Case cases[] = {
        {false, true, true, true, {"minimize"}},  // no tray to come back from
        {true, true, false, false, {"hide", "minimize", "taskbar off", "snapshot"}},
        {true, true, true, true, {"cd art", "hide", "minimize", "taskbar off", "snapshot", "mini player"}},
        {true, false, true, true, {"hide", "minimize"}},  // the mini player itself
    };
    for (const Case& c : cases) {
        FakeModesWindow window;
        window.Tray = c.tray;
        window.Theater = c.theater;
        TDisplayModes modes(nullptr, window, !c.theater);
        modes.Options.TrayShowCDArt = c.cdArt;
        modes.Options.TrayShowMini = c.mini;
        modes.HideInTray();
        EXPECT_EQ(window.Log, c.log) << c.tray << c.theater;
    }
}

TEST_F(DisplayModes, TheMiniMenusWindowOptionsApplyAtOnce)
{
    modes_.ToggleAlwaysOnTop();
    EXPECT_EQ(window_.ZOrders.back(), TZOrder::NotTopmost);
    modes_.ToggleAlwaysOnTop();
    EXPECT_EQ(window_.ZOrders.back(), TZOrder::Topmost);
    modes_.ToggleHideFromTaskbar();
    EXPECT_EQ(window_.Log.last(), QStringLiteral("taskbar on"));
    modes_.ToggleHideFromTaskbar();
    EXPECT_EQ(window_.Log.last(), QStringLiteral("taskbar off"));
}

// The window hides or the machine sleeps half-way through a fade: the fade ends at its target
// at once, in either direction, and nothing of it runs later.
TEST_F(DisplayModes, AFadeCutShortEndsAtItsTarget)
{
    // No mode switched to: the mouse-over check starts no fade of its own meanwhile.
    struct Case {
        const char* name;
        int from;
        bool fadeIn;
        int target;
    };
    for (const Case& c :
         {Case {"out", 255, false, TDisplayModes::kFadedAlpha}, Case {"in", 128, true, 255}}) {
        modes_.WindowAlpha = window_.Alpha = c.from;
        if (c.fadeIn)
            modes_.FadeWindowIn(TDisplayModes::kFadeOutMs, c.target);
        else
            modes_.FadeWindowOut(TDisplayModes::kFadeOutMs, c.target);
        clock_.Advance(TDisplayModes::kFadeOutMs / 2);
        ASSERT_NE(window_.Alpha, c.target) << c.name;
        ASSERT_NE(modes_.FadeDirection(), 0) << c.name;
        modes_.FinishFade();
        EXPECT_EQ(window_.Alpha, c.target) << c.name;
        EXPECT_EQ(modes_.WindowAlpha, c.target) << c.name;
        EXPECT_EQ(modes_.FadeDirection(), 0) << c.name;
        EXPECT_FALSE(modes_.tmFade->Enabled()) << c.name;
        window_.Alpha = -1;  // any later step would show here
        clock_.Advance(TDisplayModes::kFadeOutMs);
        EXPECT_EQ(window_.Alpha, -1) << c.name;
    }
    modes_.FinishFade();  // no fade running: the opacity stays as it is
    EXPECT_EQ(window_.Alpha, -1);
}

}  // namespace
