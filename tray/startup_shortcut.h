#pragma once

// The tray's start-up shortcut: the freedesktop autostart entry "ZorvaneTray.desktop" in the
// user's autostart folder ($XDG_CONFIG_HOME/autostart), which starts the tray program when the
// user logs on. It is the user's own: nothing is written for other users, and removing it
// removes only this file. Main thread.

#include <QString>

// The entry's path.
QString StartupShortcutPath();

// Make: writes the entry as a shell link to `program` (its Exec line quoted and escaped, so any
// folder name reaches the program whole; written safely, an old entry stays whole until the new
// one is complete). Remove: deletes the entry when present. True when the entry is then as
// asked.
bool SetStartupShortcut(bool make, const QString& program);
