#pragma once

// The theater window's own translatable text arrays, with their English texts. A language's
// text table replaces them by array name (LoadTheaterTexts); an entry the table does not
// provide keeps its current text. The arrays of the views (view_texts.h, nav_history_texts.h)
// and of the library (album_texts.h, date_filters.h) are theirs; LoadTheaterTexts replaces them
// too, since the window's language switch replaces every array of its table. Where an entry's
// English text is quoted nowhere it is empty until a language table gives it. Window thread only.

#include <QStringList>

// The filter row's 53 entries, index by index: captions ("All", "|", "Similar", ... "Top 10", ...
// "30's", ... "20's", the last three years as two digits, "|") and hints ("Show All Albums", ...).
extern QStringList aFilterNames;
extern QStringList aFilterHints;
// The sort bar's ten entries ("Artist", "Similarity", ... "Song Ratings") and hints.
extern QStringList mgSortTitles;
extern QStringList mgSortHints;
// The default order's caption by artist and by album: "Artist", "Album".
extern QStringList mgAltSortTitles;
// The first separator's hints: "Sort by Album", "Sorty by Artist", "Change to 'Sort by Album'",
// "Change to 'Sort by Artist'".
extern QStringList mgAltSortHints;
// The album-art search and information texts (5 and 4).
extern QStringList gAAlbumArtSearchText;
extern QStringList gAAlbumArtInfoText;
// The to-go window (13): 0 "Cancel", 1 "Start", 2 "Remove All Jobs", 3 "Remove Job",
// 4 "device is not ready", 5 "device is not ready, need ", 6 "using", 7 "missing", 8 "of",
// 9 "free of", 10 "Test Copy", 11 "Options", 12 "Drives".
extern QStringList gAToGoStrings;
// The colour clipboard's caption and hint (2 each).
extern QStringList mgClipboardText;
extern QStringList mgClipboardHint;
// The colour page (3): "Custom", the reload question, its caption "Color Manager".
extern QStringList mgColorStrings;
// The scrobbler page (18), in the order the page shows them: the three status lines, then its
// messages and captions.
extern QStringList mgScrobblerStrings;
// The thumbnail texts (7).
extern QStringList mgThumbStrings;
// The proxy page's connection test (4): the message, its caption, success, failure.
extern QStringList mgConnTestStrings;
// Texts of the main window (10): 1 "Stop", 2 "Start" (the sleep timer), 6 the size note of the
// statistics, 7 to 9 the question, its end and its caption when songs are deleted.
extern QStringList mgOtherMainStrings;
// What a folder scan did: "added", "updated", "removed".
extern QStringList mgScanActionStrings;
// Help texts (2).
extern QStringList mgHelpTexts;
// The key grids (5): the headers "Function", "Hotkey 1", "Hotkey 2", then "Custom" and
// "No global hotkeys".
extern QStringList mgHotkeyStrings;
// The captions of the 58 hotkey functions in their fixed order ("play" ... "toggle autoamp");
// the English captions are also the functions' keys in the hotkey files.
extern QStringList mgTransHotkeyIds;
// The mini player's question on leaving while the theater hides in the tray: its caption
// "Mini-Player" and the question.
extern QStringList mgMiniPlayStrings;
// The disk cache page (17): its captions, counters, buttons and questions.
extern QStringList mgDiskCacheStrings;

// The filter row's last three year entries for the current year: captions of Y - 2, Y - 1 and
// Y as two digits, hints "Show Albums from " and the year. Runs once when the program starts.
void SetFilterYearTexts(int currentYear);

// Replaces every array of the window's table, in its order, from the loaded text table
// (gControlTextChanger); nothing without one.
void LoadTheaterTexts();
