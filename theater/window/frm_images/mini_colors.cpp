// The mini window's own colours: with "Use main window colors" off the strip paints its text,
// its top line's marks and its controls in the colours of its "Colors" menu (chosen there,
// adapters/mini_options.cpp).

#include "theater/window/frm_images/frm_images.h"

bool TFrmImages::MiniOwnColors() const
{
    return displayMode_ == 1 && !settings_.MiniPlayer.UseMainColors;
}
