#pragma once

// What a start tells the person who typed it: the program runs silently otherwise, so a start
// from a terminal says on standard output what it did. Main thread.

// Gives Qt the private runtime folder the programs meet in when XDG_RUNTIME_DIR is unset, so
// Qt neither warns about the variable nor makes a folder of its own. Before the application
// object and before anything asks for the runtime folder, so the whole process uses one.
void UseRuntimeFolderForQt();

// The mode started, whether on a display or offscreen, where its log is (or that the mode
// keeps none) and how to stop it. After the environment is set up.
void ReportStart();

// That this start was handed over to the window of its mode that already runs.
void ReportHandOver();
