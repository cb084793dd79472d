#pragma once

// The outside last.fm player: the first top-level window of class "QWidget". On this desktop
// another program's windows are not in the window list the lookup reads (an X client's class is
// its program's name, never "QWidget"), so only a window of this process could match; the View
// menu therefore offers "Show last.fm player" only while the lookup finds one. Window thread only.

#include "platform/win/window.h"

// The player's window, or 0 when there is none.
win::HWND FindLastFmPlayer();
