/*
 * Lowers the nice value when needed, clearing errno first because getpriority's -1 can be a real
 * value.
 */
#include "foundation/process/process_priority.h"

#include <sys/resource.h>

#include <cerrno>

bool RaiseProcessPriority()
{
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, 0);
    if (errno == 0 && current <= kAboveNormalNice)
        return true;
    return ::setpriority(PRIO_PROCESS, 0, kAboveNormalNice) == 0;
}
