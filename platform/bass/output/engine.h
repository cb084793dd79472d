#pragma once

// The output part's process-wide state: the configuration, the output device and the
// threads that update playing channels and run their syncs.

#include <cstdint>

#include "platform/bass/decode/handles.h"

namespace bass::detail {

// --- device and configuration ---
bool IsInitialised();
std::uint32_t DeviceRate();
std::uint32_t BufferMs();
// Bytes of the playback buffer for a channel of this format.
DWORD BufferBytes(const PcmFormat& format);
// Starts the output again when BASS_Stop stopped it.
bool EnsureOutputRunning();

// --- moving channels on ---
// What a fill does about a channel that another thread is filling at the moment.
enum class BusyChannel {
    kSkip,  // leaves it to that thread: a caller that may hold a lock its procedure takes
    kWait,  // waits for that fill, then tops the buffer up: a caller that holds nothing
};
// Fills a playing channel's buffer (up to limitBytes more, 0 = until full).
void FillChannel(const ChannelPtr& channel, DWORD limitBytes, BusyChannel busy = BusyChannel::kSkip);
// Fills every playing channel (BASS_Update and the layer's update thread); the buffers are
// full when it returns, also of a channel another thread was filling meanwhile.
void UpdateAll();
// Runs the syncs of played positions and ends, and frees auto-free channels that ended;
// the sync thread calls it, and StepOutput after each step.
void DispatchPlayed();

}  // namespace bass::detail
