#pragma once

#include "drawing/bitmap32.h"

// Pixel filters of the 32-bit bitmap. Each takes a destination and a source, which may be the
// same bitmap, gives the destination the source's size and works pixel by pixel. They raise
// std::invalid_argument on a missing bitmap (the only operations here that raise).

// Raises "The source is nil" for a null Src, else "Destination is nil" for a null Dst; then
// gives Dst the size of Src (keeping the pixels when it already has it).
void CheckFilterParams(TBitmap32* Dst, const TBitmap32* Src);

// Each Dst pixel keeps its colour and takes as alpha the Src pixel's intensity, scaled by
// Factor (rounded) when Factor is below 1.
void AlphaFromIntensity(TBitmap32* Dst, const TBitmap32* Src, float Factor);

// The bitwise complement of every Src pixel, alpha included.
void InvertBitmap(TBitmap32* Dst, const TBitmap32* Src);

// Grey by the Src intensity, with the Src alpha when KeepAlpha, else opaque.
void GrayscaleBitmap(TBitmap32* Dst, const TBitmap32* Src, bool KeepAlpha);

// In place: pixels whose colour equals KeyColor's (alpha ignored) get KeyAlpha, all others
// OtherAlpha; colours stay.
void ColorKeyAlpha(TBitmap32* Bitmap, TColor32 KeyColor, int KeyAlpha, int OtherAlpha);
