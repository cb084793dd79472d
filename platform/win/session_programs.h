#pragma once

// Whether a program runs in this session: a process of this user started from the given
// program file that meets this process's windows (it has the same XDG_RUNTIME_DIR). For a
// companion that lives only as long as the main programs do, including the moments before
// their first window shows and after their last one closed. Any thread.

#include <QString>

namespace win {

// programFile is compared after resolving links; false when it does not exist.
bool ProgramRunsInSession(const QString& programFile);

}  // namespace win
