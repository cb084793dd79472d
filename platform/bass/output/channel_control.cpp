// Play, pause, stop, state and pre-buffering of channels.

#include "platform/bass/bass.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/decode/playback.h"
#include "platform/bass/output/engine.h"

namespace bass {

using namespace detail;

// Without restart, a channel that was paused or stopped before its end goes on with no seek or
// flush here. The seek and the flush request come before the fill, because FillChannel takes a
// pending flush before it reads new data.
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    Playback* playback = channel->GetPlayback();
    if (!playback)
        return Fail(BASS_ERROR_DECODE, false);
    // Opens the waiting sound card on the first play, and sets the error code itself when it
    // fails.
    if (!EnsureOutputRunning())
        return false;
    const bool ended = playback->GetState() == Playback::kStopped && playback->EndMarked();
    if (restart || ended) {
        if (channel->Rewinds()) {
            // A file stream starts again from its beginning.
            if (!channel->SetPosition(0))
                return Fail(BASS_ERROR_POSITION, false);
        } else if (ended) {
            // A restart of such a channel before its end only asks for a flush.
            channel->Rearm();
        }
        if (channel->Rewinds())
            playback->RequestFlush(0);
        else
            playback->RequestFlushAtFillPosition();
    }
    playback->SetState(Playback::kPlaying);
    // 0 sets no byte limit, so this thread fills whatever space is free instead of leaving it to
    // the next update.
    FillChannel(channel, 0);
    SetError(BASS_OK);
    return true;
}

// Only a playing channel can be paused; a second pause fails with BASS_ERROR_NOTAVAIL. Nothing is
// flushed, so sound already buffered is kept for the next play.
BOOL BASS_ChannelPause(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    Playback* playback = channel->GetPlayback();
    if (!playback)
        return Fail(BASS_ERROR_DECODE, false);
    if (playback->GetState() != Playback::kPlaying)
        return Fail(BASS_ERROR_NOTAVAIL, false);
    playback->SetState(Playback::kPaused);
    SetError(BASS_OK);
    return true;
}

// Unlike play and pause, this succeeds on a decode-only channel and does nothing to it.
BOOL BASS_ChannelStop(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    if (Playback* playback = channel->GetPlayback()) {
        // Read before the state changes, so that stopping a channel twice neither frees nor
        // flushes it again.
        const bool wasActive = playback->GetState() != Playback::kStopped;
        playback->SetState(Playback::kStopped);
        if (wasActive && (channel->Flags() & BASS_STREAM_AUTOFREE) != 0) {
            FreeChannel(handle);
            SetError(BASS_OK);
            return true;
        }
        // A file stream resumes where its sound stopped being heard.
        if (wasActive && channel->Rewinds() && !playback->EndMarked()) {
            // Decoding runs ahead of the sound: with 10 s decoded and 9.5 s heard, the channel
            // goes back to 9.5 s and the half second still buffered is dropped.
            const QWORD heard = playback->PlayedPosition();
            if (channel->SetPosition(heard))
                playback->RequestFlush(heard);
        } else if (wasActive) {
            // Channels that do not rewind, and file streams already decoded to their end, are
            // flushed without a seek.
            playback->RequestFlush(playback->PlayedPosition());
        }
    }
    SetError(BASS_OK);
    return true;
}

// An unknown handle also reads as stopped; only the error code tells the two apart.
DWORD BASS_ChannelIsActive(DWORD handle)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, DWORD {BASS_ACTIVE_STOPPED});
    SetError(BASS_OK);
    Playback* playback = channel->GetPlayback();
    // A decode-only channel has no play state, so it counts as playing until its data ends.
    if (!playback)
        return channel->Ended() ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
    switch (playback->GetState()) {
    case Playback::kPlaying:
        return playback->Stalled() ? BASS_ACTIVE_STALLED : BASS_ACTIVE_PLAYING;
    case Playback::kPaused:
        return BASS_ACTIVE_PAUSED;
    default:
        return BASS_ACTIVE_STOPPED;
    }
}

BOOL BASS_ChannelPreBuf(DWORD handle, DWORD length)
{
    const ChannelPtr channel = FindChannel(handle);
    if (!channel)
        return Fail(BASS_ERROR_HANDLE, false);
    const PcmFormat& format = channel->Format();
    // Whole frames are worked out before the bytes: 100 ms at 44100 with 4-byte frames is 4410
    // frames, or 17640 bytes.
    const DWORD bytes
        = static_cast<DWORD>(static_cast<QWORD>(length) * format.rate / 1000 * format.FrameBytes());
    if (!channel->GetPlayback()) {
        // Decoding ahead proves the next file decodes, which is what queueing it asks.
        if (!channel->PreDecode(std::max(bytes, format.FrameBytes())))
            return Fail(BASS_ERROR_FILEFORM, false);
    } else {
        // A length of 0 means no limit here and fills the buffer, while a decode-only channel
        // decodes at least one frame.
        FillChannel(channel, bytes);
    }
    SetError(BASS_OK);
    return true;
}
}  // namespace bass
