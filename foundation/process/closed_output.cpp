/*
 * Changes the signal's action for all threads at once; nothing here restores it.
 */
#include "foundation/process/closed_output.h"

#include <csignal>

void KeepRunningWhenOutputCloses()
{
    std::signal(SIGPIPE, SIG_IGN);
}
