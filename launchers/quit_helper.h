#pragma once

// The quit helper: asks every running program of the system to end at once, without saving.

namespace launchers {

// Broadcasts the registered message "TerminateZorvane" to every top-level window of the user,
// then waits 1,000 ms on the program's clock (the receivers end meanwhile; whether they did
// cannot be told). Returns the exit code: always 0.
int RunQuitHelper();

}  // namespace launchers
