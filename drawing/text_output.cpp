/*
 * Measures text in the canvas's current font and draws it cut, wrapped, centred, shaded or with a
 * highlighted match. The output functions follow one pattern: set style and colour where asked,
 * measure, shorten if needed, then draw with a clear brush. The order counts, since a changed
 * style changes the widths. Font and brush changes mostly stay on the canvas afterwards, so a
 * caller that needs the old state has to save it. Functions that take a rectangle by reference
 * fill it with the area of the output.
 */
#include "drawing/text_output.h"

#include "drawing/colors.h"
#include "drawing/shapes.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kTwoDots = QStringLiteral("..");
// Marks cuts in word mode and the lead-in before a match; cuts by character use the two dots
// above. matchHighlighted relies on the length of three.
const QString kThreeDots = QStringLiteral("...");

// A style of 0 means keep the present one, so a bold font cannot be made plain through this
// helper.
void applyStyleAndColor(vcl::TCanvas& canvas, vcl::TFontStyles style, vcl::TColor color)
{
    if (style != 0) {
        canvas.Font.Style = style;
    }
    if (color != kKeepFontColor) {
        canvas.Font.Color = color;
    }
}

// With a clear brush the text does not paint a box over what lies behind it. The brush is left
// clear.
void setTransparent(vcl::TCanvas& canvas)
{
    canvas.Brush.Style = vcl::TBrushStyle::bsClear;
}

// First cuts by estimate, then one character at a time. For a text 200 wide, dots of 8, a limit of
// 150 and an M of 12, the estimate is 58 / 12 = 4 characters. A text of one character comes back
// whole even if it is too wide.
QString elideCharacters(QString text, const vcl::TCanvas& canvas, int maxWidth, bool withEllipsis)
{
    if (text.size() <= 1 || canvas.TextWidth(text) <= maxWidth) {
        return text;
    }
    const int widthM = std::max(1, canvas.TextWidth(QStringLiteral("M")));
    const int widthE = withEllipsis ? canvas.TextWidth(kTwoDots) : 0;
    const int cut = std::clamp((canvas.TextWidth(text) + widthE - maxWidth) / widthM, 0, int(text.size()));
    text.chop(cut);
    // M is a wide letter, so the estimate tends to cut too little and this loop removes the rest.
    // It stops at one character, even if that and the dots still exceed the limit.
    while (text.size() >= 2 && widthE + canvas.TextWidth(text) > maxWidth) {
        text.chop(1);
    }
    return withEllipsis ? text + kTwoDots : text;
}

// The rectangle of a centred output and, when the text is too wide, its fitted text.
QString fitCentered(vcl::TCanvas& canvas, int x1, int y, vcl::TRect& rect, const QString& text, int x2)
{
    rect = vcl::Rect(x1, y, x2, y + canvas.TextHeight(text) + 1);
    // The column x2 counts as usable: from 0 to 100 a text 101 wide is left whole, and one of 102
    // is cut to 100 without dots.
    if (x2 - x1 < canvas.TextWidth(text) - 1) {
        return ElideText(text, canvas, x2 - x1, false, false);
    }
    return text;
}

// From 10 to 109 a text 40 wide starts at 10 + 60 / 2 = 40. A text wider than the span starts at
// x1 instead of left of it.
int centredStart(const vcl::TCanvas& canvas, int x1, const QString& shown, int x2)
{
    return x1 + std::max(0, (x2 + 1 - x1 - canvas.TextWidth(shown)) / 2);
}

