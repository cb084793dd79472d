/*
 * Keeps the state of a mouse drag and of an album selection, and reports changes through
 * std::function handlers that may be left empty. Fields are updated before a handler runs, so it
 * can read the new state from the sender it receives.
 */
#include "drawing/behaviours.h"

#include "platform/vcl/input_state.h"

#include <cstdlib>

void TDragAndDrop::BeginTracking(const vcl::TPoint& Point)
{
    RestartFrom(Point);
    if (OnBeginDrag) {
        OnBeginDrag(this);
    }
}

void TDragAndDrop::RestartFrom(const vcl::TPoint& Point)
{
    StartPoint = Point;
    LastPoint = Point;
    Delta = vcl::TPoint(0, 0);
}

void TDragAndDrop::TrackMove(const vcl::TPoint& Point)
{
    // Must come before CurrentPoint is overwritten, or each step would measure zero.
    LastPoint = CurrentPoint;
    CurrentPoint = Point;
    MovedDown = LastPoint.y() < Point.y();
    Delta = Point - StartPoint;
    if (OnDragMove) {
        OnDragMove(this);
    }
}

void TDragAndDrop::Drop(const vcl::TPoint& Point)
{
    CurrentPoint = Point;
    Delta = Point - StartPoint;
    if (OnDrop) {
        OnDrop(this);
    }
    // Cleared only after OnDrop, which therefore still sees IsDragging() as true and TargetRect
    // filled.
    OnDragMove = nullptr;
    TargetRect = vcl::TRect();
}

void TDragAndDrop::CancelDrag(const vcl::TPoint& Point)
{
    CurrentPoint = Point;
    if (OnDragCancel) {
        OnDragCancel(this);
    }
    OnDragMove = nullptr;
    TargetRect = vcl::TRect();
}

// A step of (5, 3) or (3, 5) counts; an exact diagonal such as (4, 4) does not.
bool TDragAndDrop::IsMovingForward() const
{
    const int dx = CurrentPoint.x() - LastPoint.x();
    const int dy = CurrentPoint.y() - LastPoint.y();
    return (dx > 0 && dx > std::abs(dy)) || (dy > 0 && dy > std::abs(dx));
}

bool TDragAndDrop::IsMovingRight() const
{
    const int dx = CurrentPoint.x() - LastPoint.x();
    const int dy = CurrentPoint.y() - LastPoint.y();
    return dx > 0 && dx > std::abs(dy);
}

void TSelection::removeAlbum(const TAlbum* album)
{
    Albums.erase(album);
    if (FocusedAlbum == album) {
        FocusedAlbum = nullptr;
    }
}

void TSelection::changed()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TSelection::ToggleFocus(const TAlbum* Album)
{
    FocusedAlbum = FocusedAlbum == Album ? nullptr : Album;
    changed();
}

void TSelection::Clear()
{
    Albums.clear();
    FocusedAlbum = nullptr;
    changed();
}

void TSelection::ClickAlbum(const TAlbum* Album)
{
    const bool ctrl = vcl::GetKeyState(vcl::VK_CONTROL) < 0;
    const bool shift = vcl::GetKeyState(vcl::VK_SHIFT) < 0;
    // Ctrl wins when both keys are down. With A and B selected, a plain click on A removes only A.
    if (ctrl || !shift) {
        if (Contains(Album)) {
            removeAlbum(Album);
        } else {
            if (!ctrl) {
                Albums.clear();
            }
            // A plain click on no album empties the selection and the focus; with Ctrl it only
            // drops the focus.
            if (Album != nullptr) {
                Albums.insert(Album);
            }
            FocusedAlbum = Album;
        }
    }
    changed();
}
