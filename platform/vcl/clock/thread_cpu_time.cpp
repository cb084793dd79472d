/*
 * Reads the calling thread's processor clock, cut down to whole milliseconds.
 */
#include "platform/vcl/clock/thread_cpu_time.h"

#include <time.h>

std::int64_t GetThreadCpuTimeMs()
{
    timespec spent {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return std::int64_t(spent.tv_sec) * 1000 + spent.tv_nsec / 1000000;
}
