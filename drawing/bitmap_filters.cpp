/*
 * Each filter hands a small function to forEachPixel, which has CheckFilterParams validate the
 * pair and size the destination, then walks the rows and writes every result over the destination
 * pixel. Both old values at a position are read before it is written, so filters can run in place.
 */
#include "drawing/bitmap_filters.h"

#include <stdexcept>

namespace {

// Runs `filter(source pixel, destination pixel)` over every pixel after the common checks.
template <typename Filter>
void forEachPixel(TBitmap32* dst, const TBitmap32* src, Filter filter)
{
    CheckFilterParams(dst, src);
    for (int y = 0; y < src->Height(); ++y) {
        const TColor32* in = src->ScanLine(y);
        TColor32* out = dst->ScanLine(y);
        for (int x = 0; x < src->Width(); ++x) {
            out[x] = filter(in[x], out[x]);
        }
    }
}

}  // namespace

void CheckFilterParams(TBitmap32* Dst, const TBitmap32* Src)
{
    if (Src == nullptr) {
        throw std::invalid_argument("The source is nil");
    }
    if (Dst == nullptr) {
        throw std::invalid_argument("Destination is nil");
    }
    // A deferred destination has a display size but no pixels, hence the null test. A bitmap
    // filtered onto itself is not resized, since SetSize would erase it.
    if (Dst != Src
        && (Dst->Width() != Src->Width() || Dst->Height() != Src->Height() || Dst->Image().isNull())) {
        Dst->SetSize(Src->Width(), Src->Height());
    }
}

void AlphaFromIntensity(TBitmap32* Dst, const TBitmap32* Src, float Factor)
{
    forEachPixel(Dst, Src, [Factor](TColor32 in, TColor32 out) {
        int alpha = Intensity(in);
        if (Factor < 1.0f) {
            alpha = int(alpha * Factor + 0.5f);
        }
        // The colour comes from the old destination, so one that was just resized stays black.
        return (out & 0x00FFFFFFu) | (TColor32(alpha) << 24);
    });
}

void InvertBitmap(TBitmap32* Dst, const TBitmap32* Src)
{
    // 0xFF102030 becomes 0x00EFDFCF: an opaque pixel turns fully transparent.
    forEachPixel(Dst, Src, [](TColor32 in, TColor32) { return ~in; });
}

void GrayscaleBitmap(TBitmap32* Dst, const TBitmap32* Src, bool KeepAlpha)
{
    forEachPixel(Dst, Src, [KeepAlpha](TColor32 in, TColor32) {
        const int grey = Intensity(in);
        return Color32(grey, grey, grey, KeepAlpha ? AlphaComponent(in) : 255);
    });
}

void ColorKeyAlpha(TBitmap32* Bitmap, TColor32 KeyColor, int KeyAlpha, int OtherAlpha)
{
    forEachPixel(Bitmap, Bitmap, [&](TColor32 in, TColor32) {
        const bool key = (in & 0x00FFFFFFu) == (KeyColor & 0x00FFFFFFu);
        return (in & 0x00FFFFFFu) | (TColor32((key ? KeyAlpha : OtherAlpha) & 0xFF) << 24);
    });
}
