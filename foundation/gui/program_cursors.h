#pragma once

// The program's own cursor, a pointing hand (resources/cursors/HandPoint.xpm, built into the
// program): loaded into the screen's cursor table as cursors 1 and 2 and in place of the
// standard hand-point cursor, so that every window's links and clickable pictures show it.
// Main thread, once the application object exists and before the windows are made.

void LoadProgramCursors();
