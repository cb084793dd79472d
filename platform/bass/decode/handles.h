#pragma once

// The table of channel handles, shared by every part of the layer, and the set of playable
// channels that the device's thread mixes.

#include <vector>

#include "platform/bass/decode/channel.h"

namespace bass::detail {

DWORD NewHandle();
// Registers a channel under a new handle (set on the channel) and returns it.
DWORD AddChannel(const ChannelPtr& channel);
ChannelPtr FindChannel(DWORD handle);
// Removes the handle; the channel dies once the last user lets it go (never on the
// device's thread). Frees the stage sources it owns as well. False for an unknown handle.
bool FreeChannel(DWORD handle);
std::vector<ChannelPtr> AllChannels();
// Channels that can be played (not decode-only).
std::vector<ChannelPtr> PlayableChannels();
// Frees every channel at once (BASS_Free), the device's thread being stopped.
void FreeAllChannels();
// Lets freed channels die once the device's thread no longer holds them (at once when it
// is idle).
void PurgeGraveyard(bool mixerIdle);
// The channel that holds the effect, DSP or sync handle.
ChannelPtr FindChannelOfEffect(DWORD effect);

// The playable channels as the device's thread last took them: it takes the set anew when
// it changed and its lock is free, never waiting (with wait, it waits for the lock: a device
// whose steps may wait, so that a step mixes every channel started before it). Only the
// device's thread calls it, and only it uses the list returned.
const std::vector<ChannelPtr>& TakeMixingChannels(bool wait);

}  // namespace bass::detail
