#pragma once

#include "drawing/bitmap32.h"

#include <memory>
#include <vector>

// One variant of a skin shape: the source resized to one size, with one opacity, one recolouring
// and one background.
struct TSkinGraphicItem {
    std::unique_ptr<TBitmap32> Bitmap;
    double Opacity = 1.0;
    // Opaque black (0xFF000000) means none.
    TColor32 Background = kBlack32;
    // Opaque white (0xFFFFFFFF, -1 as a signed value) means none.
    TColor32 Colorize = kWhite32;
    int Width = 0;
    int Height = 0;
};

// A skin shape drawn at many sizes and colours: its source and every variant it was asked for,
// each made once (resized with Lanczos, alpha scaled by the opacity, recoloured by lightness,
// flattened onto the background) and kept for as long as the shape lives. Main thread.
class TSkinGraphic {
public:
    // Takes the source, which becomes the first variant (opacity 1, colourise 0, background
    // opaque black: no request matches it, requests carry opaque colours) and the current one.
    explicit TSkinGraphic(std::unique_ptr<TBitmap32> Source);

    // The current variant when it has exactly these values, else the first that has them, else
    // a new one; it becomes current. Opacity is compared exactly. The bitmap stays the shape's.
    TBitmap32* GetVariant(int Width, int Height, double Opacity, TColor32 Colorize, TColor32 Background);
    // The index of the first variant with these values; -1 when none.
    int FindVariant(int Width, int Height, double Opacity, TColor32 Colorize, TColor32 Background) const;

    TBitmap32& Source() { return *Variants.front()->Bitmap; }
    const TBitmap32& Source() const { return *Variants.front()->Bitmap; }

    std::vector<std::unique_ptr<TSkinGraphicItem>> Variants;
    int Current = 0;

private:
    static bool matches(const TSkinGraphicItem& item, int width, int height, double opacity,
                        TColor32 colorize, TColor32 background);
};
