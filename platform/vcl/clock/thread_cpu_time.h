#pragma once

#include <cstdint>

// Milliseconds of processor time the calling thread has used. Unlike the program's clock it does
// not run while the thread waits for the processor, so a limit on work measured by it holds the
// same on a busy machine as on an idle one; and no test clock replaces it. Any thread.
std::int64_t GetThreadCpuTimeMs();
