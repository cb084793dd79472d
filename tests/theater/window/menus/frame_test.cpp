/*
 * Checks where the caption buttons lie, which zone a cursor position hits, and the two decisions
 * taken from a zone: what a press does and whether a hover switches title menus. kFrame and
 * kTitles feed the geometry tests, and the same zone numbers go into the press and hover tests.
 * Button rectangles can come in window or screen coordinates, while the hit test takes a screen
 * position. A press reports to a recording host, so its expected result is the text of the calls
 * made.
 */
#include "theater/window/menus/frame.h"

#include "theater/window/base/commands.h"

#include <gtest/gtest.h>

#include <QStringList>

// The own frame's geometry and its non-client zones, what a press in each zone does, and the
// title menus' hover switching.

namespace {

const TFrameMetrics kFrame {QRect(300, 200, 1000, 700), 4, 4, 23};
// Files, Options, View and Help as the title-bar menu records them (window coordinates).
const std::array<QRect, 4> kTitles {QRect(32, 4, 60, 18), QRect(92, 4, 60, 18), QRect(152, 4, 60, 18),
                                    QRect(212, 4, 60, 18)};

TEST(WindowFrame, TheCaptionButtonsLieAtTheRightOfTheCaption)
{
    // a = 1000 - 12 = 988, b = 2 + 11 - 5 = 8.
    const TCaptionButtons window = GetCaptionButtonRects(kFrame, false);
    // Close starts at a - 12 = 976 and b - 2 = 6. Maximize and Minimize follow at steps of 20 to
    // the left, and Tray lies 24 left of Minimize, at 912.
    EXPECT_EQ(window.Close, QRect(976, 6, 16, 16));
    EXPECT_EQ(window.Maximize, QRect(956, 6, 16, 16));
    EXPECT_EQ(window.Minimize, QRect(936, 6, 16, 16));
    EXPECT_EQ(window.Tray, QRect(912, 6, 16, 16));
    const TCaptionButtons screen = GetCaptionButtonRects(kFrame, true);
    EXPECT_EQ(screen.Close, window.Close.translated(300, 200));
    EXPECT_EQ(screen.Tray, window.Tray.translated(300, 200));
}

TEST(WindowFrame, TheZoneUnderTheCursor)
{
    struct Case {
        QPoint window;  // the cursor in window coordinates
        int zone;
    };
    // A QRect does not hold the pixel at left plus width: Close covers x 976 to 991, so 992 is
    // outside. The spots at 974 and 930 fall in the gaps between buttons, and 211 and 271 are the
    // last columns of View and Help.
    const Case cases[] = {
        {{976, 6}, NCZone::kClose},     {{991, 21}, NCZone::kClose}, {{992, 21}, NCZone::kNone},
        {{960, 10}, NCZone::kMaximize}, {{974, 10}, NCZone::kNone},  {{940, 10}, NCZone::kMinimize},
        {{912, 6}, NCZone::kTray},      {{930, 6}, NCZone::kNone},   {{32, 4}, NCZone::kFiles},
        {{100, 10}, NCZone::kOptions},  {{211, 21}, NCZone::kView},  {{271, 21}, NCZone::kHelp},
        {{272, 21}, NCZone::kNone},     {{500, 300}, NCZone::kNone},
    };
    // The window's corner is added because the hit test wants screen coordinates: 976, 6 becomes
    // 1276, 206.
    for (const Case& c : cases)
        EXPECT_EQ(GetNCHitZone(c.window + kFrame.Window.topLeft(), kFrame, kTitles), c.zone)
            << c.window.x() << "," << c.window.y();
}

class RecordingFrameHost : public TWindowFrameHost {
public:
    QStringList Log;
    void ExitTheater() override { Log << QStringLiteral("exit"); }
    void ToggleMaximized() override { Log << QStringLiteral("maximize"); }
    void MinimizeApplication() override { Log << QStringLiteral("minimize"); }
    bool PostToTheater(int code) override
    {
        Log << QStringLiteral("post %1").arg(code);
        return true;
    }
    void OpenTitleMenu(int zone) override { Log << QStringLiteral("menu %1").arg(zone); }
};

TEST(WindowFrame, APressInAZoneRunsItsCommandAndTitleMenusNeedTheirOptions)
{
    struct Case {
        int zone;
        bool titleBarMenu;
        bool standardFrame;
        bool handled;
        QString log;
    };
    const Case cases[] = {
        {NCZone::kClose, true, false, true, "exit"},
        {NCZone::kMaximize, true, false, true, "maximize"},
        {NCZone::kMinimize, true, false, true, "minimize"},
        {NCZone::kTray, true, false, true, QStringLiteral("post %1").arg(theater_commands::cmdHideInTray)},
        {NCZone::kView, true, false, true, "menu 128"},
        {NCZone::kFiles, false, false, false, ""},  // the menu is not in the title bar
        {NCZone::kHelp, true, true, false, ""},  // the system draws the frame
        {NCZone::kNone, true, false, false, ""},
    };
    for (const Case& c : cases) {
        // A new host per row keeps the log to that row's calls, and an unhandled press must leave
        // it empty.
        RecordingFrameHost host;
        EXPECT_EQ(NCLButtonDown(c.zone, c.titleBarMenu, c.standardFrame, host), c.handled) << c.zone;
        EXPECT_EQ(host.Log.join(QLatin1Char(' ')), c.log) << c.zone;
    }
}

TEST(WindowFrame, MovingOverAnotherTitleWhileAMenuIsOpenSwitchesToItsMenu)
{
    using namespace NCZone;
    EXPECT_EQ(TitleMenuToSwitchTo(kView, true, kFiles, true, false), kView);
    EXPECT_EQ(TitleMenuToSwitchTo(kFiles, true, kFiles, true, false), kNone);  // already open
    EXPECT_EQ(TitleMenuToSwitchTo(kView, false, kNone, true, false), kNone);  // no menu open
    // From here on each call spoils one condition: the cursor is on a button instead of a title,
    // the fourth argument is off, or the fifth is on. Each alone is enough to give kNone.
    EXPECT_EQ(TitleMenuToSwitchTo(kClose, true, kFiles, true, false), kNone);
    EXPECT_EQ(TitleMenuToSwitchTo(kView, true, kFiles, false, false), kNone);
    EXPECT_EQ(TitleMenuToSwitchTo(kView, true, kFiles, true, true), kNone);
}

}  // namespace
