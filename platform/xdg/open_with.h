#pragma once

// The programs the desktop offers to open a file of a MIME type with ("Open with"), read as the
// desktop reads them: the applications' .desktop files under $XDG_DATA_HOME and $XDG_DATA_DIRS
// (in "applications", sub-folders giving "dir-name.desktop" ids) and the mimeapps.list files of
// $XDG_CONFIG_HOME, $XDG_CONFIG_DIRS and the data folders' "applications", the user's first.
// Order: the default programs, the added associations, then every other program that names the
// type; a removed association leaves the list; a program is listed once. Hidden, NoDisplay and
// non-application entries, and those without an Exec line, are left out.
//
// Each program's command is its Exec line with the file's field code (%f, %F, %u, %U) made
// "%1" and the other field codes dropped; it is not split here, so it goes through the program
// starter's one split with the file as one argument (RunCommandLine). A line with a literal "%"
// ("%%") is left out: the starter would put the file there. Any thread.

#include <QList>
#include <QString>

struct TOpenWithProgram {
    QString Name;
    QString Command;
    QString DesktopId;  // "vlc.desktop"
};

// The programs for any of the types (a file's types and their aliases: the lists may name any).
QList<TOpenWithProgram> ReadOpenWithPrograms(const QStringList& MimeTypes);

// Every MIME type the desktop gives a file name by its extension, with their aliases (".m3u" is
// audio/x-mpegurl, and also the HLS playlist type); empty when unknown.
QStringList MimeTypesOfFileName(const QString& FileName);
