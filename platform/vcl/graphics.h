#pragma once

// The class library's drawing types: colours in their stored integer form, Windows-style
// rectangles (right and bottom just outside), pen, brush and font records.
//
// HiDPI policy: every picture and window surface works in device pixels with a device pixel
// ratio of 1, and font sizes in points are turned into pixels at a fixed 96 dots per inch, so
// the same text has the same metrics on every screen and in every test. A HiDPI desktop shows
// the windows scaled by Qt.

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

namespace vcl {

// 0x00BBGGRR: the layout colours are stored in settings and files with.
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor RGB(int r, int g, int b)
{
    return TColor(r & 0xFF) | TColor(g & 0xFF) << 8 | TColor(b & 0xFF) << 16;
}
constexpr int GetRValue(TColor c)
{
    return int(c & 0xFF);
}
constexpr int GetGValue(TColor c)
{
    return int(c >> 8 & 0xFF);
}
constexpr int GetBValue(TColor c)
{
    return int(c >> 16 & 0xFF);
}

// The opaque colour of a TColor (the high byte is ignored), and back.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// A rectangle as the drawing code computes with it: Right and Bottom lie just outside.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    // The point-in-rectangle test: left and top inclusive, right and bottom exclusive.
    constexpr bool Contains(const QPoint& p) const
    {
        return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom;
    }
    QRect ToQRect() const { return QRect(Left, Top, Width(), Height()); }
    static TRect FromQRect(const QRect& r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

constexpr TRect Rect(int left, int top, int right, int bottom)
{
    return {left, top, right, bottom};
}
constexpr TRect Bounds(int left, int top, int width, int height)
{
    return {left, top, left + width, top + height};
}

using TPoint = QPoint;

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum class TBrushStyle { bsSolid, bsClear };

// Pixels per inch of every font size conversion (see the HiDPI policy above).
constexpr int kPixelsPerInch = 96;

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = TPenStyle::psSolid;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

// A font as the class library describes it. Height, when not 0, is in pixels (negative: the
// character height, as the font records store it); otherwise Size in points gives the height.
struct TFont {
    QString Name = QStringLiteral("DejaVu Sans");
    int Size = 8;
    int Height = 0;
    TColor Color = clBlack;
    TFontStyles Style = 0;

    // The pixel height Qt is given: |Height|, or Size at kPixelsPerInch.
    int PixelHeight() const;
    QFont ToQFont() const;
};

// The font record of a Qt font: a size in points stays the size (Height 0), a size in pixels
// becomes the height; colour from `base`.
TFont FromQFont(const QFont& font, const TFont& base = {});

}  // namespace vcl
