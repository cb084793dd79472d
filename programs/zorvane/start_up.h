#pragma once

// The main program's body: the environment, the installation check, the windows of the mode
// and the message loop, or the hand-over of this start to the window of its mode that already
// runs. Main thread; the application object must exist and the start-up mutex be held.

#include <QStringList>

// The exit status of a start that ended on the installation check: the installation must be
// repaired first, and whoever started the program (a script, a desktop launcher) learns it.
constexpr int kExitInstallationBroken = 3;

// Runs the program; returns the process's exit status when its main window has closed and
// been destroyed, or when the start ended early (0 for a hand-over to a running window,
// kExitInstallationBroken after the installation warning). The caller then frees the globals.
// The installation warning is a box on a display; offscreen only its text on standard error,
// so the start does not wait for a click that cannot come. The lines that say a mode started
// and how to stop it come only once the installation check passed. Exceptions pass to the
// caller.
int RunProgram(const QStringList& arguments);

// The installation warning's text: the problems CheckInstallation found and how to repair the
// installation (run the program folder's "zorvane-install").
QString InstallationMessage(const QString& problems);

// Hands a start over to the running window of its mode (arguments without the program file):
// theater and mini player broadcast their "Show" message; the studio sends the folder and file
// of the arguments by WM_COPYDATA when there are any after a switch word such as "/Studio"
// (foundation/process/switch_word.h), then broadcasts "Zorvane-ShowStudio".
void HandOver(const QStringList& arguments);
