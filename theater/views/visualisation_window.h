#pragma once

// The visualisation panel in the whole theater window and back. Going full: the album search
// box's enabled state is kept, the box disabled and hidden, and the panel covers the client
// area (one pixel more each way). Coming back: the panel returns to the main picture's box (as
// wide as high), the window is redrawn and marked active, and the search box gets its state
// back and shows again. Only the window's own panel moves: no outside visualisation program
// window exists to follow it. Window thread only.

class TTheaterViewServices;

void ToggleVisualisationFullWindow(TTheaterViewServices& Window);
// Whether the visualisation fills the window.
bool IsVisualisationFullWindow();
