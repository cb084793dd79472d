#pragma once

// The one-shot redraw kinds: a caller sets one, asks for a repaint, and the repaint paints and
// presents only that kind's rectangle (base/redraw_regions.h), then clears them all. Window thread.

#include "theater/window/base/redraw_regions.h"

// Only the browser area goes to the screen. The album browser's own slide paints and presents
// its area itself and does not go through the window's repaint.
extern bool gRedrawBrowserOnly;
// The song-list area: the song-rating hover timer, another song of the album shown, and the
// play-state notice while the album stays the same (a pause).
extern bool gRedrawSongListsOnly;
// Only the lists are painted and presented: songs dragged over them.
extern bool gRedrawListsAreaOnly;
// The top down to the play bar, without the bars: the same song going on again (a resume).
extern bool gRedrawUpToPlayBar;

// The kind set (the first of the four in the order above), Complete when none is.
TRedrawKind PendingRedrawKind();
void ClearRedrawKinds();
