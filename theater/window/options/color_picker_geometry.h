#pragma once

// Where the colour picker of the "Colors" options page puts its marks, and which colour they
// pick: the hue/saturation field (hue from left to right, saturation from bottom to top, at
// luminance 0.5) with its cross-hair, and the luminance strip (1.0 at the top, 0.0 at the
// bottom) with its indicator, whose top sits 4 pixels above the luminance it marks. Pure
// functions; any thread.

#include "platform/vcl/graphics.h"

#include <QPoint>
#include <QSize>

// Hue, saturation and luminance, each 0..1.
struct THsl {
    double H = 0, S = 0, L = 0;
};

THsl ColorToHsl(vcl::TColor color);
vcl::TColor HslToColor(const THsl& hsl);

inline constexpr int kLumIndicatorOffset = 4;

// The cross-hair's centre for a colour: (width x hue, (1 - saturation) x height).
QPoint HueSatPoint(const THsl& hsl, QSize field);
// A mouse point on the field, kept inside it.
QPoint ClampToField(QPoint point, QSize field);

// The indicator's top for a luminance, and any top kept between stripTop - 4 and
// stripTop + stripHeight - 4.
int LumIndicatorTop(double luminance, int stripTop, int stripHeight);
int ClampLumIndicatorTop(int top, int stripTop, int stripHeight);
// A press or move at y on the strip centres the indicator there.
int LumIndicatorTopAt(int y, int stripTop, int stripHeight, int indicatorHeight);

// The colour the marks pick: hue and saturation from the cross-hair, luminance from the
// indicator.
vcl::TColor PickerColor(QPoint cross, QSize field, int indicatorTop, int stripTop, int stripHeight);
