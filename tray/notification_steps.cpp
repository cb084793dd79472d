/*
 * Computes the song notification's animation as plain arithmetic on a state record, and reports in
 * an effects record what the window has to follow. NotificationStep chooses the slide or the fade
 * on each tick; both keep their phase in Tag, where 1 places the window and higher values count
 * the hold. Nothing here sets Tag to 1, so a caller starts a notification that way. Both families
 * end in HideNotification, which resets Tag to 0.
 */
#include "tray/notification_steps.h"

#include <algorithm>

namespace tray {

int HoldSteps(int intervalMs)
{
    // Integer division drops the remainder: 30 ms gives 133 steps. An interval of zero or less
    // gives 0, which avoids dividing by zero and leaves out the hold.
    return intervalMs > 0 ? 4000 / intervalMs : 0;
}

namespace {

void place(TNotificationState& s, TNotificationEffects& e, int left, int top, int width, int height)
{
    s.Width = width;
    s.Height = height;
    s.Left = left;
    s.Top = top;
    s.Shown = true;
    e.Placed = true;
    e.Moved = true;
}

void apply(TNotificationEffects& e, int alpha, bool withKey)
{
    e.Opacity = alpha;
    e.WithKey = withKey;
}

TNotificationEffects slideStep(TNotificationState& s, const TNotificationScreen& screen, int designW,
                               int designH, int hold)
{
    TNotificationEffects e;
    const bool fading = s.NotifyMode == kNotifyFadeMoveIn;
    if (s.Tag == 1) {
        // The window is laid to the right of the work area's last column, one pixel showing.
        const vcl::TRect area
            = screen.HasWorkArea ? screen.WorkArea : vcl::Rect(0, 0, screen.Width, screen.Height);
        place(s, e, area.Right - 1, area.Bottom - designH, designW, designH);
        s.Tag = 2;
        if (fading) {
            s.Alpha = 10;
            apply(e, 10, false);
        } else {
            apply(e, 240, false);
        }
    } else if (s.Left + s.Width > screen.Width && s.Tag < 5) {
        // With a 300-pixel window on a 1920-pixel screen, Left runs from 1919 to 1620 in 30 ticks,
        // and max() cuts the last step to 9 pixels. The Tag limit of the branch matters on the way
        // out: the window then crosses the edge again, and without the limit it would be pulled
        // back in.
        s.Left = std::max(screen.Width - s.Width, s.Left - 10);
        e.Moved = true;
        if (fading) {
            s.Alpha = std::min(250, s.Alpha + 10);
            apply(e, s.Alpha, false);
        }
    } else if (s.Tag - 2 < hold) {
        // At 50 ms the hold is 80 steps, so Tag climbs from 2 to 82 before the window starts to
        // leave.
        ++s.Tag;
        if (fading)
            apply(e, 250, false);
    } else if (s.Left < screen.Width) {
        s.Left += 10;
        e.Moved = true;
        if (fading) {
            s.Alpha = std::max(0, s.Alpha - 10);
            apply(e, s.Alpha, false);
        }
    } else {
        return HideNotification(s, screen);
    }
    return e;
}

TNotificationEffects fadeStep(TNotificationState& s, const TNotificationScreen& screen, int designW,
                              int designH, int hold)
{
    TNotificationEffects e;
    const int step = s.Forced ? 20 : 10;
    if (s.Tag == 1) {
        int x, y;
        if (s.Forced) {
            x = screen.Width / 2 - designW / 2;
            y = screen.Height / 2 - designH / 2;
        } else if (screen.HasWorkArea) {
            x = screen.WorkArea.Right - designW;
            y = screen.WorkArea.Bottom - designH;
        } else {
            x = screen.Width - designW - 1;
            y = screen.Height - designH;
        }
        s.Alpha = 0;
        place(s, e, x, y, designW, designH);
        s.Tag = 2;
        s.Alpha = 10;
        apply(e, 10, true);
    } else if (s.Alpha > 249 || s.Tag > 4) {
        // Full opacity opens this branch after the fade-in. Once the hold has pushed Tag past 4,
        // Tag keeps it open while Alpha falls; otherwise the next tick would fade in again.
        if (s.Tag - 2 < hold) {
            ++s.Tag;
        } else if (s.Alpha < 11) {
            return HideNotification(s, screen);
        } else {
            // From 250 the fade-out reaches 10 after 24 ticks, or 12 when forced, and the tick
            // after that hides the window.
            s.Alpha = std::max(0, s.Alpha - step);
            apply(e, s.Alpha, true);
        }
    } else {
        s.Alpha = std::min(250, s.Alpha + step);
        apply(e, s.Alpha, true);
        // Above 220 the opacity jumps to 250: unforced it goes 10, 20 and so on to 220, and the
        // step to 230 becomes 250.
        if (s.Alpha > 220) {
            // A notification to be kept stops its timer at full opacity, so the hold and the
            // fade-out do not begin by themselves.
            if (s.KeepShown)
                s.TimerRunning = false;
            s.Alpha = 250;
            apply(e, 250, true);
        }
    }
    return e;
}

}  // namespace

TNotificationEffects NotificationStep(TNotificationState& State, const TNotificationScreen& Screen,
                                      int DesignWidth, int DesignHeight, int IntervalMs)
{
    const int hold = HoldSteps(IntervalMs);
    if ((!State.Forced && State.NotifyMode == kNotifyMoveIn) || State.NotifyMode == kNotifyFadeMoveIn)
        return slideStep(State, Screen, DesignWidth, DesignHeight, hold);
    // Forced is tested beside the mode, so a forced notification shows even when the mode is
    // kNotifyOff.
    if (State.Forced || State.NotifyMode == kNotifyFadeIn)
        return fadeStep(State, Screen, DesignWidth, DesignHeight, hold);
    return {};
}

TNotificationEffects HideNotification(TNotificationState& State, const TNotificationScreen& Screen)
{
    TNotificationEffects e;
    State.Tag = 0;
    State.TimerRunning = false;
    State.Left = Screen.Width - 299;
    State.Shown = false;
    State.Forced = false;
    e.Moved = true;
    e.Hidden = true;
    return e;
}

}  // namespace tray
