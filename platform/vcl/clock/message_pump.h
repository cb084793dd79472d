#pragma once

// The class library's Application.ProcessMessages: handles the calling thread's pending
// events, then, on a fake clock, the timers that are due. Waits and sleeps that must keep the
// program responsive call it between their steps.

namespace vcl {

void ProcessMessages();

}  // namespace vcl
