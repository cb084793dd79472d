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

// Replaces the texts of each translatable array from the control-text entry named like the
// array (up to the array's size), in a fixed order: the four above, "gLyricsStrings",
// "gLastFMStrings", then "gFilterTexts" and "gaAlbumBrowserTexts". An array without an entry
// keeps its texts. The environment set-up calls it when a language other than the built-in one
// is loaded, the theater when the language changes.
void LoadGlobalStringArrays();

// Arrays of the layers above this one (the online services' "gLyricsStrings" and
// "gLastFMStrings") take their place in LoadGlobalStringArrays once registered under their
// key; an unregistered one is passed over. False, and nothing registered, for a key outside
// that order. Not owned: the array must outlive the program's last language switch. Main
// thread, before InitEnvironment.
bool RegisterGlobalStringArray(const QString& key, QStringList* texts);

// Empty when the installation is sound; otherwise the message listing its problems: the
// machine values "Version" and "InstType" that the installer writes, and whether the ratings
// server's COM class can be created. Never raises. Main thread.
QString CheckInstallation();
