#pragma once

// The main program's body: the environment, the installation check, the windows of the mode
// and the message loop, or the hand-over of this start to the window of its mode that already
// runs. Main thread; the application object must exist and the start-up mutex be held.

#include <QStringList>

// Runs the program; returns when its main window has closed and been destroyed (the caller
// then frees the globals). Exceptions pass to the caller.
void RunProgram(const QStringList& arguments);

// Hands a start over to the running window of its mode (arguments without the program file):
// theater and mini player broadcast their "Show" message; the studio sends the folder and file
// of the arguments by WM_COPYDATA when there are any, then broadcasts "Zorvane-ShowStudio".
void HandOver(const QStringList& arguments);
