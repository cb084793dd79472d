#pragma once

// The one-shot redraw kinds: a caller sets one, asks for a repaint, and the repaint paints and
// presents only that kind's rectangle (redraw_regions.h), then clears them all. Window thread.

#include "theater/window/redraw_regions.h"

// Each step of the album browser's slide: only the browser area goes to the screen.
extern bool gRedrawBrowserOnly;
// The song-rating hover timer and a new song of the album shown: the song-list area.
extern bool gRedrawSongListsOnly;
// A drag hovering over the lists: only the lists are painted.
extern bool gRedrawListsAreaOnly;
// A play-state change other than a start, pause or stop: the top down to the play bar.
extern bool gRedrawUpToPlayBar;

// The kind set (the first of the four in the order above), Complete when none is.
TRedrawKind PendingRedrawKind();
void ClearRedrawKinds();
