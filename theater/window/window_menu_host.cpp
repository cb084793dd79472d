// TWindowHosts's answers about the top menu to the Help menu's command items, the mouse and the
// window's sizing: a top-menu command without an element, the window's main popup menu and the
// frame's zone under the mouse.

#include "theater/window/frm_images.h"
#include "theater/window/theater_menus.h"
#include "theater/window/window_hosts.h"

void TWindowHosts::TopMenuCommand(int command)
{
    w_.TopMenuCommand(command, vcl::TRect());
}


