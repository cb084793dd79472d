/*
 * Drives TWindowSizing through a fake host and compares what it asks of the window with fixed
 * expectations. The host writes its actions as words into one Log, so the order of steps can be
 * checked as a list, while redraw flags go into Redraws and are counted. Toggling full screen
 * stores a window placement and later hands it back; resizing starts a delayed repaint that
 * appears only when a test advances the fake clock. The fixture is built anew for each test, so
 * changed host settings do not carry over.
 */
#include "theater/window/input/sizing.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <cstring>

// Real full screen, the resize repaint and the window limits on a recording host, fake
// monitors and the fake clock.

namespace {

// The getters answer from public fields that a test sets beforehand. PlaceVisualisation and
// HideAlbumSearch leave no log entry, so the exact list comparisons below say nothing about
// whether they were called.
class TRecordingSizingHost : public TWindowSizingHost {
public:
    bool Visible = true, Maximized = false;
    int Mode = 3;
    vcl::TRect Frame = vcl::Bounds(100, 100, 1200, 800);
    WindowPlacement Placement {};
    vcl::TMonitor FullScreenMonitor;
    vcl::TRect FullScreenFrame;
    bool FullScreen = false;
    bool LayeredOk = true;
    QStringList Log;
    std::vector<std::uint16_t> Redraws;

    bool WindowVisible() const override { return Visible; }
    bool WindowMaximized() const override { return Maximized; }
    void ShowNormal() override
    {
        Maximized = false;
        Log << QStringLiteral("ShowNormal");
    }
    vcl::TRect FrameBounds() const override { return Frame; }
    WindowPlacement CurrentPlacement() const override { return Placement; }
    void ApplyPlacement(const WindowPlacement& placement) override
    {
        Placement = placement;
        // The maximised state comes from the flags alone; showCmd is not looked at, so a test that
        // expects a maximised window back must set WPF_RESTORETOMAXIMIZED.
        Maximized = placement.flags & WPF_RESTORETOMAXIMIZED;
        Log << QStringLiteral("ApplyPlacement");
    }
    void ReturnToPlacement(const WindowPlacement& placement) override
    {
        ApplyPlacement(placement);
        // ApplyPlacement has just added its own name, so that entry is overwritten: a return
        // leaves one entry and stays distinct from a plain ApplyPlacement.
        Log.last() = QStringLiteral("ReturnToPlacement");
    }
    void EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect& frameRect) override
    {
        FullScreen = true;
        FullScreenMonitor = monitor;
        FullScreenFrame = frameRect;
        Log << QStringLiteral("EnterFullScreen");
    }
    void LeaveFullScreen() override
    {
        FullScreen = false;
        Log << QStringLiteral("LeaveFullScreen");
    }
    int DisplayMode() const override { return Mode; }
    void LeaveQuickHelpAndFullScreenPicture() override { Log << QStringLiteral("LeaveQuickHelp"); }
    void CalcLayout() override { Log << QStringLiteral("CalcLayout"); }
    void PlaceVisualisation() override {}
    void HideAlbumSearch() override {}
    void RedrawScreen(std::uint16_t flags) override { Redraws.push_back(flags); }
    void DrawShownPictureDraft() override { Log << QStringLiteral("Draft"); }
    void ClearHotZone() override { Log << QStringLiteral("ClearHotZone"); }
    bool SetLayeredOpacity(int alpha) override
    {
        Log << QStringLiteral("Layered %1").arg(alpha);
        return LayeredOk;
    }
    void SetWindowOpacity(int alpha) override { Log << QStringLiteral("Opacity %1").arg(alpha); }
};

