/*
 * Keeps the current host pointer in one atomic, so setting and reading it need no mutex.
 */
#include "platform/bass/decode/playback_host.h"

#include <atomic>

namespace bass::detail {
namespace {
std::atomic<PlaybackHost*> installedHost {nullptr};
}

void SetPlaybackHost(PlaybackHost* host)
{
    installedHost.store(host);
}

PlaybackHost* CurrentPlaybackHost()
{
    return installedHost.load();
}

}  // namespace bass::detail
