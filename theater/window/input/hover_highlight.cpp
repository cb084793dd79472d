/*
 * Moves a brightened patch from element to element and puts back the pixels it covered. Both
 * update methods choose a target and a rectangle for show, which erases the old patch, lets the
 * old element leave and the new one enter, then calls draw. HoverBackground and drawnRect_ belong
 * together: draw fills them and EraseHoverHighlight uses them up. Whoever repaints the picture
 * must erase first, or outdated pixels would be put back over the new ones.
 */
#include "theater/window/input/hover_highlight.h"

#include "drawing/elems.h"
#include "platform/vcl/input_state.h"
#include "theater/window/input/popup.h"

#include <QPainter>

#include <algorithm>

namespace {

const vcl::TRect kNoHover = vcl::Rect(-1, -1, -1, -1);

vcl::TRect clamped(const vcl::TRect& r)
{
    const auto c = [](int v) { return std::clamp(v, -10000, 10000); };
    return vcl::Rect(c(r.Left), c(r.Top), c(r.Right), c(r.Bottom));
}

long long areaOf(const vcl::TRect& r)
{
    return r.IsEmpty() ? 0 : static_cast<long long>(r.Width()) * r.Height();
}

vcl::TRect insideImage(const QImage& image, const vcl::TRect& r)
{
    return vcl::TRect::FromQRect(r.ToQRect().intersected(image.rect()));
}

}  // namespace

void BrightenPixels(QImage& image, const vcl::TRect& rect, int amount)
{
    const vcl::TRect r = insideImage(image, rect);
    if (r.IsEmpty())
        return;
    // The loop works on whole QRgb values with plain colour bytes, so any other format,
    // premultiplied ones included, is first converted in place.
    if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
        image.convertTo(QImage::Format_ARGB32);
    // Clamping loses information: with +30 both 240 and 250 become 255. Subtracting could not undo
    // that, which is why draw keeps a copy of the pixels.
    const auto shift = [amount](int v) { return std::clamp(v + amount, 0, 255); };
    for (int y = r.Top; y < r.Bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = r.Left; x < r.Right; ++x) {
            const QRgb p = line[x];
            line[x] = qRgba(shift(qRed(p)), shift(qGreen(p)), shift(qBlue(p)), qAlpha(p));
        }
    }
}

int HighlightAmount(const QImage& image, const vcl::TRect& rect)
{
    const vcl::TRect r = insideImage(image, rect);
    if (r.IsEmpty())
        return THoverHighlight::kBrighten;
    // The first byte of a 32-bit pixel in memory is its blue.
    const int blue = qBlue(image.pixel(r.Left, r.Bottom - 1));
    return blue > THoverHighlight::kBrightLimit ? -THoverHighlight::kBrighten : THoverHighlight::kBrighten;
}

THoverHighlight::THoverHighlight(TElems& elems, const TWindowPopup& popup, THoverHighlightHost& host)
    : elems_(elems), popup_(popup), host_(host)
{}

// Defined here because unique_ptr needs the complete TElem to delete it, and the header only
// forward declares that type.
THoverHighlight::~THoverHighlight() = default;

TElem* THoverHighlight::UpdateHoverHighlight(bool AllowAny, bool OnlyWhenMoved, bool CopyNow)
{
    try {
        return update(AllowAny, OnlyWhenMoved, CopyNow);
    } catch (...) {
        // A failing update leaves the highlight as it was; the next move tries again.
        return hovered_.get();
    }
}

TElem* THoverHighlight::update(bool AllowAny, bool OnlyWhenMoved, bool CopyNow)
{
    const TElem* target = nullptr;
    vcl::TRect rect;
    // During a drag or an open menu the target is hovered_ itself, so no new element is looked up.
    // If nothing is remembered, the target is null.
    if (elems_.DragAndDrop.IsDragging()) {
        target = hovered_.get();
        rect = elems_.DragAndDrop.TargetRect;
    } else if (popup_.PopupOpen) {
        target = hovered_.get();
        rect = HoverRect;
    } else {
        target = elems_.FindHighlightElemAt(elems_.GetClientCursorPos(), 0, nullptr);
        if (target && target->NoHighlight && !AllowAny)
            target = nullptr;
        if (target)
            rect = target->Rect;
    }
    return show(target, rect, AllowAny, OnlyWhenMoved, CopyNow);
}

