// The window's answer that keeps the scrobbler page current after each submission result.

#include "theater/window/frm_images.h"
#include "theater/window/scrobbler_page.h"
#include "theater/window/window_hosts.h"


// A result shows on the page at once, not only at its next second.
void TWindowHosts::RefreshScrobblerPage()
{
    if (w_.scrobblerPage_)
        w_.scrobblerPage_->tmScrobblerUpdateTimer();
}
