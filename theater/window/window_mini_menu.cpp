// The mini window's options menu (top-menu command 14, the options square of its top line): its
// check marks from the display modes' options, shown at the cursor while the mouse-over check
// rests (the fades must not run under an open menu); its clicks are in window_mini_options.cpp.
// The program has one skin, in a fixed folder: there is no list of skins to offer.

#include "foundation/process/program_globals.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "theater/window/display_modes.h"
#include "theater/window/frm_images.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_popup.h"

void TWindowHosts::ShowSkinsMenu()
{
    TDisplayModes& modes = *w_.displayModes_;
    const TDisplayModeOptions& options = modes.Options;
    TMiniOptionChecks checks;
    checks.UseMainColors = w_.settings_.MiniPlayer.UseMainColors;
    checks.AutoFocus = options.AutoFocus;
    checks.FadeOut = options.FadeOut;
    checks.AlwaysOnTop = options.AlwaysOnTop;
    checks.HideFromTaskbar = options.HideFromTaskbar;
    checks.ExitTheaterOnClose = w_.settings_.MiniPlayer.ExitTheaterOnClose;
    w_.menus_->SetMiniChecks(checks);
    modes.tmMouseOver->SetEnabled(false);
    w_.Popup().MyPopup(w_.menus_->mnSkins, -1, false, false, 0);
    // Unless "Exit" in the menu closed the window.
    if (gAppState <= 1)
        modes.tmMouseOver->SetEnabled(true);
}
