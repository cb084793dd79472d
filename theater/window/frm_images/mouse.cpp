// The theater window's mouse and size: its mouse parts and the size part made and wired to the
// surface's events, the window limits of the display mode, and the seams the views reach them
// by (the hover highlight, the album elements' press, the wheel over the browser, the open
// menu).

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "theater/window/adapters/mouse_adapter.h"
#include "theater/window/adapters/sizing_adapter.h"
#include "theater/window/frm_images/input.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/input/sizing.h"

#include <QScreen>
#include <QWidget>

void TFrmImages::createMouseAndSizing()
{
    parts_.popup_ = std::make_unique<TWindowPopup>(*parts_.mouseAdapter_);
    parts_.hover_ = std::make_unique<THoverHighlight>(*gElemManager, *parts_.popup_, *parts_.mouseAdapter_);
    parts_.mouse_ = std::make_unique<TTheaterMouse>(*gElemManager, *parts_.popup_, *parts_.hover_,
                                                    *parts_.mouseAdapter_);
    parts_.browserMouse_ = std::make_unique<TBrowserMouse>(nullptr, *parts_.mouseAdapter_);
    parts_.windowSizing_ = std::make_unique<TWindowSizing>(nullptr, *parts_.sizingAdapter_);
    new TWindowInput(*vcl::TForm::Surface(), *parts_.mouse_);  // owned by the surface
    createHoverPreview();
}

// The maxi window keeps to its limits on the screen it is on; the mini player has none.
void TFrmImages::applyWindowLimits()
{
    QWidget* window = Widget();
    const QScreen* screen = window->screen();
    const std::optional<TWindowLimits> limits = parts_.windowSizing_
        ? parts_.windowSizing_->WindowLimits(screen ? screen->size() : QSize(1920, 1080))
        : std::nullopt;
    if (!limits) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        return;
    }
    window->setMinimumSize(limits->MinTrackSize);
    window->setMaximumSize(limits->MaxTrackSize);
}

// A window manager that ignores the size hints (or none at all) may still size the window
// past its limits: it goes back within them.
void TFrmImages::keepWindowLimits()
{
    QWidget* window = Widget();
    if (window->isFullScreen() || window->isMaximized() || window->isMinimized())
        return;
    const QSize size = window->size();
    const QSize kept = size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
    if (kept != size)
        window->resize(kept);
}

void TFrmImages::EraseHoverHighlight(bool ToScreen, bool Forget)
{
    if (parts_.hover_)
        parts_.hover_->EraseHoverHighlight(ToScreen, Forget);
}

void TFrmImages::UpdateHoverHighlight()
{
    if (parts_.hover_)
        parts_.hover_->UpdateHoverHighlight(false, false, true);
}

// The stars went back to their stored rating on the window; the lists follow a moment later.
void TFrmImages::SongRatingLeft()
{
    if (parts_.browserMouse_)
        parts_.browserMouse_->tmDrawRatingsNormal->SetEnabled(true);
}

void TFrmImages::AlbumElemMouseDown(TElem* Elem, int X, int Y)
{
    parts_.browserMouse_->AlbumElemMouseDown(Elem, X, Y);
}

void TFrmImages::PreviewAlbum(TElem* Elem, TAlbum* Album, int SongIndex)
{
    parts_.browserMouse_->PreviewAlbum(Elem, Album, SongIndex);
}

bool TFrmImages::IsPopupMenuOpen()
{
    return parts_.popup_ && parts_.popup_->PopupOpen;
}

TElemWheelEvent TFrmImages::GetBrowserWheelHandler()
{
    return TElemWheelEvent::Of<&TBrowserMouse::BrowserMouseWheel>(parts_.browserMouse_.get());
}
