// Lengths, positions, their conversion to seconds, decoded data and levels.

#include <cmath>

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/handles.h"
#include "platform/bass/decode/playback.h"
#include "platform/bass/decode/playback_host.h"

namespace bass {

using namespace detail;

namespace {
// All bits set, because 0 is a valid length and position.
constexpr QWORD kFailed = ~QWORD {0};
}

QWORD BASS_ChannelGetLength(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, kFailed);
    const std::optional<QWORD> length = channel->Length();
    if (!length)
        return Fail(BASS_ERROR_NOTAVAIL, kFailed);
    SetError(BASS_OK);
    return *length;
}

QWORD BASS_ChannelGetPosition(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, kFailed);
    SetError(BASS_OK);
    // Position() counts what left the data path, which for a played channel need not have been
    // heard yet; its playback state answers instead.
    if (Playback* playback = channel->GetPlayback())
        return playback->PlayedPosition();
    return channel->Position();
}

BOOL BASS_ChannelSetPosition(DWORD handle, QWORD pos)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    if (!channel->Rewinds())
        return Fail(BASS_ERROR_NOTAVAIL, false);
    // A position equal to the length is accepted. Without a known length, SetPosition alone
    // decides.
    const std::optional<QWORD> length = channel->Length();
    if (length && pos > *length)
        return Fail(BASS_ERROR_POSITION, false);
    if (!channel->SetPosition(pos))
        return Fail(BASS_ERROR_POSITION, false);
    if (Playback* playback = channel->GetPlayback()) {
        // Comes after the seek and reads the position back, because SetPosition may have rounded
        // pos down to a frame.
        playback->RequestFlush(channel->Position());
        PlaybackHost* host = CurrentPlaybackHost();
        if (host && playback->GetState() == Playback::kPlaying)
            host->Refill(channel);
    }
    SetError(BASS_OK);
    return true;
}

double BASS_ChannelBytes2Seconds(DWORD handle, QWORD pos)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, -1.0);
    const PcmFormat& format = channel->Format();
    SetError(BASS_OK);
    // Worked out in double, so the byte rate cannot overflow 32 bits. 176400 bytes of 16-bit
    // stereo at 44100 Hz give 1.0.
    return static_cast<double>(pos) / (static_cast<double>(format.rate) * format.FrameBytes());
}

// Rounds down to whole frames before multiplying, so the result lies on a frame boundary: 0.5 s of
// 16-bit stereo at 44100 Hz is 22050 frames, or 88200 bytes.
QWORD BASS_ChannelSeconds2Bytes(DWORD handle, double pos)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, kFailed);
    // Written as a negation so that NaN is refused as well as negative values.
    if (!(pos >= 0))
        return Fail(BASS_ERROR_ILLPARAM, kFailed);
    const PcmFormat& format = channel->Format();
    SetError(BASS_OK);
    // A tiny tolerance keeps 0.1 s from coming out one frame short through rounding.
    return static_cast<QWORD>(std::floor(pos * format.rate + 1e-6)) * format.FrameBytes();
}

DWORD BASS_ChannelGetData(DWORD handle, void* buffer, DWORD length)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, ~DWORD {0});
    // Reading moves the channel's single data path, so sound taken here would be missing from the
    // playback.
    if (channel->GetPlayback())
        return Fail(BASS_ERROR_NOTAVAIL, ~DWORD {0});
    if (!buffer)
        return Fail(BASS_ERROR_ILLPARAM, ~DWORD {0});
    std::vector<DueSync> due;
    bool ended = false;
    bool failed = false;
    const DWORD n = channel->ReadData(static_cast<std::uint8_t*>(buffer), length, ended, &due, &failed);
    // Runs once ReadData has released its locks, and before the error code is set, since a
    // callback may call functions that set it too.
    RunSyncs(due);
    if (failed)
        return Fail(BASS_ERROR_FILEFORM, ~DWORD {0});
    // Only an empty read reports the end: the last, possibly short, block still returns BASS_OK,
    // and the next call gives 0 with BASS_ERROR_ENDED.
    SetError(n == 0 && ended ? BASS_ERROR_ENDED : BASS_OK);
    return n;
}

DWORD BASS_ChannelGetLevel(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, ~DWORD {0});
    SetError(BASS_OK);
    // A played channel that is not playing reports silence; a decode-only one keeps the level of
    // its last block.
    if (Playback* playback = channel->GetPlayback()) {
        if (playback->GetState() != Playback::kPlaying)
            return 0;
        return playback->LevelLeft() | playback->LevelRight() << 16;
    }
    return channel->Level();
}

}  // namespace bass
