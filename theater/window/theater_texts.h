#pragma once

// The theater window's own translatable text arrays, with their English texts. A language's
// text table replaces them by array name (LoadTheaterTexts); an entry the table does not
// provide keeps its current text. The arrays of the views (view_texts.h, nav_history_texts.h)
// and of the library (album_texts.h, date_filters.h) are theirs and load with their owners.
// Window thread only.

#include <QStringList>

// The to-go window (13): 0 "Cancel", 1 "Start", 2 "Remove All Jobs", 3 "Remove Job",
// 4 "device is not ready", 5 "device is not ready, need ", 6 "using", 7 "missing", 8 "of",
// 9 "free of", 10 "Test Copy", 11 "Options", 12 "Drives".
extern QStringList gAToGoStrings;
// The key grids (5): the headers "Function", "Hotkey 1", "Hotkey 2", then "Custom" and
// "No global hotkeys".
extern QStringList mgHotkeyStrings;
// The captions of the 58 hotkey functions in their fixed order ("play" ... "toggle autoamp");
// the English captions are also the functions' keys in the hotkey files.
extern QStringList mgTransHotkeyIds;

// Replaces each array, in the window's order, from the loaded text table (gControlTextChanger);
// nothing without one.
void LoadTheaterTexts();
