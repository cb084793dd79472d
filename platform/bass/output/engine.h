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
// Fills a playing channel's buffer (up to limitBytes more, 0 = until full). Skips a channel
// that another thread is filling at the moment, so no caller waits for another's fill.
void FillChannel(const ChannelPtr& channel, DWORD limitBytes);
// Fills every playing channel (BASS_Update).
void UpdateAll();
// Runs the syncs of played positions and ends, and frees auto-free channels that ended;
// the sync thread calls it, and StepOutput after each step.
void DispatchPlayed();

}  // namespace bass::detail
