#pragma once

// Starting an external player program. The configured command line is split once into a
// program and its arguments (double quotes group words, as a shell would, but no shell ever
// runs it); a file name is then put in as one argument of its own, or in place of the
// placeholder (the "%" and the character after it) inside the argument that holds it, so
// no character of a file name can become an option, a word break or a shell command.
// Environment variables ($NAME, ${NAME}) are expanded in each word after the split.

#include <QString>
#include <QStringList>

struct TExternalCommand {
    QString Program;  // empty when the command line holds no program
    QStringList Arguments;
    QString WorkingFolder;  // empty = the caller's
};

// The command for playing fileName (made absolute, so a name that starts with "-" stays a
// file): without a placeholder the file is appended as the last argument; with one, it
// replaces the placeholder. The working folder is the file's folder.
TExternalCommand BuildPlayCommand(const QString& commandLine, const QString& fileName);

// The command for a player command ("/PAUSE", "/PLAY" or empty): without a placeholder the
// command is the one argument appended (none when empty); with one, it replaces it.
TExternalCommand BuildPlayerCommand(const QString& commandLine, const QString& command);

// Starts the program detached, without waiting and without a shell; false when it could not
// be started (callers of the engine do not act on it).
bool StartExternalCommand(const TExternalCommand& command);

// OpenWithExternalPlayer and SendExternalPlayerCommand of the playback manager.
bool OpenWithExternalPlayer(const QString& program, const QString& fileName);
bool SendExternalPlayerCommand(const QString& program, const QString& command);

// A new, private file for the playlist handed to a player ("OpenWithPlaylist.m3u" in a
// folder of its own, readable by the user only, under the runtime folder or else the temporary
// folder); empty when none can be made. The caller removes the folder when it is done with it.
QString NewPrivatePlaylistPath();
