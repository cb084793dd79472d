#pragma once

// The class library's font dialog component: the font it opens with and returns, the size
// limits it keeps the choice within when LimitSize is on, and an "Apply" button when OnApply
// is set. The dialog itself is the prompt seam's (platform/vcl/prompt.h), so tests answer it
// from a script. Qt's dialog cannot hide the sizes outside the limits, so a size chosen
// outside them is brought to the nearest limit, for the chosen and each applied font alike.
// Main thread only.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"

#include <functional>

namespace vcl {

class TFontDialog : public TComponent {
public:
    explicit TFontDialog(TComponent* owner);

    TFont Font;
    bool LimitSize = false;  // the class library's fdLimitSize option
    int MinFontSize = 0;  // 0: no lower limit
    int MaxFontSize = 0;  // 0: no upper limit
    // The font shown when the user presses "Apply" (the dialog stays open).
    std::function<void(TFontDialog* sender, const TFont& font)> OnApply;

    // True when the user chose a font: Font is that font, within the limits.
    bool Execute();
    // The font's size within the limits (unchanged without LimitSize).
    TFont Limited(TFont font) const;
};

}  // namespace vcl
