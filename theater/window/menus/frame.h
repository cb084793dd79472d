#pragma once

// The maxi window's own frame: where its four caption buttons lie, which non-client zone is
// under the cursor, what a press there does and which title-bar menu opens when the mouse moves
// over another title while a menu is open. Pure geometry and one dispatch; the painting of the
// frame is the window's. Window thread.

#include <QPoint>
#include <QRect>

#include <array>

// The non-client zones (bit values).
namespace NCZone {
inline constexpr int kNone = 0;
inline constexpr int kClose = 1;
inline constexpr int kMaximize = 2;
inline constexpr int kMinimize = 4;
inline constexpr int kTray = 8;
inline constexpr int kFiles = 32;
inline constexpr int kOptions = 64;
inline constexpr int kView = 128;
inline constexpr int kHelp = 256;
}  // namespace NCZone

struct TCaptionButtons {
    QRect Close, Maximize, Minimize, Tray;
};

// The window's frame measures: its rectangle on the screen, the frame's width and height and
// the caption's height.
struct TFrameMetrics {
    QRect Window;
    int FrameX = 4;
    int FrameY = 4;
    int CaptionHeight = 23;
};

// 16 x 16 buttons: close at (a - 12, b - 2) with a = width - 3 frameX and b = frameY div 2 +
// caption div 2 - 5; maximise 20 pixels left of it, minimise 20 left of that, the tray button
// 24 further left. Window coordinates, or screen coordinates with Screen.
TCaptionButtons GetCaptionButtonRects(const TFrameMetrics& Frame, bool Screen);

// The title's left edge in the caption: centred in the window, or, where that would put it
// under the title-bar menu (ending at MenuRight) or the caption buttons (starting at
// ButtonsLeft), centred in the caption between the two, so that nothing is drawn over it.
int GetTitleLeft(int WindowWidth, int TitleWidth, int MenuRight, int ButtonsLeft);

// The zone under the screen point: the buttons (close, maximise, minimise, tray), then the
// title-bar menu's Files, Options, View and Help rectangles (window coordinates); 0 elsewhere.
int GetNCHitZone(QPoint ScreenPoint, const TFrameMetrics& Frame, const std::array<QRect, 4>& TitleMenuRects);

class TWindowFrameHost {
public:
    virtual ~TWindowFrameHost() = default;
    virtual void ExitTheater() = 0;
    virtual void ToggleMaximized() = 0;
    virtual void MinimizeApplication() = 0;
    // "Zorvane-Message" with the code to the theater window.
    virtual bool PostToTheater(int code) = 0;
    // The menu of a title zone, below its title.
    virtual void OpenTitleMenu(int zone) = 0;
};

// WM_NCLBUTTONDOWN by zone; false when the default handling runs (other zones, and the title
// menus while they are not in the title bar or the system draws the frame).
bool NCLButtonDown(int Zone, bool TitleBarMenu, bool StandardFrame, TWindowFrameHost& Host);

// The hover form of OpenTitleMenu: the zone whose menu opens now that the mouse is over Zone,
// or 0: only a title zone, only while a menu of the window is open and not the one open.
int TitleMenuToSwitchTo(int Zone, bool PopupOpen, int OpenZone, bool TitleBarMenu, bool StandardFrame);
