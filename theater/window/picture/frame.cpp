/*
 * Paints the shadow around the main picture's box and registers the elements that make the box
 * clickable, movable and resizable. Paint places the handles around the box; pressing one records
 * the starting box and hooks the drag tracker, whose moves and drop both end in dragMove. That
 * turns the drag into a new rectangle, hands it to the host, and has the layout recalculated and
 * repainted. A double click on a handle returns to the layout's own placement through the same
 * last steps.
 */
#include "theater/window/picture/frame.h"

#include "drawing/behaviours.h"
#include "drawing/colors.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/picture/handles.h"

#include <cstdlib>

namespace {

// Each ring of the shadow, from the outside in, this much darker than the background.
constexpr int kShadowStep = 6;

// Paints a ring one pixel thick; distance 1 touches the box. The top and bottom rows include the
// corners, so the side columns leave them out.
void fillRing(vcl::TCanvas& canvas, const vcl::TRect& box, int distance)
{
    const int l = box.Left - distance;
    const int t = box.Top - distance;
    const int r = box.Right + distance;
    const int b = box.Bottom + distance;
    canvas.FillRect(vcl::Rect(l, t, r, t + 1));
    canvas.FillRect(vcl::Rect(l, b - 1, r, b));
    canvas.FillRect(vcl::Rect(l, t + 1, l + 1, b - 1));
    canvas.FillRect(vcl::Rect(r - 1, t + 1, r, b - 1));
}

// All four differences must be within their tolerance. dragMove uses this to let a box dropped
// close to the layout's target snap back to it.
bool near(const QRect& a, const QRect& b)
{
    using F = TMainPictureFrame;
    return std::abs(a.left() - b.left()) <= F::kNearPosition
        && std::abs(a.top() - b.top()) <= F::kNearPosition && std::abs(a.width() - b.width()) <= F::kNearSize
        && std::abs(a.height() - b.height()) <= F::kNearSize;
}

}  // namespace

// The handles lie wholly outside the box, so they do not cover the picture's click element. The
// side strips stop kHandleSize above the bottom edge, where the corner squares begin; those reach
// as far below the edge.
std::array<TMainPictureFrame::THandle, 5> TMainPictureFrame::HandleRects(const vcl::TRect& box)
{
    constexpr int s = kHandleSize;
    return {{
        {kLeftEdge, vcl::Rect(box.Left - s, box.Top + s, box.Left, box.Bottom - s), vcl::crSizeWE},
        {kMove, vcl::Rect(box.Left + s, box.Top - s, box.Right - s, box.Top), vcl::crSizeAll},
        {kRightEdge, vcl::Rect(box.Right, box.Top + s, box.Right + s, box.Bottom - s), vcl::crSizeWE},
        {kLowerLeft, vcl::Rect(box.Left - s, box.Bottom - s, box.Left, box.Bottom + s), vcl::crSizeNESW},
        {kLowerRight, vcl::Rect(box.Right, box.Bottom - s, box.Right + s, box.Bottom + s), vcl::crSizeNWSE},
    }};
}

bool TMainPictureFrame::HandlesShown() const
{
    const TTheaterLayout& layout = host_.Layout();
    return (layout.MaximizedOrFullscreen || host_.AltImageRectSet()) && layout.BothLists;
}

void TMainPictureFrame::Paint(vcl::TCanvas& canvas, vcl::TColor background, TElems& elems)
{
    const vcl::TRect box = host_.Layout().MainImageRect;
    if (box.IsEmpty())
        return;
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    for (int distance = kShadowWidth; distance >= 1; --distance) {
        // The outermost ring is darkened by one kShadowStep, and each ring further in by one more.
        canvas.Brush.Color = DarkenColor(background, (kShadowWidth + 1 - distance) * kShadowStep, false);
        fillRing(canvas, box, distance);
    }
    if (host_.OrdinaryAlbumLatest()) {
        TElem* picture = elems.AddClickElem(
            box, nullptr, QString(), kHelpId,
            TElemEvent::From([this](TElem* elem, int x, int y) { host_.MainPictureClick(elem, x, y); }), 0,
            0);
        picture->NoHighlight = true;
        // The region check follows the resting cursor (it catches leaving the window without a
        // move); the hover events follow the moves over the window.
        picture->OnRegionChange
            = TElemEvent::From([this](TElem* elem, int, int) { host_.SetMouseOverPicture(elem != nullptr); });
        picture->SetHoverEvents(
            TElemEvent::From([this](TElem*, int, int) { host_.SetMouseOverPicture(true); }),
            TElemEvent::From([this](TElem*, int, int) { host_.SetMouseOverPicture(false); }));
    }
    if (!HandlesShown())
        return;
    for (const THandle& handle : HandleRects(box)) {
        TElem* elem = elems.AddPressElem(handle.Rect, QString(), 0,
                                         TElemEvent::Of<&TMainPictureFrame::HandlePress>(this), 0,
                                         handle.Kind, handle.Cursor);
        elem->OnDblClick = TElemEvent::Of<&TMainPictureFrame::HandleReset>(this);
    }
}

void TMainPictureFrame::HandlePress(TElem* elem, int, int)
{
    // start_ stays fixed during the drag: dragMove applies the drag's Delta to it and not to the
    // box of the last step, which would count the movement repeatedly.
    start_ = host_.Layout().MainImageRect.ToQRect();
    kind_ = int(elem->Value);
    if (!gElemManager)
        return;
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    drag.OnDragMove = [this](TDragAndDrop* sender) { dragMove(sender); };
    // The drop is the drag's last step; the tracker ends the drag after it.
    drag.OnDrop = [this](TDragAndDrop* sender) { dragMove(sender); };
}

void TMainPictureFrame::dragMove(TDragAndDrop* drag)
{
    const TTheaterLayout& layout = host_.Layout();
    TBoxDragLimits limits;
    limits.MinSide = kMainImageMin;
    // The height left above the bars once the play bar, a text line and three bar heights are
    // taken off.
    limits.Usable = layout.BarsTop - (kPlayBarHeight + layout.LineHeight + 3 * layout.BarHeight);
    limits.HistoryCellMax = kHistoryCellMax;
    limits.ClientWidth = host_.ClientWidth();
    const QRect box = DragMainImageBox(kind_, start_, drag->Delta.x(), drag->Delta.y(), limits);
    // A move that leaves the box as it is, for instance against a limit, costs no layout or
    // repaint.
    if (box == layout.MainImageRect.ToQRect())
        return;
    // The flag is false near the target rectangle, the same value HandleReset passes.
    host_.SetAltImageRect(box, !near(box, layout.TargetImageRect.ToQRect()));
    host_.CalcLayout();
    host_.RepaintWith(kLayoutChanged);
}

void TMainPictureFrame::HandleReset(TElem*, int, int)
{
    // Keeps the stored rectangle and only clears the flag.
    host_.SetAltImageRect(host_.AltImageRect(), false);
    host_.CalcLayout();
    host_.RepaintWith(kLayoutChanged);
}
