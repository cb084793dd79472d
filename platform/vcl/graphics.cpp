/*
 * Converts colours and font records between the class library's form and Qt's, handing font sizes
 * to Qt as pixels at the fixed kPixelsPerInch.
 */
#include "platform/vcl/graphics.h"

#include <cmath>
#include <cstdlib>

namespace vcl {

QColor ToQColor(TColor color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

int TFont::PixelHeight() const
{
    if (Height != 0)
        return std::abs(Height);
    // The default record (Size 8, Height 0) gives 8 * 96 / 72 = 10.67, rounded to 11 pixels.
    return int(std::lround(Size * double(kPixelsPerInch) / 72.0));
}

QFont TFont::ToQFont() const
{
    QFont font(Name);
    // Qt accepts no pixel size of 0 or less, so a record with Size and Height both 0 still gets 1.
    font.setPixelSize(std::max(1, PixelHeight()));
    font.setBold(Style & fsBold);
    font.setItalic(Style & fsItalic);
    font.setUnderline(Style & fsUnderline);
    font.setStrikeOut(Style & fsStrikeOut);
    // Metrics must not depend on the screen's hinting set-up.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

TFont FromQFont(const QFont& chosen, const TFont& base)
{
    TFont font = base;
    font.Name = chosen.family();
    // pixelSize() is -1 for a font set in points. A font of 16 pixels gives Height -16 and Size 16
    // * 72 / 96 = 12.
    if (chosen.pixelSize() > 0) {
        font.Height = -chosen.pixelSize();
        font.Size = int(std::lround(chosen.pixelSize() * 72.0 / kPixelsPerInch));
    } else {
        font.Height = 0;
        font.Size = int(std::lround(chosen.pointSizeF()));
    }
    font.Style = (chosen.bold() ? fsBold : 0u) | (chosen.italic() ? fsItalic : 0u)
        | (chosen.underline() ? fsUnderline : 0u) | (chosen.strikeOut() ? fsStrikeOut : 0u);
    return font;
}

}  // namespace vcl