TEST(RealFullscreen, FrameAndCaptionLieJustOutsideTheMonitor)
{
    // With a frame of 4 and a caption of 19, the first monitor gives left 0 - 4 = -4, top 0 - 4 -
    // 19 = -23, width 1920 + 2 * 4 = 1928 and height 1080 + 2 * 4 + 19 = 1107. The third monitor
    // checks that the offsets start from its own origin, here a negative left and a top of 200.
    const struct {
        vcl::TRect monitor;
        vcl::TRect expected;
    } cases[] = {
        {vcl::Bounds(0, 0, 1920, 1080), vcl::Bounds(-4, -23, 1928, 1107)},
        {vcl::Bounds(1920, 0, 1920, 1080), vcl::Bounds(1916, -23, 1928, 1107)},
        {vcl::Bounds(-1280, 200, 1280, 1024), vcl::Bounds(-1284, 177, 1288, 1051)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealFullscreenRect(c.monitor, 4, 4, 19), c.expected) << c.monitor.Left;
}

class WindowSizing : public ::testing::Test {
protected:
    vcl::FakeClock clock;
    vcl::FakeScreens screens {{vcl::Bounds(0, 0, 1920, 1080), vcl::Bounds(1920, 0, 1920, 1080)}};
    TRecordingSizingHost host;
    TWindowSizing sizing {nullptr, host};
};

TEST_F(WindowSizing, FullScreenTakesTheMonitorOfTheWindowsCentreWithTheSystemsFrameSizes)
{
    // The two monitors meet at x = 1920. The second and third frames both cross that border, so
    // the centre alone has to decide: 1000 + 1200 / 2 = 1600 stays on the left monitor although
    // the right edge lies at 2200.
    const struct {
        vcl::TRect frame;
        vcl::TRect expected;
    } cases[] = {
        {vcl::Bounds(100, 100, 1200, 800), vcl::Bounds(-4, -23, 1928, 1107)},
        {vcl::Bounds(1500, 100, 1200, 800), vcl::Bounds(1916, -23, 1928, 1107)},  // centre at 2100
        {vcl::Bounds(1000, 100, 1200, 800), vcl::Bounds(-4, -23, 1928, 1107)},  // centre at 1600
    };
    for (const auto& c : cases) {
        host.Frame = c.frame;
        sizing.ToggleRealFullscreen();
        EXPECT_TRUE(sizing.RealFullscreen);
        EXPECT_EQ(host.FullScreenFrame, c.expected) << c.frame.Left;
        // The frame starts 4 pixels left of its monitor, so adding 4 gives the monitor's own edge:
        // 1916 + 4 = 1920.
        EXPECT_EQ(host.FullScreenMonitor.BoundsRect.Left, c.expected.Left + 4);
        sizing.ToggleRealFullscreen();
        EXPECT_FALSE(host.FullScreen);
    }
}

TEST_F(WindowSizing, LeavingRestoresTheStoredPlacementOfAMaximisedWindow)
{
    host.Maximized = true;
    host.Placement.length = 44;
    host.Placement.flags = WPF_RESTORETOMAXIMIZED;
    host.Placement.showCmd = 3;
    host.Placement.normalLeft = 120;
    host.Placement.normalRight = 1320;
    const WindowPlacement before = host.Placement;
    // Each change ends with the resize steps: the client area changed with the frame, whatever
    // the outer size did.
    const QStringList resizeSteps {QStringLiteral("LeaveQuickHelp"), QStringLiteral("CalcLayout"),
                                   QStringLiteral("Draft"), QStringLiteral("ClearHotZone")};
    sizing.ToggleRealFullscreen();
    EXPECT_EQ(host.Log,
              QStringList({QStringLiteral("ShowNormal"), QStringLiteral("EnterFullScreen")}) + resizeSteps)
        << "a maximised window becomes normal first";
    // With the host's placement emptied, the comparison with the earlier copy can only succeed if
    // the placement stored on entering is the one handed back.
    host.Placement = WindowPlacement {};  // what the full-screen window reports now
    host.Log.clear();
    sizing.ToggleRealFullscreen();
    EXPECT_EQ(host.Log,
              QStringList({QStringLiteral("LeaveFullScreen"), QStringLiteral("ReturnToPlacement")})
                  + resizeSteps);
    EXPECT_EQ(std::memcmp(&host.Placement, &before, sizeof before), 0);
    EXPECT_TRUE(host.Maximized) << "back to the maximised state with its normal bounds";

    host.Log.clear();
    sizing.ToggleRealFullscreen();
    sizing.RestorePlacementForClose();
    EXPECT_TRUE(sizing.RealFullscreen) << "the state is still saved as it was";
    EXPECT_EQ(host.Log.last(), QStringLiteral("ApplyPlacement"));
    EXPECT_EQ(std::memcmp(&host.Placement, &before, sizeof before), 0)
        << "the bounds saved are the normal ones";
}

TEST_F(WindowSizing, AHiddenWindowDoesNotChange)
{
    host.Visible = false;
    sizing.ToggleRealFullscreen();
    EXPECT_FALSE(sizing.RealFullscreen);
    EXPECT_TRUE(host.Log.isEmpty());
}

TEST_F(WindowSizing, DraggingTheBorderGivesOneCompleteRepaint500MsAfterTheLastChange)
{
    // Each change restarts the 500 ms wait, so steps of 100 ms never let it run out. The loop
    // already spends 100 ms after the last change; 399 more makes 499, and the final 1 reaches
    // 500.
    for (int step = 0; step < 20; ++step) {
        sizing.FormResize();
        clock.Advance(100);
    }
    EXPECT_EQ(host.Log.count(QStringLiteral("Draft")), 20) << "every change draws the cheap copy";
    EXPECT_EQ(std::count(host.Redraws.begin(), host.Redraws.end(), 0x2040), 0);
    clock.Advance(399);
    EXPECT_EQ(std::count(host.Redraws.begin(), host.Redraws.end(), 0x2040), 0);
    clock.Advance(1);
    EXPECT_EQ(std::count(host.Redraws.begin(), host.Redraws.end(), 0x2040), 1);
    clock.Advance(5000);
    EXPECT_EQ(std::count(host.Redraws.begin(), host.Redraws.end(), 0x2040), 1) << "once";

    host.Mode = 1;
    host.Log.clear();
    sizing.FormResize();
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("ClearHotZone")})
        << "the mini window only forgets its hot zone";
}

