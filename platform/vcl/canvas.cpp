/*
 * Draws on a QImage with a short-lived QPainter per call, taking pen, brush and font from the
 * canvas's public fields at that moment. Most drawing calls first write a log line when a recorder
 * listens, then return early if there is no picture or nothing to draw, so a canvas without a
 * picture can still be recorded. The pen position carries state from one call to the next: MoveTo,
 * LineTo and TextOut change it. ScrollImageBlock works on a bare image instead, moving its bytes
 * directly where the pixel format allows.
 */
#include "platform/vcl/canvas.h"

#include "platform/vcl/canvas_recorder.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>
#include <cstring>

namespace vcl {
namespace {

QString colorText(TColor color)
{
    // Eight upper-case hex digits after a lower-case prefix, so 255 becomes 0x000000FF and log
    // lines keep one width.
    return QStringLiteral("0x") + QString::number(color, 16).rightJustified(8, QLatin1Char('0')).toUpper();
}

QString rectText(const TRect& r)
{
    return QStringLiteral("%1,%2,%3,%4").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
}

Qt::PenStyle qtPenStyle(TPenStyle style)
{
    switch (style) {
    case TPenStyle::psSolid:
        return Qt::SolidLine;
    case TPenStyle::psDash:
        return Qt::DashLine;
    case TPenStyle::psDot:
        return Qt::DotLine;
    case TPenStyle::psDashDot:
        return Qt::DashDotLine;
    case TPenStyle::psDashDotDot:
        return Qt::DashDotDotLine;
    // A clear pen shares NoPen with any value outside the enumeration.
    case TPenStyle::psClear:
        break;
    }
    return Qt::NoPen;
}

QPen qtPen(const TPen& pen)
{
    QPen result(ToQColor(pen.Color));
    result.setStyle(qtPenStyle(pen.Style));
    // Width 0 is Qt's cosmetic pen, one device pixel wide under any transform. Widths of 1 and
    // below map to it; 3 stays 3.
    result.setWidth(std::max(pen.Width, 1) == 1 ? 0 : pen.Width);
    // Flat caps end a wide line at its end points, where square caps would lengthen it by half the
    // width; mitre joins keep corners sharp.
    result.setCapStyle(Qt::FlatCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

// Some recorder takes the calls: only then are their log lines made (a repaint makes thousands
// of calls).
bool listening(const TCanvasRecorder* own)
{
    // Must accept the same recorders as TCanvas::log, or lines would be built for nobody or lost.
    return own || GlobalCanvasRecorder();
}

}  // namespace

void TCanvas::log(const QString& line) const
{
    // The canvas's own recorder replaces the process-wide one; a line never goes to both.
    TCanvasRecorder* recorder = recorder_ ? recorder_ : GlobalCanvasRecorder();
    if (recorder)
        recorder->Add(line);
}

QString TCanvas::fontText() const
{
    // Letters are added in a fixed order, so bold italic reads "bi" however the style was set, and
    // a plain font ends without a trailing comma.
    QString style;
    if (Font.Style & fsBold)
        style += QLatin1Char('b');
    if (Font.Style & fsItalic)
        style += QLatin1Char('i');
    if (Font.Style & fsUnderline)
        style += QLatin1Char('u');
    if (Font.Style & fsStrikeOut)
        style += QLatin1Char('s');
    return QStringLiteral("font=\"%1\",%2px,%3%4")
        .arg(Font.Name)
        .arg(Font.PixelHeight())
        .arg(colorText(Font.Color))
        .arg(style.isEmpty() ? QString() : QLatin1Char(',') + style);
}

QString TCanvas::brushText() const
{
    return Brush.Style == TBrushStyle::bsClear ? QStringLiteral("brush=clear")
                                               : QStringLiteral("brush=") + colorText(Brush.Color);
}

void TCanvas::MoveTo(int x, int y)
{
    // Not logged: LineTo writes its start point into its own line.
    PenPos = TPoint(x, y);
}

void TCanvas::LineTo(int x, int y)
{
    if (listening(recorder_))
        log(QStringLiteral("LineTo(%1,%2,%3,%4) pen=%5")
                .arg(PenPos.x())
                .arg(PenPos.y())
                .arg(x)
                .arg(y)
                .arg(colorText(Pen.Color)));
    const TPoint from = PenPos;
    // The pen moves before the early return, so a clear pen or a missing picture still leaves the
    // next LineTo starting at the right place.
    PenPos = TPoint(x, y);
    if (!image_ || Pen.Style == TPenStyle::psClear)
        return;
    QPainter painter(image_);
    if (Pen.Width <= 1 && Pen.Style == TPenStyle::psSolid) {
        // Bresenham from the start point, stopping before the end point, as the system draws.
        const QColor color = ToQColor(Pen.Color);
        painter.setPen(QPen(color, 0));
        // From (0,0) to (3,1), dx is 3, dy is -1 and error starts at 2. The loop collects (0,0),
        // (1,0) and (2,1), then reaches (3,1) and stops without adding it. Equal start and end
        // points give no pixel at all.
        int px = from.x(), py = from.y();
        const int dx = std::abs(x - px), dy = -std::abs(y - py);
        const int sx = px < x ? 1 : -1, sy = py < y ? 1 : -1;
        int error = dx + dy;
        QPolygon points;
        while (px != x || py != y) {
            points.append(QPoint(px, py));
            // Both tests use this one doubled error. Reading error again after the x step would
            // let that step influence the y decision and bend the line.
            const int e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                px += sx;
            }
            if (e2 <= dx) {
                error += dx;
                py += sy;
            }
        }
        painter.drawPoints(points);
        return;
    }
    painter.setPen(qtPen(Pen));
    painter.drawLine(from, PenPos);
}

void TCanvas::FillRect(const TRect& rect)
{
    if (listening(recorder_))
        log(QStringLiteral("FillRect(%1) %2").arg(rectText(rect), brushText()));
    if (!image_ || rect.IsEmpty() || Brush.Style == TBrushStyle::bsClear)
        return;
    QPainter painter(image_);
    painter.fillRect(rect.ToQRect(), ToQColor(Brush.Color));
}

void TCanvas::FrameRect(const TRect& rect)
{
    if (listening(recorder_))
        log(QStringLiteral("FrameRect(%1) %2").arg(rectText(rect), brushText()));
    if (!image_ || rect.IsEmpty())
        return;
    QPainter painter(image_);
    // The frame takes the brush's colour, not the pen's. QRect's right() and bottom() are the last
    // pixels inside, so for 0,0,10,5 the far edges are drawn at x = 9 and y = 4.
    const QColor color = ToQColor(Brush.Color);
    const QRect r = rect.ToQRect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), color);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), color);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), color);
}

