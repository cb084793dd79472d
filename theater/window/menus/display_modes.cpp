/*
 * Switches the window between the mini mode (1) and the full mode (3), and fades the mini window
 * as the mouse leaves and returns. tmMouseOver polls the cursor, tmFadeout delays the fade-out and
 * tmFade steps the opacity. They share WindowAlpha, the last opacity the host accepted, and
 * fadeDirection_, which is 0 when idle, 1 for a fade in and 2 for a fade out. Hiding in the tray,
 * dragging and the window's topmost and taskbar options are handled here as well.
 */
#include "theater/window/menus/display_modes.h"

#include "foundation/system/system_services.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <cmath>

using TZOrder = TDisplayModesHost::TZOrder;

TDisplayModes::TDisplayModes(vcl::TComponent* owner, TDisplayModesHost& host, bool miniPlayer)
    : vcl::TComponent(owner), host_(host), miniPlayer_(miniPlayer)
{
    tmMouseOver = NewStoppedTimer(this, kMouseOverMs, [this](vcl::TComponent*) { tmMouseOverTimer(); });
    tmFadeout = NewStoppedTimer(this, kFadeOutDelayMs, [this](vcl::TComponent*) { tmFadeoutTimer(); });
    tmFade = NewStoppedTimer(this, kFadeStepMs, [this](vcl::TComponent*) { fadeStep(); });
}

void TDisplayModes::SetDisplayMode(int mode)
{
    // A mini player has no full mode, so every request becomes mode 1.
    if (miniPlayer_)
        mode = 1;
    if (mode != 1 && mode != 3)
        return;
    if (mode == DisplayMode)
        return;
    ModeSwitching = true;
    // The rectangle of the mode left is where the window comes back to.
    if (DisplayMode == 1) {
        MiniRect = host_.FrameRect();
    } else if (DisplayMode == 3) {
        // Read before ShowNormal below changes the answer. A maximized or minimised frame is not
        // stored, so MaxiRect keeps the last normal rectangle.
        MaxiWasMaximized = host_.IsMaximized();
        if (!MaxiWasMaximized && !host_.IsMinimized())
            MaxiRect = host_.FrameRect();
        if (MaxiWasMaximized)
            host_.ShowNormal();
    }
    DisplayMode = mode;
    if (mode == 1) {
        host_.SetFrameless(true);
        host_.PlaceWindow(MiniRect, Options.AlwaysOnTop ? TZOrder::Topmost : TZOrder::Keep);
    } else {
        tmMouseOver->SetEnabled(false);
        tmFadeout->SetEnabled(false);
        applyAlpha(255);
        host_.SetFrameless(false);
        host_.PlaceWindow(MaxiRect, TZOrder::NotTopmost);
        host_.RaiseToGoWindow();
        host_.SetTaskbarButtonVisible(true);
        // Maximized only after MaxiRect has been applied and the frame restored.
        if (MaxiWasMaximized)
            host_.ShowMaximized();
    }
    // Runs in both modes, but its handler does nothing outside mode 1.
    tmMouseOver->SetEnabled(true);
    ModeSwitching = false;
    host_.RedrawAll();
}

void TDisplayModes::ToggleMiniMode()
{
    if (!miniPlayer_)
        SetDisplayMode(DisplayMode == 3 ? 1 : 3);
}

void TDisplayModes::ToggleMaximized()
{
    if (miniPlayer_ || host_.IsMinimized())
        return;
    if (host_.IsMaximized())
        host_.ShowNormal();
    else
        host_.ShowMaximized();
}

void TDisplayModes::tmMouseOverTimer()
{
    if (DisplayMode != 1 || !host_.WindowVisible())
        return;
    if (host_.CursorInClient()) {
        tmFadeout->SetEnabled(false);
        // Without the direction test each tick would restart the fade in and its clock. A fade out
        // under way is reversed from the opacity it has reached.
        if (WindowAlpha != 255 && fadeDirection_ != 1) {
            focusAfterFadeIn_ = true;
            FadeWindowIn(kFadeInMs, 255);
        } else if (WindowAlpha == 255 && Options.AutoFocus && host_.NoWindowOfProgramFocused()) {
            host_.TakeFocus();
        }
        return;
    }
    focusAfterFadeIn_ = false;
    // The delay is armed only once, not again on each tick while the cursor stays away.
    if (WindowAlpha != kFadedAlpha && Options.FadeOut && !tmFadeout->Enabled() && fadeDirection_ != 2)
        tmFadeout->SetEnabled(true);
}

void TDisplayModes::tmFadeoutTimer()
{
    tmFadeout->SetEnabled(false);
    if (Options.FadeOut && WindowAlpha != kFadedAlpha)
        FadeWindowOut(kFadeOutMs, kFadedAlpha);
}

void TDisplayModes::FadeWindowIn(int milliseconds, int target)
{
    fade(1, milliseconds, target);
}

