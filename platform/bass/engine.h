#pragma once

// The layer's process-wide state: the table of channel handles, the configuration, the
// output device and the threads that update playing channels and run their syncs.

#include <cstdint>
#include <vector>

#include "platform/bass/channel.h"

namespace bass::detail {

class Output;

// --- handles ---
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

// --- device and configuration ---
bool IsInitialised();
std::uint32_t DeviceRate();
std::uint32_t BufferMs();
// Bytes of the playback buffer for a channel of this format.
DWORD BufferBytes(const PcmFormat& format);
// Starts the output again when BASS_Stop stopped it.
bool EnsureOutputRunning();

// --- moving channels on ---
// Fills a playing channel's buffer (up to limitBytes more, 0 = until full). Skips a channel
// that another thread is filling at the moment, so no caller waits for another's fill.
void FillChannel(const ChannelPtr& channel, DWORD limitBytes);
// Fills every playing channel (BASS_Update).
void UpdateAll();
// Runs the syncs of played positions and ends, and frees auto-free channels that ended;
// the sync thread calls it, and StepOutput after each step.
void DispatchPlayed();

}  // namespace bass::detail
