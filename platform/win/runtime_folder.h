#pragma once

// The folder where the programs of one user meet: their sockets, published windows, the
// registered message names and the named mutexes. `$XDG_RUNTIME_DIR/zorvane`, or a private
// folder under the temporary folder when that variable is unset; always mode 0700 and owned by
// the user, so other users can neither see nor message this user's windows.

#include <QString>

namespace win {

// Creates the folder when missing; empty when it cannot be had safely (it belongs to another
// user, or is not a real folder). Any thread.
QString RuntimeFolder();

}  // namespace win