void TCanvas::Rectangle(const TRect& rect)
{
    if (listening(recorder_))
        log(QStringLiteral("Rectangle(%1) pen=%2 %3").arg(rectText(rect), colorText(Pen.Color), brushText()));
    if (!image_ || rect.IsEmpty())
        return;
    QPainter painter(image_);
    // The fill comes first so that the outline lies on top of it; with a clear pen the fill alone
    // remains.
    if (Brush.Style != TBrushStyle::bsClear)
        painter.fillRect(rect.ToQRect(), ToQColor(Brush.Color));
    if (Pen.Style == TPenStyle::psClear)
        return;
    painter.setPen(qtPen(Pen));
    painter.setBrush(Qt::NoBrush);
    // A one-pixel outline of a QRect(x, y, w - 1, h - 1) covers x..x+w-1 and y..y+h-1.
    painter.drawRect(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

void TCanvas::Ellipse(const TRect& rect)
{
    if (listening(recorder_))
        log(QStringLiteral("Ellipse(%1) pen=%2 %3").arg(rectText(rect), colorText(Pen.Color), brushText()));
    if (!image_ || rect.IsEmpty())
        return;
    QPainter painter(image_);
    painter.setPen(qtPen(Pen));
    // A default QBrush fills nothing. The painter does the filling here, since fillRect cannot
    // follow the curve.
    painter.setBrush(Brush.Style == TBrushStyle::bsClear ? QBrush() : QBrush(ToQColor(Brush.Color)));
    // As for Rectangle: the outline of a w - 1 by h - 1 box covers w by h pixels.
    painter.drawEllipse(QRect(rect.Left, rect.Top, rect.Width() - 1, rect.Height() - 1));
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    QStringList coords;
    for (const TPoint& p : points)
        coords.append(QStringLiteral("%1,%2").arg(p.x()).arg(p.y()));
    if (listening(recorder_))
        log(QStringLiteral("Polygon(%1) pen=%2 %3")
                .arg(coords.join(QLatin1Char(';')), colorText(Pen.Color), brushText()));
    if (!image_ || points.empty())
        return;
    QPainter painter(image_);
    painter.setPen(qtPen(Pen));
    painter.setBrush(Brush.Style == TBrushStyle::bsClear ? QBrush() : QBrush(ToQColor(Brush.Color)));
    // drawPolygon joins the last point to the first, and its default odd-even rule leaves areas
    // enclosed twice by a self-crossing outline unfilled.
    painter.drawPolygon(QPolygon(QList<QPoint>(points.begin(), points.end())));
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    if (listening(recorder_))
        log(QStringLiteral("TextOut(%1,%2,\"%3\") %4 %5").arg(x).arg(y).arg(text, fontText(), brushText()));
    // Measured before the picture check, because the pen must advance by the text's width even
    // when nothing is drawn. Its y stays at the top of the cell.
    const QFont font = Font.ToQFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(text);
    PenPos = TPoint(x + width, y);
    if (!image_)
        return;
    QPainter painter(image_);
    if (Brush.Style != TBrushStyle::bsClear)
        painter.fillRect(QRect(x, y, width, metrics.height()), ToQColor(Brush.Color));
    painter.setFont(font);
    painter.setPen(ToQColor(Font.Color));
    // drawText expects the baseline, so the ascent is added: a cell top of 10 with an ascent of 12
    // puts the baseline at 22.
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    if (listening(recorder_))
        log(QStringLiteral("TextRect(%1,%2,%3,\"%4\") %5 %6")
                .arg(rectText(rect))
                .arg(x)
                .arg(y)
                .arg(text, fontText(), brushText()));
    if (!image_ || rect.IsEmpty())
        return;
    const QFont font = Font.ToQFont();
    const QFontMetrics metrics(font);
    QPainter painter(image_);
    // The clip holds for the glyphs too: x and y may place text partly outside the rectangle, and
    // those parts are cut off. Unlike TextOut, the pen stays where it was.
    painter.setClipRect(rect.ToQRect());
    if (Brush.Style != TBrushStyle::bsClear)
        painter.fillRect(rect.ToQRect(), ToQColor(Brush.Color));
    painter.setFont(font);
    painter.setPen(ToQColor(Font.Color));
    painter.drawText(QPoint(x, y + metrics.ascent()), text);
}

int TCanvas::TextWidth(const QString& text) const
{
    // The same advance by which TextOut moves the pen, so measured and drawn positions agree.
    return QFontMetrics(Font.ToQFont()).horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString& /*text*/) const
{
    // The cell height of the font, whatever the text holds, as the system measures it.
    return QFontMetrics(Font.ToQFont()).height();
}

void TCanvas::CopyRect(const TRect& dest, const TCanvas& canvas, const TRect& source)
{
    if (listening(recorder_))
        log(QStringLiteral("CopyRect(%1) from (%2)").arg(rectText(dest), rectText(source)));
    if (!image_ || !canvas.image_ || dest.IsEmpty() || source.IsEmpty())
        return;
    // Copying within one picture must read the old pixels.
    const QImage from = canvas.image_ == image_ ? image_->copy(source.ToQRect()) : QImage();
    QPainter painter(image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A null copy means that two different pictures are involved, and the source can be read
    // directly.
    if (from.isNull())
        painter.drawImage(dest.ToQRect(), *canvas.image_, source.ToQRect());
    else
        painter.drawImage(dest.ToQRect(), from);
}

void TCanvas::Draw(int x, int y, const QImage& picture)
{
    if (listening(recorder_))
        log(QStringLiteral("Draw(%1,%2) %3x%4").arg(x).arg(y).arg(picture.width()).arg(picture.height()));
    if (!image_ || picture.isNull())
        return;
    QPainter painter(image_);
    // Source mode overwrites: a fully transparent pixel of the picture erases what was below it
    // instead of letting it show.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(x, y), picture);
}

void TCanvas::StretchDraw(const TRect& dest, const QImage& picture)
{
    if (listening(recorder_))
        log(QStringLiteral("StretchDraw(%1) %2x%3")
                .arg(rectText(dest))
                .arg(picture.width())
                .arg(picture.height()));
    if (!image_ || picture.isNull() || dest.IsEmpty())
        return;
    QPainter painter(image_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(dest.ToQRect(), picture);
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Positions outside the picture answer clNone, so callers may probe beyond the edges.
    if (!image_ || !image_->valid(x, y))
        return clNone;
    return FromQColor(image_->pixelColor(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    // Positions outside the picture are ignored, and single pixels are not logged.
    if (image_ && image_->valid(x, y))
        image_->setPixelColor(x, y, ToQColor(color));
}

void BitBlt(TCanvas& dest, int x, int y, int w, int h, const TCanvas& source, int sx, int sy)
{
    // Both rectangles have the same size, so CopyRect never stretches here; overlap within one
    // picture is handled there, and the log shows a CopyRect.
    dest.CopyRect(Bounds(x, y, w, h), source, Bounds(sx, sy, w, h));
}

TRect ScrollImageBlock(QImage& image, const TRect& block, int dx, int dy)
{
    // Clipping to the image also keeps the byte moves below inside its memory.
    const QRect area = block.ToQRect().intersected(image.rect());
    if (area.isEmpty() || (dx == 0 && dy == 0))
        return {};
    // Moved this far, no pixel of the block stays within it, so all of it needs redrawing.
    if (std::abs(dx) >= area.width() || std::abs(dy) >= area.height())
        return TRect::FromQRect(area);
    // Only pixels whose target is still inside the area are moved. With columns 0 to 9 and dx = 3,
    // columns 0 to 6 are the source and land on 3 to 9.
    const QRect source = area.translated(-dx, -dy).intersected(area);
    // Byte moves need pixels of whole bytes; packed formats such as one bit per pixel take the
    // painter path.
    if (image.depth() % 8 == 0) {
        // In place, line by line, each line read before a move overwrites it: a slide moves a
        // block many times a second, and a copy of the block each time costs more than the move.
        const qsizetype pixel = image.depth() / 8;
        // The stride can exceed the pixels' own bytes because lines are padded, so rows must be
        // stepped by it.
        const qsizetype line = image.bytesPerLine();
        const std::size_t width = std::size_t(source.width() * pixel);
        // bits() first detaches an image that shares its data, so other copies keep their pixels.
        uchar* bits = image.bits();
        const auto moveLine = [&](int y) {
            const uchar* from = bits + y * line + source.left() * pixel;
            // memmove, because in a purely sideways move the source and target of a line can
            // overlap.
            std::memmove(bits + (y + dy) * line + (source.left() + dx) * pixel, from, width);
        };
        // Moving down starts at the bottom: with dy = 2, row 5 overwrites row 7, which has already
        // been moved. Moving up needs the opposite order; for dy = 0 either would do.
        if (dy > 0) {
            for (int y = source.bottom(); y >= source.top(); --y)
                moveLine(y);
        } else {
            for (int y = source.top(); y <= source.bottom(); ++y)
                moveLine(y);
        }
    } else {
        const QImage moved = image.copy(source);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(source.topLeft() + QPoint(dx, dy), moved);
    }
    TRect uncovered = TRect::FromQRect(area);
    // A diagonal move uncovers an L shape, which one rectangle cannot describe.
    if (dx != 0 && dy != 0)
        return uncovered;
    // The strip lies on the side the pixels left. For an area from 10 to 110, dx = 5 uncovers 10
    // to 15 and dx = -5 uncovers 105 to 110.
    if (dx > 0)
        uncovered.Right = uncovered.Left + dx;
    else if (dx < 0)
        uncovered.Left = uncovered.Right + dx;
    else if (dy > 0)
        uncovered.Bottom = uncovered.Top + dy;
    else
        uncovered.Top = uncovered.Bottom + dy;
    return uncovered;
}

}  // namespace vcl
