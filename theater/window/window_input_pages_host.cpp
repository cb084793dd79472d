// The window's answers that block the mouse while the library manager runs, and that keep the
// scrobbler page current after each submission result.

#include "theater/window/frm_images.h"
#include "theater/window/scrobbler_page.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::BlockInput(bool block)
{
    common_.SetInputBlocked(block);
}

// A result shows on the page at once, not only at its next second.
void TWindowHosts::RefreshScrobblerPage()
{
    if (w_.scrobblerPage_)
        w_.scrobblerPage_->tmScrobblerUpdateTimer();
}
