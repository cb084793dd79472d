#pragma once

// Starting the theater's chosen outside player on a song file or a playlist. The player's
// command line is split once into program and arguments, the file goes in as one argument of its
// own (external_player.h), and enqueueing puts "/ADD" before the player's own arguments, the
// switch the players of the ".m3u" list take for "add to what plays". No shell ever runs it.
// Window thread.

#include <QString>

// False for an empty command or a program that could not be started.
bool RunPlayerWithPlaylist(const QString& command, bool enqueue, const QString& file);
