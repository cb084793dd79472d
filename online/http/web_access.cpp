/*
 * Answers whether a request may go out and whether the machine is connected, from shared switches
 * and two replaceable probes. The probes are guarded by one mutex; the pause switch and time-out
 * factor are atomics and need no lock.
 */
#include "online/http/web_access.h"

#include "foundation/files/file_operations.h"
#include "foundation/process/environment.h"
#include "platform/inet/inet.h"

#include <mutex>

std::atomic<bool> gInternetPaused {false};
std::atomic<int> gHttpTimeoutFactor {1};

namespace {

std::mutex gProbeMutex;
std::function<bool()> gConnectivityProbe;
std::function<qint64()> gFreeSpaceProbe;

}  // namespace

bool IsWebAccessBlocked()
{
    if (gInternetPaused)
        return true;
    std::function<qint64()> probe;
    {
        // The probe is copied under the lock but called after it is released, so a slow probe, or
        // one that sets a probe itself, cannot block on this mutex.
        std::lock_guard lock(gProbeMutex);
        probe = gFreeSpaceProbe;
    }
    const qint64 freeBytes = probe ? probe() : GetImagesDriveFreeSpace(gImagesDir);
    return freeBytes < kMinImagesDriveFreeBytes;
}

bool IsInternetConnected()
{
    std::function<bool()> probe;
    {
        std::lock_guard lock(gProbeMutex);
        probe = gConnectivityProbe;
    }
    return probe ? probe() : inet::InternetGetConnectedState(nullptr, 0);
}

void SetConnectivityProbe(std::function<bool()> probe)
{
    std::lock_guard lock(gProbeMutex);
    gConnectivityProbe = std::move(probe);
}

void SetImagesDriveFreeSpaceProbe(std::function<qint64()> probe)
{
    std::lock_guard lock(gProbeMutex);
    gFreeSpaceProbe = std::move(probe);
}
