#pragma once

// The start-up mutex "Zorvane-SingleInstance2": held from the start of the process until just
// before the message loop, and again from the moment a main window starts closing until the
// process ends, so that a start while another instance starts or closes ends silently. The
// kernel frees it when the holder dies. Main thread only.

// Creates the mutex with initial ownership and keeps the handle; false when another holder
// already had it (the handle is kept in both cases).
bool CheckSingleInstance();

// Closes the kept handle, if any.
void ReleaseSingleInstance();
