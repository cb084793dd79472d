/*
 * Caches resized and recoloured versions of one source picture. GetVariant tries the current
 * entry, then searches the list through FindVariant, and only then builds a new bitmap from the
 * source and appends it. Variants must never be empty and entry 0 must stay the source, since
 * Source() and new variants read it; Current must remain a valid index.
 */
#include "drawing/skin_graphic.h"

#include "drawing/crop_resize.h"
#include "drawing/shadows.h"

#include <algorithm>
#include <cmath>

TSkinGraphic::TSkinGraphic(std::unique_ptr<TBitmap32> Source)
{
    auto first = std::make_unique<TSkinGraphicItem>();
    // The size has to be read before Source is moved into the item; Source must not be null.
    first->Width = Source->Width();
    first->Height = Source->Height();
    first->Colorize = 0;
    first->Bitmap = std::move(Source);
    Variants.push_back(std::move(first));
}

bool TSkinGraphic::matches(const TSkinGraphicItem& item, int width, int height, double opacity,
                           TColor32 colorize, TColor32 background)
{
    return item.Width == width && item.Height == height && item.Opacity == opacity
        && item.Colorize == colorize && item.Background == background;
}

int TSkinGraphic::FindVariant(int Width, int Height, double Opacity, TColor32 Colorize,
                              TColor32 Background) const
{
    for (size_t i = 0; i < Variants.size(); ++i) {
        if (matches(*Variants[i], Width, Height, Opacity, Colorize, Background)) {
            return int(i);
        }
    }
    return -1;
}

TBitmap32* TSkinGraphic::GetVariant(int Width, int Height, double Opacity, TColor32 Colorize,
                                    TColor32 Background)
{
    if (matches(*Variants[Current], Width, Height, Opacity, Colorize, Background)) {
        return Variants[Current]->Bitmap.get();
    }
    const int found = FindVariant(Width, Height, Opacity, Colorize, Background);
    if (found >= 0) {
        Current = found;
        return Variants[Current]->Bitmap.get();
    }
    auto item = std::make_unique<TSkinGraphicItem>();
    item->Width = Width;
    item->Height = Height;
    item->Opacity = Opacity;
    item->Colorize = Colorize;
    item->Background = Background;
    item->Bitmap = CreateResized(Source(), Width, Height, sfLanczos);
    TBitmap32& bitmap = *item->Bitmap;
    if (Opacity != 1.0) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            TColor32* line = bitmap.ScanLine(y);
            for (int x = 0; x < bitmap.Width(); ++x) {
                // An Opacity of 0.5 turns alpha 200 into 100; the cap matters for values above 1.
                const int alpha = std::min(255, int(std::lround(AlphaComponent(line[x]) * Opacity)));
                line[x] = (line[x] & 0x00FFFFFFu) | (TColor32(alpha) << 24);
            }
        }
    }
    // Recolouring keeps alpha, which flattening then needs to mix in the background, so flattening
    // comes last.
    if (Colorize != kWhite32) {
        TintByLightness32(bitmap, Colorize);
    }
    if (Background != kBlack32) {
        FlattenOnColor32(bitmap, Background);
    }
    Variants.push_back(std::move(item));
    Current = int(Variants.size()) - 1;
    // The list holds pointers to items, so bitmaps handed out earlier stay valid when it grows.
    return Variants[Current]->Bitmap.get();
}