void TDisplayModes::FadeWindowOut(int milliseconds, int target)
{
    fade(2, milliseconds, target);
}

void TDisplayModes::fade(int direction, int milliseconds, int target)
{
    fadeDirection_ = direction;
    fadeStart_ = WindowAlpha;
    fadeTarget_ = target;
    // Keeps the divisor in fadeStep at 1 or more.
    fadeMs_ = std::max(1, milliseconds);
    fadeBegin_ = GetTimeMs64();
    RestartTimer(tmFade);
}

void TDisplayModes::fadeStep()
{
    const std::int64_t elapsed = GetTimeMs64() - fadeBegin_;
    if (elapsed < fadeMs_) {
        // Opacity follows elapsed time, not the number of ticks, so late ticks don't lengthen the
        // fade. From 255 to 55 in 400 ms, the step at 100 ms gives 255 - 50 = 205.
        const int alpha
            = fadeStart_ + int(std::lround(double(fadeTarget_ - fadeStart_) * double(elapsed) / fadeMs_));
        if (host_.SetWindowAlpha(alpha)) {
            WindowAlpha = alpha;
            return;
        }
    }
    // Reached when the time is up or the host refused the opacity; either way the fade ends and
    // the target is tried once.
    tmFade->SetEnabled(false);
    const bool wasFadingIn = fadeDirection_ == 1;
    fadeDirection_ = 0;
    applyAlpha(fadeTarget_);
    if (wasFadingIn && focusAfterFadeIn_) {
        focusAfterFadeIn_ = false;
        // Checked again because the cursor may have left during the fade.
        if (host_.CursorInClient() && Options.AutoFocus && host_.NoWindowOfProgramFocused())
            host_.TakeFocus();
    }
}

// Jumps to the end of a running fade and drops the focus that was to follow it.
void TDisplayModes::FinishFade()
{
    if (fadeDirection_ == 0)
        return;
    tmFade->SetEnabled(false);
    fadeDirection_ = 0;
    focusAfterFadeIn_ = false;
    applyAlpha(fadeTarget_);
}

void TDisplayModes::HoldOpaque()
{
    // The polling stops first so that it can't start another fade. The last step is needed because
    // the finished fade may have been one towards kFadedAlpha.
    tmMouseOver->SetEnabled(false);
    tmFadeout->SetEnabled(false);
    FinishFade();
    applyAlpha(255);
}

void TDisplayModes::ResumeMouseOver()
{
    tmMouseOver->SetEnabled(true);
}

void TDisplayModes::applyAlpha(int alpha)
{
    if (host_.SetWindowAlpha(alpha))
        WindowAlpha = alpha;
}

void TDisplayModes::MoveMiniWindowBy(int dx, int dy)
{
    if (DisplayMode != 1 || (dx == 0 && dy == 0))
        return;
    // Starts from the frame's present position, so MiniRect also catches up with moves made
    // elsewhere.
    MiniRect = host_.FrameRect().translated(dx, dy);
    host_.PlaceWindow(MiniRect, TZOrder::Keep);
}

void TDisplayModes::BeginMiniDrag(const QPoint& screen)
{
    dragLast_ = screen;
}

void TDisplayModes::MiniDragTo(const QPoint& screen)
{
    // Each step moves by the distance since the previous one: from x 100 to 110 and then 115, the
    // window moves 10 and then 5. BeginMiniDrag must set the starting point first.
    const QPoint moved = screen - dragLast_;
    dragLast_ = screen;
    MoveMiniWindowBy(moved.x(), moved.y());
}

void TDisplayModes::HideInTray()
{
    // Taken before the window is hidden and minimised, since the steps after that still depend on
    // it.
    const bool theater = host_.TheaterMode();
    // Without a tray to bring it back from, a hidden theater could only be found by a second
    // start: it is minimised instead.
    if (!host_.TrayAvailable()) {
        host_.MinimizeApplication();
        return;
    }
    if (theater && Options.TrayShowCDArt)
        host_.ShowCDArt();
    host_.HideWindow();
    host_.MinimizeApplication();
    if (theater) {
        host_.SetTaskbarButtonVisible(false);
        host_.RefreshSnapshot();
        if (Options.TrayShowMini)
            host_.ShowMiniPlayer();
    }
}

void TDisplayModes::ToggleAlwaysOnTop()
{
    Options.AlwaysOnTop = !Options.AlwaysOnTop;
    // Switching off needs NotTopmost; Keep would leave the order unchanged.
    host_.SetZOrder(Options.AlwaysOnTop ? TZOrder::Topmost : TZOrder::NotTopmost);
}

void TDisplayModes::ToggleHideFromTaskbar()
{
    Options.HideFromTaskbar = !Options.HideFromTaskbar;
    host_.SetTaskbarButtonVisible(!Options.HideFromTaskbar);
}
