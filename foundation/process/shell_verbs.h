#pragma once

// The "explore with Zorvane" verb for folders and drives: a desktop entry in
// $XDG_DATA_HOME/applications that opens a folder (inode/directory, which covers mounted drives
// too) with the main program. Failures end the operations silently. Main thread.

// Writes the entry, starting gMainExePath with the folder as its one argument.
void RegisterShellVerbs();

// Removes the entries of this program and of its former name.
void RemoveShellVerbs();