TEST_F(WindowSizing, TheMaxiWindowIsLimitedToAtLeast600By550AndTheScreenPlus50By100)
{
    // The maximum grows from the screen size passed in: 1920 + 50 = 1970 and 1080 + 100 = 1180. In
    // mode 1 the result is empty, so a caller has to test it before reading a size.
    const auto limits = sizing.WindowLimits(QSize(1920, 1080));
    ASSERT_TRUE(limits.has_value());
    EXPECT_EQ(limits->MinTrackSize, QSize(600, 550));
    EXPECT_EQ(limits->MaxTrackSize, QSize(1970, 1180));
    EXPECT_EQ(limits->MaxSize, QSize(1970, 1180));
    host.Mode = 1;
    EXPECT_FALSE(sizing.WindowLimits(QSize(1920, 1080)).has_value());
}

TEST_F(WindowSizing, OpacityChangesOnlyForANewValue)
{
    // The stored alpha starts at 255, so asking for 255 succeeds without a host call. A value of
    // 300 is clamped only on its way to the host; WindowAlpha itself keeps 300.
    EXPECT_TRUE(sizing.SetWindowAlpha(255));
    EXPECT_TRUE(host.Log.isEmpty()) << "the current value does nothing";
    EXPECT_TRUE(sizing.SetWindowAlpha(300));
    EXPECT_EQ(host.Log.last(), QStringLiteral("Opacity 255")) << "clamped";
    // Mode 1 goes through SetLayeredOpacity, which can fail, while mode 3 used SetWindowOpacity,
    // which returns nothing. The new value is stored only on success, so the same 100 can be tried
    // again.
    host.Mode = 1;
    host.LayeredOk = false;
    EXPECT_FALSE(sizing.SetWindowAlpha(100));
    EXPECT_EQ(sizing.WindowAlpha, 300) << "a failure keeps the value";
    host.LayeredOk = true;
    EXPECT_TRUE(sizing.SetWindowAlpha(100));
    EXPECT_EQ(sizing.WindowAlpha, 100);
}

}  // namespace
