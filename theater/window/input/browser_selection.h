#pragma once

// The window's album-selection mode as the album browser's selection changes: 0 while nothing
// is selected, 1 once albums are; in mode 3 a change that leaves albums selected shows nothing
// new, so the screen is not redrawn. And what the main picture box shows in a mode. Pure
// functions.

struct TBrowserSelectionStep {
    int Mode = 0;
    // The screen is redrawn with the layout flag.
    bool Redraw = false;
};

TBrowserSelectionStep BrowserSelectionStep(int Mode, bool AnySelected);

// The box shows the main picture, except in mode 1 (the selected album's details) and mode 3
// (a web page laid over it).
bool ModeShowsPicture(int Mode);
