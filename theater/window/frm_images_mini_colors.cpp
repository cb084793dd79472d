// The mini window's own colours: with "Use main window colors" off the strip paints its text,
// its top line's marks and its controls in the colours of its "Colors" menu. Each item there
// opens the colour dialog on one of them; the strip follows the dialog's colour while it is
// open, keeps the chosen one on OK and takes back the one it had on Cancel.

#include "foundation/process/program_globals.h"
#include "platform/vcl/prompt.h"
#include "theater/window/display_modes.h"
#include "theater/window/frm_images.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_menus_host.h"

void TWindowMenuHost::MiniColorClick(int tag)
{
    auto& mini = w_.settings_.MiniPlayer;
    vcl::TColor* const edited = tag == kMiniFontColor ? &mini.FontColor
        : tag == kMiniHeaderColor                     ? &mini.HeaderColor
        : tag == kMiniControlsColor                   ? &mini.ControlsColor
                                                      : nullptr;
    if (!edited)
        return;
    // No fade may dim the strip under the dialog while the user compares colours on it.
    TDisplayModes& modes = *w_.displayModes_;
    modes.HoldOpaque();
    const vcl::TColor remembered = *edited;
    const auto show = [this, edited](vcl::TColor color) {
        *edited = color;
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    };
    vcl::TColor chosen = remembered;
    show(vcl::Prompt().ChooseColorLive(chosen, show) ? chosen : remembered);
    // Unless the window closed meanwhile.
    if (gAppState <= 1)
        modes.ResumeMouseOver();
}

bool TFrmImages::MiniOwnColors() const
{
    return displayMode_ == 1 && !settings_.MiniPlayer.UseMainColors;
}
