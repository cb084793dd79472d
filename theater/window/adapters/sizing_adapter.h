#pragma once

// TSizingAdapter: the theater window's side of its size (TWindowSizing): its placement as the
// system keeps one, real full screen as Qt's full-screen state on the chosen monitor, the steps
// of a resize and the window's opacity. It answers from the references below: the window's own
// side (the form, the own frame, the quick help, the frame's hot zone), the album search box
// (which loses the keys on a resize), the views' seam (display mode, layout, repaint, off-screen
// bitmap), the main picture's host (its rectangle put on the screen) and the main picture's
// box and painter. Those are all it may touch. Window thread only.

#include "theater/window/base/part.h"
#include "theater/window/input/sizing.h"

#include <QObject>
#include <QPointer>

class TMainPictureBox;
class TMainPictureBoxHost;
class TMainPicturePainter;
class TTheaterViewServices;
class TTheaterWindow;
class TFiltersAdapter;

class TSizingAdapter final : public TWindowSizingHost {
public:
    TSizingAdapter(TTheaterWindow& window, TWindowPart<TFiltersAdapter> searchBox,
                   TTheaterViewServices& views, TMainPictureBoxHost& pictureHost,
                   TWindowPart<TMainPictureBox> mainBox, TWindowPart<TMainPicturePainter> mainPainter);

    bool WindowVisible() const override;
    bool WindowMaximized() const override;
    void ShowNormal() override;
    vcl::TRect FrameBounds() const override;
    WindowPlacement CurrentPlacement() const override;
    void ApplyPlacement(const WindowPlacement& placement) override;
    void ReturnToPlacement(const WindowPlacement& placement) override;
    void EnterFullScreen(const vcl::TMonitor& monitor, const vcl::TRect& frameRect) override;
    void LeaveFullScreen() override;
    int DisplayMode() const override;
    void LeaveQuickHelpAndFullScreenPicture() override;
    void CalcLayout() override;
    void PlaceVisualisation() override {}  // no visualisation here
    void HideAlbumSearch() override;
    void RedrawScreen(std::uint16_t flags) override;
    void DrawShownPictureDraft() override;
    void ClearHotZone() override;
    bool SetLayeredOpacity(int alpha) override;
    void SetWindowOpacity(int alpha) override;

private:
    // Sets the normal state and bounds; whether the window's size changed.
    bool applyNormalBounds(const WindowPlacement& placement);

    TTheaterWindow& window_;
    TWindowPart<TFiltersAdapter> searchBox_;
    TTheaterViewServices& views_;
    TMainPictureBoxHost& pictureHost_;
    TWindowPart<TMainPictureBox> mainBox_;
    TWindowPart<TMainPicturePainter> mainPainter_;
    // The maximise waiting for the window manager to give the window its normal bounds.
    QPointer<QObject> pendingMaximise_;
};
