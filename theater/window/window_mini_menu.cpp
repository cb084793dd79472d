// The mini window's options menu (top-menu command 14, the options square of its top line):
// each switch kept in the display modes and in the settings the window writes when it closes.
// The menu opens, with its check marks, from the top-menu adapter (window_top_menu_adapter.cpp).
// The program has one skin, in a fixed folder: there is no list of skins to offer.

#include "theater/window/display_modes.h"
#include "theater/window/frm_images.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_menus_host.h"

void TWindowMenuHost::MiniOptionClick(TMiniOption option)
{
    TDisplayModes& modes = *w_.displayModes_;
    TDisplayModeOptions& options = modes.Options;
    auto& settings = w_.settings_.MiniPlayer;
    switch (option) {
    case TMiniOption::UseMainColors:
        settings.UseMainColors = !settings.UseMainColors;
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
        return;
    case TMiniOption::AutoFocus:
        options.AutoFocus = settings.AutoFocus = !options.AutoFocus;
        return;
    case TMiniOption::FadeOut:
        options.FadeOut = settings.SkinFadeOut = !options.FadeOut;
        return;
    case TMiniOption::AlwaysOnTop:
        modes.ToggleAlwaysOnTop();
        settings.AlwaysOnTop = options.AlwaysOnTop;
        return;
    case TMiniOption::HideFromTaskbar:
        modes.ToggleHideFromTaskbar();
        return;
    case TMiniOption::ExitTheaterOnClose:
        settings.ExitTheaterOnClose = !settings.ExitTheaterOnClose;
        return;
    }
}
