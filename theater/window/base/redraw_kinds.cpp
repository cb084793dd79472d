/*
 * Holds the four flags as plain globals and reduces them to one kind by testing them in a fixed
 * order. If several are set, the earliest test wins until all are cleared together.
 */
#include "theater/window/base/redraw_kinds.h"

bool gRedrawBrowserOnly = false;
bool gRedrawSongListsOnly = false;
bool gRedrawListsAreaOnly = false;
bool gRedrawUpToPlayBar = false;

TRedrawKind PendingRedrawKind()
{
    if (gRedrawBrowserOnly)
        return TRedrawKind::BrowserOnly;
    if (gRedrawSongListsOnly)
        return TRedrawKind::SongListsOnly;
    if (gRedrawListsAreaOnly)
        return TRedrawKind::ListsAreaOnly;
    if (gRedrawUpToPlayBar)
        return TRedrawKind::UpToPlayBar;
    return TRedrawKind::Complete;
}

void ClearRedrawKinds()
{
    gRedrawBrowserOnly = gRedrawSongListsOnly = gRedrawListsAreaOnly = gRedrawUpToPlayBar = false;
}
