// The clicks of the mini window's options menu (top-menu command 14): each switch kept in the
// display modes and in the settings the window writes when it closes; and its "Colors" items,
// each opening the colour dialog on one of the strip's own colours ("Use main window colors"
// off): the strip follows the dialog's colour while it is open, keeps the chosen one on OK and
// takes back the one it had on Cancel.

#include "foundation/process/program_globals.h"
#include "platform/vcl/prompt.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/settings.h"
#include "theater/window/menus/display_modes.h"
#include "theater/window/menus/menus.h"

void TWindowMenuHost::MiniOptionClick(TMiniOption option)
{
    TDisplayModes& modes = *displayModes_;
    TDisplayModeOptions& options = modes.Options;
    auto& settings = settings_.MiniPlayer;
    switch (option) {
    case TMiniOption::UseMainColors:
        settings.UseMainColors = !settings.UseMainColors;
        views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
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

void TWindowMenuHost::MiniColorClick(int tag)
{
    auto& mini = settings_.MiniPlayer;
    vcl::TColor* const edited = tag == kMiniFontColor ? &mini.FontColor
        : tag == kMiniHeaderColor                     ? &mini.HeaderColor
        : tag == kMiniControlsColor                   ? &mini.ControlsColor
                                                      : nullptr;
    if (!edited)
        return;
    // No fade may dim the strip under the dialog while the user compares colours on it.
    TDisplayModes& modes = *displayModes_;
    modes.HoldOpaque();
    const vcl::TColor remembered = *edited;
    const auto show = [this, edited](vcl::TColor color) {
        *edited = color;
        views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    };
    vcl::TColor chosen = remembered;
    show(vcl::Prompt().ChooseColorLive(chosen, show) ? chosen : remembered);
    // Unless the window closed meanwhile.
    if (gAppState <= 1)
        modes.ResumeMouseOver();
}
