/*
 * Works out the geometry of the window's own caption and turns a mouse press there into a call on
 * the host. The button rectangles feed the hit test, whose zone then goes to the press handler or
 * to the check for switching menus. Nothing is stored between calls.
 */
#include "theater/window/menus/frame.h"

#include "theater/window/base/commands.h"

#include <algorithm>

namespace {

constexpr int kButtonSide = 16;
constexpr int kButtonStep = 20;
constexpr int kTrayStep = 24;

bool isTitleZone(int zone)
{
    return zone == NCZone::kFiles || zone == NCZone::kOptions || zone == NCZone::kView
        || zone == NCZone::kHelp;
}

}  // namespace

TCaptionButtons GetCaptionButtonRects(const TFrameMetrics& frame, bool screen)
{
    // With a 1000 pixel wide window, FrameX 4, FrameY 4 and CaptionHeight 23, a is 988 and b is 2
    // + 11 - 5 = 8. Close then starts at (976, 6), Maximize at x 956, Minimize at 936 and Tray at
    // 912.
    const int a = frame.Window.width() - 3 * frame.FrameX;
    const int b = frame.FrameY / 2 + frame.CaptionHeight / 2 - 5;
    TCaptionButtons buttons;
    buttons.Close = QRect(a - 12, b - 2, kButtonSide, kButtonSide);
    buttons.Maximize = buttons.Close.translated(-kButtonStep, 0);
    buttons.Minimize = buttons.Maximize.translated(-kButtonStep, 0);
    buttons.Tray = buttons.Minimize.translated(-kTrayStep, 0);
    if (screen) {
        const QPoint at = frame.Window.topLeft();
        for (QRect* rect : {&buttons.Close, &buttons.Maximize, &buttons.Minimize, &buttons.Tray})
            rect->translate(at);
    }
    return buttons;
}

int GetTitleLeft(int windowWidth, int titleWidth, int menuRight, int buttonsLeft)
{
    const int centred = (windowWidth - titleWidth) / 2;
    if (centred >= menuRight && centred + titleWidth <= buttonsLeft)
        return centred;
    // Window 800, title 200, menu ending at 350 and buttons from 700: centred gives 300, under the
    // menu, so the title goes to 350 + 75 = 425. A title wider than the gap starts at menuRight.
    return menuRight + std::max(0, (buttonsLeft - menuRight - titleWidth) / 2);
}

int GetNCHitZone(QPoint point, const TFrameMetrics& frame, const std::array<QRect, 4>& titleMenuRects)
{
    const TCaptionButtons buttons = GetCaptionButtonRects(frame, true);
    const std::pair<const QRect*, int> tests[] = {{&buttons.Close, NCZone::kClose},
                                                  {&buttons.Maximize, NCZone::kMaximize},
                                                  {&buttons.Minimize, NCZone::kMinimize},
                                                  {&buttons.Tray, NCZone::kTray}};
    for (const auto& [rect, zone] : tests)
        if (rect->contains(point))
            return zone;
    const QPoint inWindow = point - frame.Window.topLeft();
    // The order must match that of titleMenuRects, since the index found in one picks the zone
    // from the other.
    const int titleZones[] = {NCZone::kFiles, NCZone::kOptions, NCZone::kView, NCZone::kHelp};
    for (std::size_t i = 0; i < titleMenuRects.size(); ++i)
        if (titleMenuRects[i].contains(inWindow))
            return titleZones[i];
    return NCZone::kNone;
}

bool NCLButtonDown(int zone, bool titleBarMenu, bool standardFrame, TWindowFrameHost& host)
{
    switch (zone) {
    case NCZone::kClose:
        host.ExitTheater();
        return true;
    case NCZone::kMaximize:
        host.ToggleMaximized();
        return true;
    case NCZone::kMinimize:
        host.MinimizeApplication();
        return true;
    case NCZone::kTray:
        host.PostToTheater(theater_commands::cmdHideInTray);
        return true;
    default:
        if (isTitleZone(zone) && titleBarMenu && !standardFrame) {
            host.OpenTitleMenu(zone);
            return true;
        }
        return false;
    }
}

int TitleMenuToSwitchTo(int zone, bool popupOpen, int openZone, bool titleBarMenu, bool standardFrame)
{
    // Leaving out the zone already open keeps mouse movement over its own title from opening the
    // same menu again.
    if (!titleBarMenu || standardFrame || !popupOpen || !isTitleZone(zone) || zone == openZone)
        return NCZone::kNone;
    return zone;
}
