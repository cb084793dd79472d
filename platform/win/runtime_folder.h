#pragma once

// The folder where the programs of one user meet: their sockets, published windows, the
// registered message names and the named mutexes. `$XDG_RUNTIME_DIR/zorvane`, or
// `<temp>/zorvane-<uid>/zorvane` when that variable is unset; always mode 0700 and owned by the
// user, so other users can neither see nor message this user's windows.

#include <QString>

namespace win {

// Creates the folder when missing; empty when it cannot be had safely (it belongs to another
// user, or is not a real folder). Any thread.
QString RuntimeFolder();

// The folder that stands for XDG_RUNTIME_DIR: the variable's value, or the private
// `<temp>/zorvane-<uid>` (created when missing) when it is unset. A program that sets the
// variable to it before Qt starts still meets the programs that leave it unset. Empty when it
// cannot be had safely. Any thread.
QString RuntimeRoot();

}  // namespace win
