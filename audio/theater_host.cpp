/*
 * Keeps the current host in an atomic pointer and falls back to the program's globals without one.
 */
#include "audio/theater_host.h"

#include <atomic>

#include "foundation/process/program_globals.h"

namespace {

std::atomic<TTheaterHost*> gHost {nullptr};

}  // namespace

void SetTheaterHost(TTheaterHost* host)
{
    gHost.store(host);
}

TTheaterHost* TheaterHost()
{
    return gHost.load();
}

int HostAppState()
{
    const TTheaterHost* host = gHost.load();
    return host != nullptr ? host->AppState() : gAppState.load();
}

bool HostWaitAppEvent(int milliseconds)
{
    // Loaded once, so a host cleared between test and call cannot turn into a null call.
    TTheaterHost* host = gHost.load();
    return host != nullptr ? host->WaitAppEvent(milliseconds) : ::WaitAppEvent(milliseconds);
}