void matchHighlighted(vcl::TCanvas& canvas, int x1, int y, vcl::TRect& rect, vcl::TFontStyles style,
                      vcl::TColor color, vcl::TColor highlight, const QString& needle, const QString& text,
                      int x2, bool centred)
{
    // Positions count from 1, and 0 stands for no match; an empty needle is treated the same way.
    int p = needle.isEmpty() ? 0 : PosNormalized(needle, text);
    if (p == 0) {
        if (centred) {
            TextOutFitCentered(canvas, x1, y, rect, style, color, text, x2);
        } else {
            rect = vcl::Rect(x1, y, x2, y + canvas.TextHeight(text) + 1);
            TextOutElided(canvas, x1, y, true, false, x2 - x1 + 1, text);
        }
        return;
    }
    if (style != 0) {
        canvas.Font.Style = style;
    }
    const vcl::TColor remembered = canvas.Font.Color;
    if (color != kKeepFontColor) {
        canvas.Font.Color = color;
    }
    const int height = canvas.TextHeight(text);
    rect = vcl::Rect(x1, y, x2, y + height + 1);
    QString shown = text;
    if (x2 - x1 < canvas.TextWidth(text)) {
        // If the text up to the end of the match fits, the cut can go at the end. Otherwise the
        // output starts at the match behind three dots, which puts the match at position 4
        // wherever it was before.
        if (canvas.TextWidth(text.left(p - 1 + needle.size())) < x2 - x1) {
            shown = elideCharacters(text, canvas, x2 - x1, true);
        } else {
            shown = elideCharacters(kThreeDots + text.mid(p - 1), canvas, x2 - x1, true);
            p = 4;
        }
    }
    setTransparent(canvas);
    int x = centred ? x1 + std::max(0, (x2 - x1 - canvas.TextWidth(shown) + 1) / 2) : x1;
    // In a very narrow span the cut can remove the match altogether: one leading dot plus the two
    // closing ones make 3 characters, fewer than position 4. The remainder is then drawn without a
    // highlight.
    if (shown.size() < p) {
        canvas.TextOut(x, y, shown);
        canvas.Font.Color = remembered;
        return;
    }
    // Keeps the highlight inside the shortened text: with a needle of 5, a shown text of 7 and
    // position 4 it covers 7 - 4 + 1 = 4 characters.
    const int n = std::min(int(needle.size()), int(shown.size()) - p + 1);
    const QString before = shown.left(p - 1);
    const QString match = shown.mid(p - 1, n);
    canvas.TextOut(x, y, before);
    x += canvas.TextWidth(before);
    const vcl::TColor inForce = canvas.Font.Color;
    const vcl::TColor brush = canvas.Brush.Color;
    // The fill needs a solid brush, but the text was set up with a clear one. The brush goes back
    // to clear before the match is written, or the text would paint its own background over the
    // highlight.
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = highlight;
    canvas.FillRect(vcl::Rect(x, y, x + canvas.TextWidth(match) + 1, y + height + 1));
    canvas.Brush.Color = brush;
    setTransparent(canvas);
    canvas.Font.Color = vcl::clBlack;
    canvas.TextOut(x, y, match);
    x += canvas.TextWidth(match);
    canvas.Font.Color = remembered;
    canvas.TextOut(x, y, shown.mid(p - 1 + n));
    canvas.Font.Color = inForce;
}

}  // namespace

// Grows in steps of 2 and returns the first size at which the text exceeds a limit or the next
// step would reach MaxSize. From 8 with a MaxSize of 14 and room to spare, it tries 8, 10 and 12
// and returns 12. The font is left at the returned size.
int FitFontSize(const QString& Text, vcl::TCanvas& Canvas, int MaxWidth, int MaxSize, int MinSize,
                int MaxHeight)
{
    int size = std::max(MinSize, 7);
    for (;;) {
        Canvas.Font.Size = size;
        // Size and Height are handled as a pair in these functions: Height goes to 0 whenever Size
        // is set.
        Canvas.Font.Height = 0;
        if (Canvas.TextWidth(Text) > MaxWidth || Canvas.TextHeight(Text) > MaxHeight || size + 2 >= MaxSize) {
            return size;
        }
        size += 2;
    }
}

// Fits has to measure with this same canvas, as the font is changed between calls. A font that
// fits at once stays untouched; when nothing fits, the font is left at the last size tried.
bool ShrinkFontUntil(vcl::TCanvas& Canvas, const std::function<bool()>& Fits)
{
    if (Fits())
        return true;
    // Turns pixels into points, so a font given by Height works too: at 96 pixels per inch, 16
    // pixels are 12 points, and the first smaller size tried is 11.
    int size = int(std::lround(Canvas.Font.PixelHeight() * 72.0 / vcl::kPixelsPerInch));
    while (size > kReadableFontFloor) {
        Canvas.Font.Size = --size;
        Canvas.Font.Height = 0;
        if (Fits())
            return true;
    }
    return false;
}