TElem* THoverHighlight::UpdateDropHighlight(const vcl::TPoint& Point, unsigned Mask)
{
    const TElem* target = elems_.FindHighlightElemAt(Point, Mask, nullptr);
    // Unchanged only for an element: a large one's highlight rectangle is as empty as none's.
    return show(target, target ? target->Rect : vcl::TRect(), true, target != nullptr, true);
}

TElem* THoverHighlight::show(const TElem* target, vcl::TRect rect, bool AllowAny, bool OnlyWhenMoved,
                             bool CopyNow)
{
    rect = clamped(rect);
    if (OnlyWhenMoved && rect == HoverRect)
        return hovered_.get();
    // The erase empties drawnRect_, so the area is noted first. The element is not forgotten yet,
    // because its leave handler may still have to run.
    const vcl::TRect erased = drawnRect_;
    EraseHoverHighlight(false, false);
    // An area of exactly 22500, such as 150 by 150, keeps its target but gets an empty shown
    // rectangle. At 150 by 151 the target is dropped too, unless AllowAny is set.
    if (!AllowAny && areaOf(rect) > kMaxArea)
        target = nullptr;
    const vcl::TRect shownRect = areaOf(rect) >= kMaxArea ? vcl::TRect() : rect;
    // The pointers match when update passed hovered_ itself; a registry element is a different
    // object from the copy and needs IsSameElem. This branch must return before the reset below,
    // which would destroy such a target.
    if (target && hovered_ && (target == hovered_.get() || target->IsSameElem(hovered_.get(), false))) {
        // The same element: only put its highlight back where the erase took it away.
        copyToScreen(erased);
        HoverRect = shownRect;
        if (!ownHighlight_)
            draw(CopyNow);
        return hovered_.get();
    }
    const vcl::TPoint cursor = vcl::GetCursorPos();
    // An element that restores its own look on leaving needs no copy of the erased pixels.
    const bool restoredItself = hovered_ && hovered_->OnHighlightLeave
        && hovered_->OnHighlightLeave(hovered_.get(), cursor.x(), cursor.y());
    if (!restoredItself)
        copyToScreen(erased);
    // The old copy may go only now, after its leave handler has used it.
    hovered_.reset();
    ownHighlight_ = false;
    if (!target) {
        HoverRect = kNoHover;
        return nullptr;
    }
    hovered_.reset(TElem::CreateCopy(*target));
    HoverRect = shownRect;
    ownHighlight_
        = hovered_->OnHighlightEnter && hovered_->OnHighlightEnter(hovered_.get(), cursor.x(), cursor.y());
    if (!ownHighlight_)
        draw(CopyNow);
    return hovered_.get();
}

void THoverHighlight::copyToScreen(const vcl::TRect& rect)
{
    if (!rect.IsEmpty())
        host_.CopyToScreen(rect);
}

void THoverHighlight::draw(bool CopyNow)
{
    if (HoverRect.IsEmpty())
        return;
    const bool fullScreen = host_.FullScreenPictureShown();
    if (!fullScreen)
        host_.RestoreSavedMainPicture();
    QImage* image = host_.HighlightTarget();
    const vcl::TRect r = insideImage(*image, HoverRect);
    if (r.IsEmpty())
        return;
    // Saved before the pixels change and already cut to the picture: columns -10 to 40 become 0 to
    // 40, so the copy fits drawnRect_ exactly when it is put back.
    HoverBackground = image->copy(r.ToQRect());
    drawnRect_ = r;
    BrightenPixels(*image, r, fullScreen ? kBrighten : HighlightAmount(*image, r));
    if (CopyNow)
        host_.CopyToScreen(r);
}

TElem* THoverHighlight::EraseHoverHighlight(bool ToScreen, bool Forget)
{
    if (!hovered_ || HoverRect.IsEmpty())
        return hovered_.get();
    if (!drawnRect_.IsEmpty()) {
        QImage* image = host_.HighlightTarget();
        QPainter painter(image);
        // Source mode replaces the pixels, alpha included; the default mode would blend
        // translucent ones with the highlight still below them.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(drawnRect_.Left, drawnRect_.Top, HoverBackground);
        painter.end();
        if (ToScreen)
            host_.CopyToScreen(drawnRect_);
        drawnRect_ = vcl::TRect();
    }
    if (Forget) {
        HoverRect = vcl::TRect();
        hovered_.reset();
        ownHighlight_ = false;
    }
    return hovered_.get();
}
