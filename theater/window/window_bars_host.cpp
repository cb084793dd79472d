// The window's answers about the quick help over the bars: the input it blocks while it shows,
// and its entry from the top menu.

#include "theater/window/frm_images.h"
#include "theater/window/quick_help_overlay.h"
#include "theater/window/window_hosts.h"

bool TWindowHosts::InputBlocked() const
{
    return common_.InputBlocked() || QuickHelpShown();
}

bool TWindowHosts::QuickHelpShown() const
{
    return w_.quickHelp_ && w_.quickHelp_->Mode;
}

void TWindowHosts::EnterQuickHelp()
{
    w_.ToggleQuickHelp();
}
