/*
 * Turns mouse presses, wheel turns, band drags and held keys over the album browser into calls on
 * the host, which does the actual scrolling, selecting and drawing. A band drag keeps its start
 * point and the steps already made between moves. Key repeat runs on a timer that StartAutoScroll
 * arms and that stops itself.
 */
#include "theater/window/input/browser_mouse.h"

#include "drawing/behaviours.h"
#include "drawing/elem.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <algorithm>
#include <cmath>

int TBrowserMouseHost::FirstStepSpeed(const TSpeed& speed, bool arrows)
{
    // Rounds, then clamps: 5 becomes 8 for arrows, and 3 for page keys is 4.5, which the default
    // rounding mode takes to the even 4. std::clamp requires Min not to exceed Max.
    return std::clamp(int(std::nearbyint(speed.Value * (arrows ? 1.6 : 1.5))), speed.Min, speed.Max);
}

TBrowserMouse::TBrowserMouse(vcl::TComponent* owner, TBrowserMouseHost& host)
    : vcl::TComponent(owner), host_(host)
{
    tmImagesAutoScroll
        = NewStoppedTimer(this, kAutoScrollMs, [this](vcl::TComponent*) { tmImagesAutoScrollTimer(); });
    tmDrawRatingsNormal
        = NewStoppedTimer(this, kRatingsNormalMs, [this](vcl::TComponent*) { tmDrawRatingsNormalTimer(); });
}

void TBrowserMouse::AlbumElemMouseDown(TElem* Elem, int X, int Y)
{
    if (!Elem)
        return;
    // Value carries the album pointer as a number, so this handler fits only elements whose Value
    // was set that way.
    auto* album = reinterpret_cast<TAlbum*>(Elem->Value);
    if (host_.StartAlbumDrag(Elem, album, X, Y))
        return;
    if (Elem->Param == kSelectionMarkParam) {
        host_.ToggleBrowserSelection(album);
        host_.RedrawScreen();
        return;
    }
    PreviewAlbum(Elem, album, -1);
}

void TBrowserMouse::PreviewAlbum(TElem*, TAlbum* Album, int SongIndex)
{
    if (host_.Closing())
        return;
    host_.ShowAlbumInArtistPlaylist(Album, SongIndex);
}

void TBrowserMouse::BrowserMouseWheel(TElem*, bool Up, unsigned Shift, const vcl::TPoint&)
{
    if (host_.BrowserRowsShown() < 1)
        return;
    if (host_.RedrawNeeded())
        host_.RedrawScreen();
    int step = Up ? -1 : 1;
    // With 6 covers per row, Ctrl or Shift makes an upward turn -5 instead of -1.
    if (Shift & (vcl::ssCtrl | vcl::ssShift))
        step *= host_.CoversPerRow() - 1;
    host_.ResetLastAnimationEnd();
    host_.ScrollBrowserBy(step);
}

void TBrowserMouse::PreviewBandMouseDown(TDragAndDrop& Drag, const vcl::TPoint& Cursor)
{
    bandDragStart_ = Cursor;
    bandMoves_ = 0;
    Drag.OnDragMove = [this](TDragAndDrop* drag) { bandDragMove(drag->CurrentPoint); };
    // Drop and cancel both remove the callbacks, because OnDragMove holds a pointer to this
    // object.
    const auto end = [](TDragAndDrop* drag) {
        drag->OnDragMove = nullptr;
        drag->OnDrop = nullptr;
        drag->OnDragCancel = nullptr;
    };
    Drag.OnDrop = end;
    Drag.OnDragCancel = end;
}

void TBrowserMouse::bandDragMove(const vcl::TPoint& point)
{
    const double scale = host_.BandScale();
    if (scale <= 0)
        return;
    // Counted from the start of the drag so that part steps are not lost: at 40 pixels per album,
    // 100 pixels give 2, and 130 give 3, which scrolls by 1 more.
    const int moves = int((point.x() - bandDragStart_.x()) / scale);
    if (moves == bandMoves_)
        return;
    host_.ScrollBrowserStepped(moves - bandMoves_, kBandStepMs);
    bandMoves_ = moves;
}

void TBrowserMouse::StartAutoScroll(int amount, int selectionStep, int intervalMs)
{
    tmImagesAutoScroll->Tag = amount;
    SelectionStep = selectionStep;
    firstStep_ = true;
    tmImagesAutoScroll->SetInterval(intervalMs);
    tmImagesAutoScroll->SetEnabled(true);
}

void TBrowserMouse::tmImagesAutoScrollTimer()
{
    // The keys are polled on each tick, so releasing them or leaving the program ends the repeat
    // without a key-up handler.
    const vcl::InputState& input = vcl::Input();
    const bool arrows = input.KeyDown(vcl::VK_LEFT) || input.KeyDown(vcl::VK_RIGHT);
    const bool pages = input.KeyDown(vcl::VK_PRIOR) || input.KeyDown(vcl::VK_NEXT);
    if ((!arrows && !pages) || !input.ApplicationActive()) {
        tmImagesAutoScroll->SetEnabled(false);
        return;
    }
    if (host_.HasSelectedAlbum()) {
        host_.MoveSelectionBy(SelectionStep);
    } else {
        // Arrow keys take precedence when both kinds are held.
        const TBrowserMouseHost::TSpeed bar = arrows ? host_.ArrowKeySpeed() : host_.PageKeySpeed();
        const int speed = firstStep_ ? TBrowserMouseHost::FirstStepSpeed(bar, arrows) : bar.Value;
        host_.ScrollBrowserByKeys(tmImagesAutoScroll->Tag, speed);
    }
    firstStep_ = false;
    LastAutoScrollStep = GetTimeMs64();
}

void TBrowserMouse::tmDrawRatingsNormalTimer()
{
    tmDrawRatingsNormal->SetEnabled(false);
    host_.RedrawSongListsOnly();
}
