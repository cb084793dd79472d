#pragma once

// The theater window's size: real full-screen mode (the window covers the monitor that holds
// its centre, in Qt's full-screen state, and returns to its earlier placement when it leaves),
// the new layout after every size change (a cheap draft while the border is dragged, the
// complete repaint 500 ms after the last change), the limits of the maxi window (at least
// 600 x 550, at most the screen + (50, 100)) and the window's opacity. Window thread only.

#include "foundation/system/settings_store.h"
#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/screen.h"

#include <cstdint>
#include <optional>

namespace vcl {
class TTimer;
}

// Where a framed window goes so that its frame (frameWidth, frameHeight) and caption lie just
// outside the monitor and its client area covers it exactly.
vcl::TRect RealFullscreenRect(const vcl::TRect& monitor, int frameWidth, int frameHeight, int captionHeight);

// The limits of the maxi window on a screen of that size.
struct TWindowLimits {
    QSize MinTrackSize;
    QSize MaxTrackSize;
    QSize MaxSize;  // the maximised size
};
TWindowLimits MaxiWindowLimits(QSize screen);

class TWindowSizingHost {
public:
    virtual ~TWindowSizingHost() = default;
    virtual bool WindowVisible() const = 0;
    virtual bool WindowMaximized() const = 0;
    virtual void ShowNormal() = 0;  // the normal window state
    virtual vcl::TRect FrameBounds() const = 0;  // on the screen
    virtual WindowPlacement CurrentPlacement() const = 0;
    virtual void ApplyPlacement(const WindowPlacement& placement) = 0;
    // The same on the way back from full screen, the window on the screen: a window manager
    // gives the window its normal bounds only once it has let it leave full screen, so a
    // maximised placement is asked for when the window has them.
    virtual void ReturnToPlacement(const WindowPlacement& placement) = 0;
    // Puts the window on top at frameRect and into full-screen state on that monitor.
    virtual void EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect& frameRect) = 0;
    // Leaves the full-screen state and the top of the z-order without moving the window.
    virtual void LeaveFullScreen() = 0;

    virtual int DisplayMode() const = 0;  // 1 mini, 3 maxi
    // The resize steps: quick help and the full-screen picture end, the layout is computed again
    // without animation, the visualisation takes the main picture box, the album search box
    // hides and the screen is repainted, the shown main picture is drawn stretched with the
    // draft filter; every display mode forgets its hot zone.
    virtual void LeaveQuickHelpAndFullScreenPicture() = 0;
    virtual void CalcLayout() = 0;
    virtual void PlaceVisualisation() = 0;
    virtual void HideAlbumSearch() = 0;
    virtual void RedrawScreen(std::uint16_t flags) = 0;
    virtual void DrawShownPictureDraft() = 0;
    virtual void ClearHotZone() = 0;

    // Opacity: the mini window's layered opacity (answers success) and the others' blending.
    virtual bool SetLayeredOpacity(int alpha) = 0;
    virtual void SetWindowOpacity(int alpha) = 0;
};

class TWindowSizing : public vcl::TComponent {
public:
    static constexpr int kResizeDelayMs = 500;

    TWindowSizing(vcl::TComponent* owner, TWindowSizingHost& host);

    // Enters or leaves real full-screen mode, then lays the window out for its client area as a
    // resize does; nothing while the window is hidden.
    void ToggleRealFullscreen();
    // For the closing sequence: in real full screen the stored placement comes back first, so
    // the window bounds saved are the normal ones; RealFullscreen stays as it was for saving.
    void RestorePlacementForClose();

    void FormResize();
    void tmResizeTimer();
    // The limits WM_GETMINMAXINFO answers in the maxi mode; none in the other modes.
    std::optional<TWindowLimits> WindowLimits(QSize screen) const;
    bool SetWindowAlpha(int alpha);

    bool RealFullscreen = false;
    WindowPlacement RestorePlacement {};
    int WindowAlpha = 255;
    vcl::TTimer* tmResize;

private:
    TWindowSizingHost& host_;
};
