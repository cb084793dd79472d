/*
 * Converts between colours and the positions of the picker's two marks. HueSatPoint and
 * LumIndicatorTop place the marks for a colour, and PickerColor reads them back with the inverse
 * formulas, so both directions must change together.
 */
#include "theater/window/options/color_picker_geometry.h"

#include <QColor>

#include <algorithm>
#include <cmath>

THsl ColorToHsl(vcl::TColor color)
{
    const QColor c(vcl::GetRValue(color), vcl::GetGValue(color), vcl::GetBValue(color));
    float h = 0, s = 0, l = 0;
    c.getHslF(&h, &s, &l);
    // Greys have no hue (Qt answers -1): they sit at the left edge.
    return {std::max(0.0, double(h)), double(s), double(l)};
}

vcl::TColor HslToColor(const THsl& hsl)
{
    // Qt gives an invalid colour for components outside 0..1, hence the clamping.
    const QColor c = QColor::fromHslF(float(std::clamp(hsl.H, 0.0, 1.0)), float(std::clamp(hsl.S, 0.0, 1.0)),
                                      float(std::clamp(hsl.L, 0.0, 1.0)));
    return vcl::RGB(c.red(), c.green(), c.blue());
}

QPoint HueSatPoint(const THsl& hsl, QSize field)
{
    // In a 200 x 100 field, hue 0.25 and saturation 0.8 give (50, 20).
    return {int(std::lround(field.width() * hsl.H)), int(std::lround((1.0 - hsl.S) * field.height()))};
}

QPoint ClampToField(QPoint point, QSize field)
{
    // The full width and height are allowed, so hue 1.0 and saturation 0.0 can be reached. The
    // inner max keeps the bounds in order for a negative size, as std::clamp requires.
    return {std::clamp(point.x(), 0, std::max(0, field.width())),
            std::clamp(point.y(), 0, std::max(0, field.height()))};
}

int ClampLumIndicatorTop(int top, int stripTop, int stripHeight)
{
    return std::clamp(top, stripTop - kLumIndicatorOffset,
                      stripTop + std::max(0, stripHeight) - kLumIndicatorOffset);
}

int LumIndicatorTop(double luminance, int stripTop, int stripHeight)
{
    // Luminance 0.75 on a strip at 10 of height 100 gives 10 - 4 + 25 = 31.
    const int top = stripTop - kLumIndicatorOffset + int(std::lround((1.0 - luminance) * stripHeight));
    return ClampLumIndicatorTop(top, stripTop, stripHeight);
}

int LumIndicatorTopAt(int y, int stripTop, int stripHeight, int indicatorHeight)
{
    return ClampLumIndicatorTop(y + stripTop + indicatorHeight / 2 - kLumIndicatorOffset, stripTop,
                                stripHeight);
}

vcl::TColor PickerColor(QPoint cross, QSize field, int indicatorTop, int stripTop, int stripHeight)
{
    THsl hsl;
    hsl.H = field.width() > 0 ? double(cross.x()) / field.width() : 0.0;
    hsl.S = field.height() > 0 ? 1.0 - double(cross.y()) / field.height() : 0.0;
    // Top 31 on that strip gives 1 - (31 - 10 + 4) / 100 = 0.75 again; an empty strip gives 0,
    // which is black.
    hsl.L = stripHeight > 0 ? 1.0 - double(indicatorTop - stripTop + kLumIndicatorOffset) / stripHeight : 0.0;
    return HslToColor(hsl);
}
