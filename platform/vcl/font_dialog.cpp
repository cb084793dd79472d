/*
 * Runs the font prompt and puts its result and each applied font through the same limiter; a
 * cancelled prompt leaves Font as it was.
 */
#include "platform/vcl/font_dialog.h"

#include "platform/vcl/prompt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace vcl {

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner)
{}

TFont TFontDialog::Limited(TFont font) const
{
    if (!LimitSize)
        return font;
    // A nonzero Height wins over Size: at 96 pixels per inch, -16 becomes 12 points.
    int size = font.Height != 0 ? int(std::lround(std::abs(font.Height) * 72.0 / kPixelsPerInch)) : font.Size;
    if (MinFontSize > 0)
        size = std::max(size, MinFontSize);
    if (MaxFontSize > 0)
        size = std::min(size, MaxFontSize);
    font.Size = size;
    // Left nonzero, Height would override the limited Size in another pass.
    font.Height = 0;
    return font;
}

bool TFontDialog::Execute()
{
    TFont chosen = Font;
    std::function<void(const TFont&)> apply;
    if (OnApply)
        apply = [this](const TFont& shown) { OnApply(this, Limited(shown)); };
    if (!Prompt().ChooseFontApply(chosen, apply))
        return false;
    Font = Limited(chosen);
    return true;
}

}  // namespace vcl
