#pragma once

// The theater window's display modes: the maxi mode (3), the whole theater, and the mini mode
// (1), the frameless play-bar strip; the switch between them with each mode's rectangle and
// the maxi window's maximised state; the mini window's fading when the mouse leaves and comes
// back (on the replaceable clock: the fades are timer steps, no nested message loop); moving
// the frameless mini window; hiding the theater in the tray; and the mini menu's window options.
// Window thread only.

#include "platform/vcl/component.h"

#include <QPoint>
#include <QRect>

#include <cstdint>

namespace vcl {
class TTimer;
}

class TDisplayModesHost {
public:
    virtual ~TDisplayModesHost() = default;

    enum class TZOrder { Keep, Topmost, NotTopmost };

    // The window's frame in screen coordinates, and its placement there.
    virtual QRect FrameRect() const = 0;
    virtual void PlaceWindow(const QRect& frame, TZOrder order) = 0;
    // The z-order alone, without moving or sizing the window.
    virtual void SetZOrder(TZOrder order) = 0;
    // Mini mode: no frame; maxi mode: the sizeable frame.
    virtual void SetFrameless(bool frameless) = 0;
    virtual bool IsMaximized() const = 0;
    virtual bool IsMinimized() const = 0;
    virtual void ShowMaximized() = 0;
    virtual void ShowNormal() = 0;
    virtual void SetTaskbarButtonVisible(bool visible) = 0;
    // An open to-go window goes on top again.
    virtual void RaiseToGoWindow() = 0;
    virtual void RedrawAll() = 0;

    // The mouse-over check.
    virtual bool WindowVisible() const = 0;
    virtual bool CursorInClient() const = 0;
    // No window of this program has the keyboard focus; the window takes it.
    virtual bool NoWindowOfProgramFocused() const = 0;
    virtual void TakeFocus() = 0;
    // The window's opacity (0..255); false when the window refuses it.
    virtual bool SetWindowAlpha(int alpha) = 0;

    // Hiding in the tray.
    virtual bool TheaterMode() const = 0;
    // A tray window runs and the desktop shows tray icons.
    virtual bool TrayAvailable() const = 0;
    virtual void ShowCDArt() = 0;
    virtual void HideWindow() = 0;
    virtual void MinimizeApplication() = 0;
    virtual void RefreshSnapshot() = 0;
    virtual void ShowMiniPlayer() = 0;
};

// The mini menu's options ("MiniPlayer" and "DisplayModes" settings).
struct TDisplayModeOptions {
    bool AlwaysOnTop = true;
    bool AutoFocus = true;
    bool FadeOut = true;
    bool HideFromTaskbar = true;
    bool TrayShowMini = false;  // "Mini Player when in Tray"
    bool TrayShowCDArt = false;  // "CD-Art when in Tray"
};

class TDisplayModes : public vcl::TComponent {
public:
    static constexpr int kMouseOverMs = 100;
    static constexpr int kFadeOutDelayMs = 3000;
    static constexpr int kFadeOutMs = 2500;
    static constexpr int kFadeInMs = 300;
    static constexpr int kFadedAlpha = 128;
    static constexpr int kFadeStepMs = 20;

    // MiniPlayer: the window is the mini player, always in mini mode.
    TDisplayModes(vcl::TComponent* owner, TDisplayModesHost& host, bool miniPlayer);

    TDisplayModeOptions Options;
    int DisplayMode = 0;  // 0 before the first switch
    QRect MiniRect;
    QRect MaxiRect;
    bool MaxiWasMaximized = false;
    int WindowAlpha = 255;
    // Set during a switch; the full redraw does nothing meanwhile.
    bool ModeSwitching = false;

    // Switches to mode 1 or 3 (the mini player always to 1); nothing for the current mode. The
    // rectangle of the mode left is kept.
    void SetDisplayMode(int mode);
    void ToggleMiniMode();
    // Normal becomes maximised, maximised normal; a minimised window stays.
    void ToggleMaximized();

    // The 100 ms mouse-over check (mini mode only).
    void tmMouseOverTimer();
    void tmFadeoutTimer();
    // Fades the window's opacity to the target over the duration; a fade in the other direction
    // stops the running one.
    void FadeWindowIn(int milliseconds, int target);
    void FadeWindowOut(int milliseconds, int target);
    // The window hides or the machine goes to sleep: a running fade ends at its target at once
    // (a fade held half-way would leave the window dimmed and the fade marked running).
    void FinishFade();
    // 0 idle, 1 fading in, 2 fading out.
    int FadeDirection() const { return fadeDirection_; }
    // A dialog opens over the mini window: the mouse-over check and a coming fade-out stop and
    // the window shows fully opaque (a running fade ends) until ResumeMouseOver.
    void HoldOpaque();
    void ResumeMouseOver();

    // The mini window's top bar dragged by (dx, dy) since the last call.
    void MoveMiniWindowBy(int dx, int dy);
    // A drag on the top bar pressed at the screen point, and its cursor now: the window follows
    // the cursor's movement since the last call. Screen points, because the window's own
    // coordinates move with it.
    void BeginMiniDrag(const QPoint& screen);
    void MiniDragTo(const QPoint& screen);
    // mnHideInTrayClick (F12, command 11, the title-bar tray button).
    void HideInTray();
    // The mini menu's "Always On Top" and "Hide from Taskbar".
    void ToggleAlwaysOnTop();
    void ToggleHideFromTaskbar();

    vcl::TTimer* tmMouseOver;
    vcl::TTimer* tmFadeout;
    vcl::TTimer* tmFade;

private:
    void fade(int direction, int milliseconds, int target);
    void fadeStep();
    void applyAlpha(int alpha);

    TDisplayModesHost& host_;
    const bool miniPlayer_;
    int fadeDirection_ = 0;
    QPoint dragLast_;  // the drag's last screen point
    int fadeStart_ = 255;
    int fadeTarget_ = 255;
    int fadeMs_ = 0;
    std::int64_t fadeBegin_ = 0;
    bool focusAfterFadeIn_ = false;
};
