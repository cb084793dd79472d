#pragma once

// Translatable message texts of the main program with their built-in English values, and the
// installation check run at start.

#include <QString>
#include <QStringList>

// "Invalid version information!", "Unable to load tag library!", "Unable to load Ratings
// library!" and the format of the installation message (its "%s" takes the problems).
extern QStringList gErrMsgInstallCheck;
extern QStringList gErrMsgFilesNotFound;
extern QStringList gMsgLibraryManagement;
extern QStringList gMsgColorManager;
extern QStringList gFilterTexts;
extern QStringList gaAlbumBrowserTexts;

// Replaces the texts of each array above from the control-text entry named like the array
// (up to the array's size); an array without an entry keeps its texts. The environment set-up
// calls it when a language other than the built-in one is loaded, the theater when the
// language changes.
void LoadGlobalStringArrays();

// Empty when the installation is sound; otherwise the message listing its problems: the
// machine values "Version" and "InstType" that the installer writes, and whether the ratings
// server's COM class can be created. Never raises. Main thread.
QString CheckInstallation();
