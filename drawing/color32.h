#pragma once

#include <QtGlobal>

// A 32-bit colour in the layout of the 32-bit bitmap's pixels: 0xAARRGGBB with straight alpha,
// the layout of QImage::Format_ARGB32, so pixel arithmetic works on the values as they are.
using TColor32 = quint32;

constexpr TColor32 kBlack32 = 0xFF000000u;
constexpr TColor32 kWhite32 = 0xFFFFFFFFu;

constexpr int AlphaComponent(TColor32 color)
{
    return int(color >> 24);
}
constexpr int RedComponent(TColor32 color)
{
    return int((color >> 16) & 0xFF);
}
constexpr int GreenComponent(TColor32 color)
{
    return int((color >> 8) & 0xFF);
}
constexpr int BlueComponent(TColor32 color)
{
    return int(color & 0xFF);
}

// Channels outside 0..255 are the caller's fault; they are masked, not clamped.
constexpr TColor32 Color32(int red, int green, int blue, int alpha = 255)
{
    return (TColor32(alpha & 0xFF) << 24) | (TColor32(red & 0xFF) << 16) | (TColor32(green & 0xFF) << 8)
        | TColor32(blue & 0xFF);
}

// The brightness the filters and the colour routines use: (R x 61 + G x 174 + B x 21) shr 8.
constexpr int Intensity(TColor32 color)
{
    return (RedComponent(color) * 61 + GreenComponent(color) * 174 + BlueComponent(color) * 21) >> 8;
}
