#pragma once

// The song notification's animation, step by step, without a window: where the window goes,
// which opacity it gets and when it hides, from the notification's fields and the screen. The
// tray form runs one step per tick of its 50 ms timer and applies what the step asks for.
//
// Two families: the slide (mode "Move In", and "Fade && Move In" always) enters from the work
// area's right edge in 10-pixel steps, holds, and leaves to the right; the fade (mode "Fade In",
// and any forced notification) appears in the work area's bottom right corner, or centred on
// the screen when forced, grows opaque in steps of 10 (20 when forced), holds and fades out.
// "Off" animates nothing. Rectangles are the class library's: Right and Bottom lie just past
// the last pixel.

#include "platform/vcl/graphics.h"

namespace tray {

// NotifyMode values.
inline constexpr int kNotifyOff = 0;
inline constexpr int kNotifyFadeIn = 1;
inline constexpr int kNotifyMoveIn = 2;
inline constexpr int kNotifyFadeMoveIn = 3;

// The window's own background is see-through with "Transparent Background" (colour key).
inline constexpr int kTransparentRed = 23, kTransparentGreen = 54, kTransparentBlue = 82;

struct TNotificationScreen {
    int Width = 0;  // the whole screen
    int Height = 0;
    vcl::TRect WorkArea;
    bool HasWorkArea = true;  // false when the system could not say: the screen is used
};

// The fields of the tray form that the animation reads and changes.
struct TNotificationState {
    int NotifyMode = kNotifyMoveIn;
    bool Forced = false;
    bool KeepShown = false;
    int Alpha = 255;
    int Tag = 0;  // 0 idle, 1 about to start, 2 and up running (counts the hold)
    bool TimerRunning = false;
    // The window: frame position and size, and whether it is shown.
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Shown = false;
};

// What one step did that the window must follow.
struct TNotificationEffects {
    bool Placed = false;  // design size restored, shown on top without being activated
    bool Moved = false;  // Left/Top changed
    int Opacity = -1;  // opacity applied this step (0..255), -1 none
    bool WithKey = false;  // the opacity goes with the colour key (fade family)
    bool Hidden = false;
};

// 4000 ms at the timer's interval: 80 steps at 50 ms.
int HoldSteps(int intervalMs);

// One tick of the timer. DesignWidth/DesignHeight are the window's size at creation.
TNotificationEffects NotificationStep(TNotificationState& State, const TNotificationScreen& Screen,
                                      int DesignWidth, int DesignHeight, int IntervalMs);

// Ends a notification at once: idle, timer stopped, the window moved to the screen's width - 299
// and hidden, no longer forced.
TNotificationEffects HideNotification(TNotificationState& State, const TNotificationScreen& Screen);

}  // namespace tray