bool ShrinkFontToFit(const QString& Text, vcl::TCanvas& Canvas, int MaxWidth)
{
    return ShrinkFontUntil(Canvas, [&] { return Canvas.TextWidth(Text) <= MaxWidth; });
}

// Fills each line with as many words as fit. With words 40 wide, a space of 5 and a limit of 100,
// two words take 85 and the third starts a new line. A text that fits whole keeps its spacing;
// otherwise runs of spaces shrink to one. Blank text gives no lines.
QStringList WrapTextLines(const QString& Text, const vcl::TCanvas& Canvas, int MaxWidth)
{
    if (Canvas.TextWidth(Text) <= MaxWidth)
        return Text.trimmed().isEmpty() ? QStringList() : QStringList {Text};
    QStringList lines;
    QString line;
    for (const QString& word : Text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (Canvas.TextWidth(longer) <= MaxWidth) {
            line = longer;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // A single word wider than the line is cut with dots, not split over two lines.
        line = Canvas.TextWidth(word) <= MaxWidth ? word : elideCharacters(word, Canvas, MaxWidth, true);
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// Word mode may return a text that is still too wide: it stops below 6 characters or when no
// further break is found.
QString ElideText(const QString& Text, const vcl::TCanvas& Canvas, int MaxWidth, bool WithEllipsis,
                  bool WordMode)
{
    if (!WordMode) {
        return elideCharacters(Text, Canvas, MaxWidth, WithEllipsis);
    }
    static const QString breaks = QStringLiteral(" -,.\"'");
    QString text = Text;
    while (text.size() >= 6 && Canvas.TextWidth(text) > MaxWidth) {
        const QString shorter = ShortenAtBreakChar(text, WithEllipsis ? kThreeDots : QString(), breaks);
        // Without this test a text that cannot be shortened further would keep the loop running
        // forever.
        if (shorter == text) {
            break;
        }
        text = shorter;
    }
    return text;
}

// Returns the x just behind the drawn text, so the next piece can follow on the same line: from
// 10, a shown width of 40 gives 50.
int TextOutElided(vcl::TCanvas& Canvas, int X, int Y, bool WithEllipsis, bool WordMode, int MaxWidth,
                  const QString& Text)
{
    const QString shown = ElideText(Text, Canvas, MaxWidth, WithEllipsis, WordMode);
    setTransparent(Canvas);
    Canvas.TextOut(X, Y, shown);
    return X + Canvas.TextWidth(shown);
}

// MaxWidth limits the text and BoxWidth places it, each on its own. In a box of 200 a shown text
// 80 wide starts at X + 60.
void TextOutElidedCentered(vcl::TCanvas& Canvas, int X, int Y, bool WithEllipsis, bool WordMode, int BoxWidth,
                           int MaxWidth, const QString& Text)
{
    const QString shown = ElideText(Text, Canvas, MaxWidth, WithEllipsis, WordMode);
    setTransparent(Canvas);
    Canvas.TextOut(X + BoxWidth / 2 - Canvas.TextWidth(shown) / 2, Y, shown);
}

// Does not shorten: a text that is too wide starts at X1 and runs past X2. The result is X2
// whatever the text's width.
int TextOutCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TFontStyles Style, vcl::TColor Color,
                    const QString& Text, int X2)
{
    applyStyleAndColor(Canvas, Style, Color);
    const int pad = std::max(0, (X2 - X1 - Canvas.TextWidth(Text) + 1) / 2);
    setTransparent(Canvas);
    Canvas.TextOut(X1 + pad, Y, Text);
    return X2;
}

void TextOutCenteredClipped(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                            vcl::TColor Color, const QString& Text, int X2)
{
    applyStyleAndColor(Canvas, Style, Color);
    const int width = Canvas.TextWidth(Text);
    const int pad = std::max(0, (X2 - X1 - width + 1) / 2);
    Rect = vcl::Rect(X1 + pad, Y, X2 - pad, Y + Canvas.TextHeight(Text) + 1);
    setTransparent(Canvas);
    // The padding is 0 whenever this branch is taken, so the clipping rectangle spans X1 to X2
    // exactly.
    if (X2 - X1 < width) {
        Canvas.TextRect(Rect, X1 + pad, Y, Text);
    } else {
        Canvas.TextOut(X1 + pad, Y, Text);
    }
    // Rect was narrowed to the text for drawing; the caller gets the whole span back.
    Rect.Left = X1;
    Rect.Right = X2;
}

// The canvas belongs to the bitmap, so a size set here is put back, Height included. Style and
// colour are not.
void TextOutCentered32(TBitmap32& Bitmap, int X1, int Y, vcl::TRect& Rect, bool Above, int FontSize,
                       vcl::TFontStyles Style, vcl::TColor Color, const QString& Text, int X2)
{
    vcl::TCanvas& canvas = Bitmap.Canvas();
    const int previousSize = canvas.Font.Size;
    const int previousHeight = canvas.Font.Height;
    if (FontSize > 0) {
        canvas.Font.Size = FontSize;
        canvas.Font.Height = 0;
    }
    // Measured after the size is set. With Above, a Y of 50 and a height of 14 the text starts at
    // 35, and Rect ends at 35 + 14 + 1 = 50, exactly at Y.
    const int y = Above ? Y - canvas.TextHeight(Text) - 1 : Y;
    TextOutCenteredClipped(canvas, X1, y, Rect, Style, Color, Text, X2);
    if (FontSize > 0) {
        canvas.Font.Size = previousSize;
        canvas.Font.Height = previousHeight;
    }
}

void TextOutFitCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                        vcl::TColor Color, const QString& Text, int X2)
{
    applyStyleAndColor(Canvas, Style, Color);
    const QString shown = fitCentered(Canvas, X1, Y, Rect, Text, X2);
    setTransparent(Canvas);
    Canvas.TextOut(centredStart(Canvas, X1, shown, X2), Y, shown);
}

// The background is made from the canvas's brush colour, so the caller sets that first.
void TextOutShaded(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, int LightenBottom, int LightenTop,
                   vcl::TFontStyles Style, vcl::TColor Color, const QString& Text, int X2)
{
    applyStyleAndColor(Canvas, Style, Color);
    const QString shown = fitCentered(Canvas, X1, Y, Rect, Text, X2);
    const int x = centredStart(Canvas, X1, shown, X2);
    if (LightenBottom == 0 && LightenTop == 0) {
        // A solid brush lets TextRect fill the rectangle behind the text in one step.
        Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
        Canvas.TextRect(Rect, x, Y, shown);
        return;
    }
    // Both ends of the gradient are derived from this colour, which is put back once the gradient
    // is drawn.
    const vcl::TColor brush = Canvas.Brush.Color;
    DrawGradientRect(Canvas, Rect, LightenColor(brush, LightenTop, false), true, false,
                     LightenColor(brush, LightenBottom, false));
    Canvas.Brush.Color = brush;
    setTransparent(Canvas);
    Canvas.TextOut(x, Y, shown);
}

void TextOutMatchHighlighted(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect, vcl::TFontStyles Style,
                             vcl::TColor Color, vcl::TColor HighlightColor, const QString& Needle,
                             const QString& Text, int X2)
{
    matchHighlighted(Canvas, X1, Y, Rect, Style, Color, HighlightColor, Needle, Text, X2, false);
}

void TextOutMatchHighlightedCentered(vcl::TCanvas& Canvas, int X1, int Y, vcl::TRect& Rect,
                                     vcl::TFontStyles Style, vcl::TColor Color, vcl::TColor HighlightColor,
                                     const QString& Needle, const QString& Text, int X2)
{
    matchHighlighted(Canvas, X1, Y, Rect, Style, Color, HighlightColor, Needle, Text, X2, true);
}
