#pragma once

// The tray's translatable texts: the menu's changing captions and the tooltip's parts,
// replaced from the tray language file under "gTrayStrings" (entries it lacks keep the English
// ones). Main thread.

#include <QStringList>

// 0 "Close All", 1 "Close Studio", 2 "Close Theater", 3 "Exit Tray", 4 "Same Album",
// 5 "Same Artist", 6 "Similar to", 7 "Pause", 8 "Unpause", 9 "Dbl-click to launch Zorvane",
// 10 "Pause:", 11 "Play:".
extern QStringList gTrayStrings;

void LoadTrayStrings();
