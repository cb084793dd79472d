// The table of channel handles, and the set of playable channels that the device's thread
// mixes. The device's thread takes the set only when its lock is free, and channels freed
// while it may still hold them wait in a graveyard until it has moved on.

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "platform/bass/decode/handles.h"
#include "platform/bass/decode/playback.h"

namespace bass::detail {
namespace {

// The first lock guards the handle map and renderMutex the mixed set and the graveyard. The
// functions here never take one while holding the other, so no locking order is needed.
struct Table {
    std::mutex mutex;
    std::map<DWORD, ChannelPtr> channels;
    // Starts at 1, as 0 is what a failed stream creation returns.
    std::atomic<DWORD> next {1};

    std::mutex renderMutex;
    std::vector<ChannelPtr> renderSet;
    std::uint64_t renderVersion = 0;
    // Each channel is kept with the set's version just after its removal.
    std::vector<std::pair<ChannelPtr, std::uint64_t>> graveyard;
    std::atomic<std::uint64_t> renderSeen {0};

    // Owned by the device's thread.
    std::vector<ChannelPtr> mixing;
    std::uint64_t mixingVersion = 0;
};

Table& T()
{
    static Table table;
    return table;
}

}  // namespace

DWORD NewHandle()
{
    return T().next.fetch_add(1);
}

DWORD AddChannel(const ChannelPtr& channel)
{
    Table& t = T();
    const DWORD handle = NewHandle();
    // Set before the channel is published, so that whoever finds it in the table sees its handle.
    channel->SetHandle(handle);
    {
        std::lock_guard lock(t.mutex);
        t.channels[handle] = channel;
    }
    if (channel->GetPlayback()) {
        std::lock_guard lock(t.renderMutex);
        t.renderSet.push_back(channel);
        ++t.renderVersion;
    }
    return handle;
}

ChannelPtr FindChannel(DWORD handle)
{
    Table& t = T();
    std::lock_guard lock(t.mutex);
    const auto at = t.channels.find(handle);
    // The shared pointer keeps the channel alive for the caller even if its handle is freed
    // meanwhile.
    return at == t.channels.end() ? nullptr : at->second;
}

std::vector<ChannelPtr> AllChannels()
{
    Table& t = T();
    std::lock_guard lock(t.mutex);
    std::vector<ChannelPtr> all;
    all.reserve(t.channels.size());
    for (const auto& [handle, channel] : t.channels)
        all.push_back(channel);
    return all;
}

ChannelPtr FindChannelOfEffect(DWORD effect)
{
    // Works on a copy of the list, so the table's lock is not held while the channels are asked.
    for (const ChannelPtr& channel : AllChannels()) {
        if (channel->HasEffect(effect))
            return channel;
    }
    return nullptr;
}

void PurgeGraveyard(bool mixerIdle)
{
    Table& t = T();
    std::vector<ChannelPtr> dying;
    {
        std::lock_guard lock(t.renderMutex);
        const std::uint64_t seen = t.renderSeen.load();
        // An entry stays while the device's thread has yet to take a set as new as its version:
        // one marked 6 waits while renderSeen is 5 and goes at 6.
        auto keep = std::partition(t.graveyard.begin(), t.graveyard.end(),
                                   [&](const auto& entry) { return !mixerIdle && entry.second > seen; });
        for (auto it = keep; it != t.graveyard.end(); ++it)
            dying.push_back(std::move(it->first));
        t.graveyard.erase(keep, t.graveyard.end());
    }
    // dying goes out of scope here, outside every lock.
}

bool FreeChannel(DWORD handle)
{
    Table& t = T();
    ChannelPtr channel;
    {
        std::lock_guard lock(t.mutex);
        const auto at = t.channels.find(handle);
        if (at == t.channels.end())
            return false;
        channel = std::move(at->second);
        t.channels.erase(at);
    }
    if (Playback* playback = channel->GetPlayback()) {
        // Stopped first, because the device's thread may still have the channel in its own list
        // and would otherwise go on playing it.
        playback->SetState(Playback::kStopped);
        std::lock_guard lock(t.renderMutex);
        t.renderSet.erase(std::remove(t.renderSet.begin(), t.renderSet.end(), channel), t.renderSet.end());
        ++t.renderVersion;
        // Done under the same lock as the removal, so the device's thread cannot drop its copy
        // before the graveyard holds one.
        t.graveyard.emplace_back(channel, t.renderVersion);
    }
    // Both locks are released by now, so the recursive call can take them again.
    if (const DWORD source = channel->OwnedSource())
        FreeChannel(source);
    return true;
}

void FreeAllChannels()
{
    Table& t = T();
    // Keeps the table's channels alive until the function returns, past both locks.
    std::map<DWORD, ChannelPtr> channels;
    {
        std::lock_guard lock(t.mutex);
        channels.swap(t.channels);
    }
    {
        std::lock_guard lock(t.renderMutex);
        t.renderSet.clear();
        t.graveyard.clear();
        t.mixing.clear();
        // Makes the next TakeMixingChannels copy the set again.
        ++t.renderVersion;
    }
}

std::vector<ChannelPtr> PlayableChannels()
{
    Table& t = T();
    std::lock_guard lock(t.renderMutex);
    return t.renderSet;
}

const std::vector<ChannelPtr>& TakeMixingChannels(bool wait)
{
    Table& t = T();
    std::unique_lock lock(t.renderMutex, std::defer_lock);
    if (wait)
        lock.lock();
    else
        lock.try_lock();
    if (lock) {
        if (t.mixingVersion != t.renderVersion) {
            // Copied only on a change, so an unchanged set costs no reference counting.
            t.mixing = t.renderSet;
            t.mixingVersion = t.renderVersion;
        }
        lock.unlock();
        // Stored after the old list was replaced: from here on PurgeGraveyard may release what
        // that list held.
        t.renderSeen.store(t.mixingVersion);
    }
    return t.mixing;
}

}  // namespace bass::detail
