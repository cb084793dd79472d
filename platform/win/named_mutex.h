#pragma once

// Named mutexes shared by the processes of the user ("Zorvane-SingleInstance2",
// "Zorvane-Tray"). A mutex exists while some handle holds it: the kernel frees it when the
// holder closes the handle or dies, so a crashed program never blocks the next start. A second
// CreateMutex of a held name, in this or another process, reports that it already exists.

#include <QString>

namespace win {

using HANDLE = int;  // 0 = none
inline constexpr HANDLE kNoHandle = 0;

// Creates the mutex with initial ownership. Returns a handle in both cases (to be closed with
// CloseHandle); *alreadyExists tells whether another handle held it. kNoHandle when the name
// is empty or the runtime folder cannot be used. Any thread.
HANDLE CreateMutex(const QString& name, bool* alreadyExists);

// Closes the handle, freeing the mutex when this handle held it. False for an unknown handle.
bool CloseHandle(HANDLE handle);

}  // namespace win
