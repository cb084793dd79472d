#pragma once

// The translatable texts of the theater's lists with their English values. The window replaces
// them from the language's text table when the language changes (LoadViewTexts).

#include <QStringList>

// The album card: "Year?", "Genre:", "Folder:", "Track List".
extern QStringList gMRTexts;
// The names of the song-list tabs: "Playlists", "Queues", "Browser", "History", "Charts".
extern QStringList gMRListNames;
// Under an empty list: "click here to disable song rating filter", "all songs have been
// filtered out".
extern QStringList gMRHints;

// Each list from the control-text entry of its name (a list without entry keeps its texts).
void LoadViewTexts();
