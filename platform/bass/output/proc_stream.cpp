// Streams that pull their sound from a stream procedure.

#include "platform/bass/bass.h"
#include "platform/bass/decode/channel.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/output/engine.h"

namespace bass {
namespace detail {
namespace {

// Turns a caller's procedure into a channel: a read of the source becomes one call of the
// procedure, whose return value carries both a byte count and an end flag. BASS_StreamCreate
// checks the format, builds the channel and adds a playback buffer unless it is a decoding
// channel. Such a stream can neither rewind nor seek, since the procedure only runs forwards.
class ProcStream final : public Channel {
public:
    ProcStream(const PcmFormat& format, DWORD flags, STREAMPROC* proc, void* user)
        : Channel(format, flags, BASS_CTYPE_STREAM), proc_(proc), user_(user)
    {}

    bool Rewinds() const override { return false; }

protected:
    DWORD ReadSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& /*failed*/) override
    {
        const DWORD result = proc_(Handle(), buffer, length, user_);
        if ((result & BASS_STREAMPROC_END) != 0)
            ended = true;
        // The end flag is masked off first, so bytes returned along with it still count. The rest
        // is capped at the request and cut to whole frames: with 4-byte frames, 4099 becomes 4096
        // and the odd 3 bytes are dropped, not kept for the next call.
        DWORD bytes = std::min(result & ~BASS_STREAMPROC_END, length);
        return bytes - bytes % Format().FrameBytes();
    }

    bool SeekSource(QWORD /*pos*/) override { return false; }
    // The procedure decides how much it has: one call per read, 0 = nothing yet.
    bool FillsWhole() const override { return false; }

private:
    STREAMPROC* proc_;
    void* user_;
};

}  // namespace
}  // namespace detail

using namespace detail;

HSTREAM BASS_StreamCreate(DWORD freq, DWORD chans, DWORD flags, STREAMPROC* proc, void* user)
{
    if (!proc || freq < 100 || freq > 1000000 || chans < 1 || chans > 8)
        return Fail(BASS_ERROR_ILLPARAM, HSTREAM {0});
    const bool decode = (flags & BASS_STREAM_DECODE) != 0;
    // Only a playing channel needs the device; a decoding one can be created before
    // initialisation.
    if (!decode && !IsInitialised())
        return Fail(BASS_ERROR_INIT, HSTREAM {0});
    PcmFormat format;
    format.rate = freq;
    format.channels = chans;
    format.bytesPerSample = (flags & BASS_SAMPLE_8BITS) != 0 ? 1 : 2;
    auto channel = std::make_shared<ProcStream>(format, flags, proc, user);
    if (!decode)
        channel->CreatePlayback(BufferBytes(format));
    SetError(BASS_OK);
    return AddChannel(channel);
}

}  // namespace bass
