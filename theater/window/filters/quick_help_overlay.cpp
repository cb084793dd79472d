/*
 * Draws the help bubbles of one page onto a separate picture and blends that over the screen.
 * Paint picks the page's entries, looks up the element for each and has drawBubble size, place and
 * draw it; the blending then takes only pixels that differ from the key colour. BubbleSize and
 * drawBubble must use the same fonts, line height and gaps, because the text is laid out inside a
 * rectangle measured beforehand. Bubbles and BubbleLines are filled together, one item per bubble,
 * so the same index in both means the same bubble.
 */
#include "theater/window/filters/quick_help_overlay.h"

#include "drawing/elems.h"
#include "theater/window/filters/quick_help_layout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {

const QString kLineSample = QStringLiteral("JjIy");
constexpr int kTextStyleCentred = 2;
const QColor kShadow(48, 48, 48);

}  // namespace

QSize TQuickHelpOverlay::BubbleSize(const QStringList& lines, const QFont& font, int margin,
                                    QPaintDevice* device)
{
    QFont bold = font;
    bold.setBold(true);
    // One height from the regular font serves each line, the bold heading included, as in
    // drawBubble.
    const int lineHeight = QFontMetrics(font, device).boundingRect(kLineSample).height();
    // The 8 are 4 pixels above the text and 4 below. With a line height of 15, two text lines
    // around an empty one give 8 + 15 + 7 + 15 = 45.
    int width = 0, height = 8;
    for (int i = 0; i < lines.size(); ++i) {
        // The exact advance rounded up: a rounded-down width would cut the widest line short
        // with "..." when it is drawn.
        const QFontMetricsF metrics(i == 0 && lines.size() > 1 ? bold : font, device);
        width = std::max(width, int(std::ceil(metrics.horizontalAdvance(lines[i]))));
        height += lines[i].isEmpty() ? lineHeight / 2 : lineHeight;
    }
    return QSize(width + 2 * margin, height);
}

const QImage& TQuickHelpOverlay::Paint(const QImage& screen, const THelpInfos2& infos, const TElems& elems,
                                       const QFont& font, int margin)
{
    QImage work(screen.size(), QImage::Format_ARGB32);
    // Whatever is not drawn on keeps this exact value, which the blending loop tests for.
    work.fill(kKeyColor);
    Bubbles.clear();
    BubbleLines.clear();
    for (const auto& [id, entry] : infos.Pages()) {
        if (!QuickHelpEntryShown(id, Page2))
            continue;
        const TElem* elem = elems.FindElemById(id);
        // The element is looked up at each paint, so bubbles follow what is registered now.
        if (!elem)
            continue;
        drawBubble(work, *entry, elem->Rect.ToQRect(), font, margin);
    }
    // Fuchsia stays the screen; every other pixel is blended over it.
    HelpOverlay = screen.convertToFormat(QImage::Format_RGB32);
    // Both pictures have 32 bits per pixel, so their rows can be read as QRgb. scanLine detaches
    // HelpOverlay from any pixels it shares with the caller's screen, which stays unchanged.
    for (int y = 0; y < HelpOverlay.height(); ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(work.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(HelpOverlay.scanLine(y));
        for (int x = 0; x < HelpOverlay.width(); ++x) {
            if (from[x] == kKeyColor)
                continue;
            // White over a screen value of 100 gives (255 * 192 + 100 * 63) / 255 = 216.
            const auto mix
                = [](int top, int under) { return (top * kOpacity + under * (255 - kOpacity)) / 255; };
            to[x] = qRgb(mix(qRed(from[x]), qRed(to[x])), mix(qGreen(from[x]), qGreen(to[x])),
                         mix(qBlue(from[x]), qBlue(to[x])));
        }
    }
    return HelpOverlay;
}

void TQuickHelpOverlay::drawBubble(QImage& work, const THelpInfo2& entry, const QRect& element,
                                   const QFont& font, int margin)
{
    // Measured on the picture the text is drawn on, so that the metrics match.
    const QSize size = BubbleSize(entry.Lines, font, margin, &work);
    const QRect bubble = QuickHelpBubbleRect(entry.Placement, element, size,
                                             QPoint(entry.Value1, entry.Value2), work.size());
    Bubbles.push_back(bubble);
    QPainter painter(&work);
    // Smoothed edges would mix the shapes with the fuchsia; such pixels no longer equal the key
    // colour and would show as a pink fringe.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);

    // The pointer first, from the bubble's middle towards the element, so the bubble covers its
    // base.
    const QPoint tip = QuickHelpPointerTip(entry.Placement, element);
    const QPoint centre = bubble.center();
    // Tells whether the tip lies further out sideways or vertically in proportion to the bubble,
    // multiplied out to avoid dividing. For a 200 x 50 bubble and a tip 120 across and 40 up, 6000
    // is not above 8000, so the pointer counts as vertical and its base runs sideways.
    const bool horizontal
        = std::abs(tip.x() - centre.x()) * bubble.height() > std::abs(tip.y() - centre.y()) * bubble.width();
    const int base = 5;
    const QPolygon pointer = horizontal
        ? QPolygon({tip, QPoint(centre.x(), centre.y() - base), QPoint(centre.x(), centre.y() + base)})
        : QPolygon({tip, QPoint(centre.x() - base, centre.y()), QPoint(centre.x() + base, centre.y())});
    painter.setBrush(Qt::white);
    painter.drawPolygon(pointer);

    // Drawn one pixel down and right before the white bubble, so only a thin rim shows at the
    // right and bottom. The radii are half of kCornerRadius, which makes that constant the
    // corner's diameter.
    painter.setBrush(kShadow);
    painter.drawRoundedRect(bubble.translated(1, 1), kCornerRadius / 2, kCornerRadius / 2);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(bubble, kCornerRadius / 2, kCornerRadius / 2);

    QFont bold = font;
    bold.setBold(true);
    const int lineHeight = QFontMetrics(font, &work).boundingRect(kLineSample).height();
    painter.setPen(Qt::black);
    // The reference holds for this call because BubbleLines does not grow again until the next
    // bubble.
    QStringList& shownLines = BubbleLines.emplace_back();
    // Half of the 8 pixels BubbleSize adds to the height.
    int y = bubble.top() + 4;
    for (int i = 0; i < entry.Lines.size(); ++i) {
        const QString& line = entry.Lines[i];
        if (line.isEmpty()) {
            y += lineHeight / 2;
            continue;
        }
        // The same heading rule as in BubbleSize: a single line is not bold.
        const QFont& used = i == 0 && entry.Lines.size() > 1 ? bold : font;
        painter.setFont(used);
        const QFontMetrics metrics(used, &work);
        // Centred lines may use the whole bubble, the others the room right of the margin: only a
        // bubble pushed against a smaller window cuts a line.
        const bool centred = entry.DisplayMode == kTextStyleCentred;
        const QString shown
            = metrics.elidedText(line, Qt::ElideRight, centred ? bubble.width() : bubble.width() - margin);
        // Centred by the width of the text as shown, after any shortening.
        const int x = centred ? bubble.left() + (bubble.width() - metrics.horizontalAdvance(shown)) / 2
                              : bubble.left() + margin;
        // QRect's right() is the last pixel inside, hence the + 1 to reach the bubble's edge.
        painter.drawText(QRect(x, y, bubble.right() + 1 - x, lineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         shown);
        shownLines.append(shown);
        y += lineHeight;
    }
}
