#pragma once

// The theater launcher: starts the main program beside the launcher in theater mode. It shows
// nothing and reads no settings; a missing main program simply starts nothing.

#include <QString>

namespace launchers {

// The main program "Zorvane" in the folder of `launcherPath` (everything after its last '/'
// replaced).
QString MainProgramBeside(const QString& launcherPath);

// Starts MainProgramBeside(this program's own file, links resolved) with the one argument
// "/Theater", as an argument list, without waiting for it. Returns the exit code: always 0.
int RunTheaterLauncher();

}  // namespace launchers
