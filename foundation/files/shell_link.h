#pragma once

// Shell links: a file that points at a program or document, as the studio's favourites and the
// tray's start-up entry keep them. On Linux a link is a freedesktop desktop entry, the format
// menus, file managers and the session's autostart folder read:
//
//   [Desktop Entry]
//   Type=Application
//   Name=<description>
//   Comment=<description>
//   Exec="<target>" <arguments>
//   Path=<working folder>
//   Icon=<icon>                 (only when there is one)
//
// A link to a folder (a favourite of the studio) is a link entry instead, which file managers
// open as the folder:
//
//   [Desktop Entry]
//   Type=Link
//   Name=<description>
//   URL=file://<target, its bytes percent-encoded>
//   Path=<working folder>
//
// The target is always quoted in Exec, with the desktop entry's escapes (\" \` \$ \\ inside the
// quotes, "%%" for a percent sign, then the value escapes \\ \n \t \r \s), so any path survives
// the round trip. A desktop entry has no show command, hot key or item list: reading gives
// SW_SHOWNORMAL, 0 and an empty list. Files are written whole (a reader never sees half an
// entry). Any thread.

#include <QByteArray>
#include <QString>

struct TShellLinkData {
    // Set by the caller: with it, resolving never asks the user anything (here it never does).
    static constexpr unsigned kNoUserInterface = 1;
    unsigned Flags = 0;

    QString Target;
    QString Arguments;
    QString Description;
    QString IconLocation;
    int IconIndex = 0;
    QString WorkingFolder;
    int ShowCommand = 0;
    int HotKey = 0;
    QByteArray IdList;
};

// Result codes of ReadShellLink.
constexpr int kShellLinkOk = 0;
constexpr int kShellLinkNotFound = 2;  // no such link file, or (resolving) no such target
constexpr int kShellLinkInvalid = 13;  // not a desktop entry of a program or document

// Writes the link file at linkPath pointing at target, described by description (target when
// empty), working in target's folder; a link entry when target is an existing folder. Returns linkPath, empty when the file cannot be written or
// target is empty.
QString CreateShellLink(const QString& linkPath, const QString& target, const QString& description);

// Reads the link (a program, document or folder entry) into data (its fields replaced; Flags
// kept). With resolve the target must exist. withIdList asks for the item list, which a desktop entry does not have.
int ReadShellLink(const QString& linkPath, TShellLinkData& data, bool withIdList, bool resolve);
