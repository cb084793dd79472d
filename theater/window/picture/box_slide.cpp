/*
 * Turns the sideways move of a box between two layouts into an animation over the area both places
 * touch, or null when there is nothing to slide.
 */
#include "theater/window/picture/box_slide.h"

#include <algorithm>

vcl::TRect BoxSlideRect(const TTheaterLayout& layout, const vcl::TRect& oldBox, QSize client)
{
    const vcl::TRect& box = layout.MainImageRect;
    const vcl::TRect span
        = vcl::Rect(std::min(oldBox.Left, box.Left) - kTheaterMargin, std::min(oldBox.Top, box.Top) - 4,
                    std::max(oldBox.Right, box.Right) + kTheaterMargin,
                    layout.BarsTop - layout.BarHeight - layout.LineHeight - 3);
    // An intersection with nothing left becomes a default rectangle, which BoxSlide recognises as
    // empty.
    const QRect cut = span.ToQRect().intersected(QRect(QPoint(0, 0), client));
    return cut.isEmpty() ? vcl::TRect() : vcl::TRect::FromQRect(cut);
}

std::unique_ptr<TAnimInfo> BoxSlide(const TTheaterLayout& layout, const vcl::TRect& oldBox,
                                    const QImage& screen, int durationMs)
{
    // Positive when the box moved right: from Left 100 to 300 gives 200. A purely vertical move
    // gives 0.
    const int distance = layout.MainImageRect.Left - oldBox.Left;
    if (oldBox.IsEmpty() || distance == 0)
        return nullptr;
    const vcl::TRect rect = BoxSlideRect(layout, oldBox, screen.size());
    if (rect.IsEmpty())
        return nullptr;
    return std::make_unique<TAnimInfo>(rect, TAnimStepEvent(), &screen, durationMs, 0, distance);
}
