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
    return int(std::lround(Size * double(kPixelsPerInch) / 72.0));
}

QFont TFont::ToQFont() const
{
    QFont font(Name);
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

}  // namespace vcl
