#pragma once

#include "platform/vcl/graphics.h"

#include <functional>
#include <unordered_set>

class TAlbum;

// Two small mouse behaviours of the owner-drawn theater window. Window thread only.
class TBehaviour {};

// One mouse drag inside the window: where it started, where it is, how far it moved, and the
// handlers of the view that drags. A drag is in progress exactly while OnDragMove is set.
class TDragAndDrop : public TBehaviour {
public:
    using TDragEvent = std::function<void(TDragAndDrop* Sender)>;

    // The window (not owned) is remembered for the handlers.
    explicit TDragAndDrop(void* form = nullptr) : Form(form) {}

    // Start and last point := Point, delta (0,0); fires OnBeginDrag.
    void BeginTracking(const vcl::TPoint& Point);
    // The same without firing: a view measuring each step from the last one.
    void RestartFrom(const vcl::TPoint& Point);
    // last := current, current := Point, MovedDown, delta; fires OnDragMove.
    void TrackMove(const vcl::TPoint& Point);
    // current := Point, delta; fires OnDrop; the drag ends and the target is emptied.
    void Drop(const vcl::TPoint& Point);
    // current := Point; fires OnDragCancel; the drag ends and the target is emptied (delta kept).
    void CancelDrag(const vcl::TPoint& Point);
    bool IsDragging() const { return bool(OnDragMove); }
    // The last step moved right further than vertically, or down further than horizontally.
    bool IsMovingForward() const;
    // The last step moved right further than vertically (a step down never counts).
    bool IsMovingRight() const;

    bool MovedDown = false;
    vcl::TPoint StartPoint;
    vcl::TPoint CurrentPoint;
    vcl::TPoint Delta;
    vcl::TRect TargetRect;
    void* Form;
    TDragEvent OnBeginDrag;
    TDragEvent OnDragMove;
    TDragEvent OnDrop;
    TDragEvent OnDragCancel;
    vcl::TPoint LastPoint;
};

// The albums selected in the album browser, with the focused album. The albums are not owned.
class TSelection : public TBehaviour {
public:
    bool Contains(const TAlbum* Album) const { return Albums.count(Album) > 0; }
    // Unfocuses Album when it is focused, else focuses it; fires OnChange.
    void ToggleFocus(const TAlbum* Album);
    // By the keys held now: Ctrl toggles Album's membership (focusing it when it joins); no key
    // makes it the only selected and focused album, or deselects it when it was selected; Shift
    // alone keeps everything. Fires OnChange in every case.
    void ClickAlbum(const TAlbum* Album);
    // No album selected or focused; fires OnChange.
    void Clear();

    std::unordered_set<const TAlbum*> Albums;
    const TAlbum* FocusedAlbum = nullptr;
    std::function<void(TSelection* Sender)> OnChange;

private:
    void removeAlbum(const TAlbum* album);
    void changed();
};
