#pragma once

// What the output part lends the decode part while a device is initialised: BASS_Init
// installs it and BASS_Free removes it. Without it the decode part still makes decode-only
// channels (all the tag library's probes need), and refuses playable ones as the layer does
// before BASS_Init. Any thread may call these.

#include "platform/bass/decode/channel.h"

namespace bass::detail {

class PlaybackHost {
public:
    // Bytes of the playback buffer for a playable channel of this format.
    virtual DWORD BufferBytes(const PcmFormat& format) = 0;
    // Fills a playing channel's buffer again, after its position moved.
    virtual void Refill(const ChannelPtr& channel) = 0;

protected:
    ~PlaybackHost() = default;
};

// host outlives the process's use of it (it is a static object of the output part);
// nullptr removes it.
void SetPlaybackHost(PlaybackHost* host);
// nullptr while no device is initialised.
PlaybackHost* CurrentPlaybackHost();

}  // namespace bass::detail
