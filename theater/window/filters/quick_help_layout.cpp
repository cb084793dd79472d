/*
 * Turns a placement code, an element's rectangle and a bubble size into the bubble's place and the
 * point its pointer aims at. Both functions read the code through the same table, so bubble and
 * pointer agree on the side. Only the bubble is moved by the offset and the clamping; the tip
 * stays on the element, and the caller draws the pointer between the two.
 */
#include "theater/window/filters/quick_help_layout.h"

#include "foundation/process/help_texts.h"

#include <algorithm>

namespace {

enum class THorizontal { Left, Centred, Right };
enum class TVertical { Above, Centred, Below, Top };

struct TPlacement {
    THorizontal H;
    TVertical V;
};

TPlacement placementOf(int code)
{
    // Indexed by the code, so the order of the rows is the meaning of the codes; a new row also
    // needs the range check below widened.
    static constexpr TPlacement kTable[] = {
        {THorizontal::Left, TVertical::Above},      {THorizontal::Centred, TVertical::Above},
        {THorizontal::Right, TVertical::Above},     {THorizontal::Right, TVertical::Centred},
        {THorizontal::Right, TVertical::Below},     {THorizontal::Left, TVertical::Centred},
        {THorizontal::Left, TVertical::Below},      {THorizontal::Centred, TVertical::Below},
        {THorizontal::Centred, TVertical::Centred}, {THorizontal::Centred, TVertical::Top},
    };
    return code >= 0 && code <= 9 ? kTable[code] : kTable[8];
}

}  // namespace

QRect QuickHelpBubbleRect(int placement, const QRect& element, QSize size, QPoint offset, QSize client)
{
    const TPlacement p = placementOf(placement);
    // Starts centred, which is what remains when neither side applies. For an element at x 100, 40
    // wide, and a bubble 80 wide, centred gives 80, left 8 and right 152.
    int x = element.x() + element.width() / 2 - size.width() / 2;
    if (p.H == THorizontal::Left)
        x = element.x() - kQuickHelpSideGap - size.width();
    else if (p.H == THorizontal::Right)
        x = element.x() + element.width() + kQuickHelpSideGap;
    int y = element.y() + element.height() / 2 - size.height() / 2;
    if (p.V == TVertical::Above)
        y = element.y() - kQuickHelpVerticalGap - size.height();
    else if (p.V == TVertical::Below)
        y = element.y() + element.height() + kQuickHelpVerticalGap;
    else if (p.V == TVertical::Top)
        y = element.y();
    // The lower bound is applied last, so a bubble larger than the client area starts at 0 and
    // runs over the right or bottom edge.
    x = std::max(0, std::min(x + offset.x(), client.width() - size.width()));
    y = std::max(0, std::min(y + offset.y(), client.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

QPoint QuickHelpPointerTip(int placement, const QRect& element)
{
    const TPlacement p = placementOf(placement);
    int x = element.x() + element.width() / 2;
    if (p.H == THorizontal::Left)
        x = element.x();
    else if (p.H == THorizontal::Right)
        x = element.x() + element.width();
    int y = element.y() + element.height() / 2;
    if (p.V == TVertical::Above || p.V == TVertical::Top)
        y = element.y();
    else if (p.V == TVertical::Below)
        y = element.y() + element.height();
    return QPoint(x, y);
}

bool QuickHelpEntryShown(int helpId, bool secondPage)
{
    // Comparing the two flags puts each entry on exactly one of the two pages.
    return THelpInfos2::IsExtraPage(helpId) == secondPage;
}
