// The reverse stage: the source decoded forwards a block at a time, from its end towards
// its beginning, each block handed out frame by frame in reverse order.

#include <algorithm>
#include <cstring>

#include "platform/bass/bass_fx.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/output/engine.h"
#include "platform/bass/output/stage.h"

namespace bass {
namespace detail {
namespace {

// Walks the source backwards through one block buffer. cursor_ marks where the part not yet loaded
// ends: LoadBlock seeks to one block before it, reads forwards up to it, reverses the frames in
// place and moves cursor_ back. ReadSource copies out the bytes between used_ and filled_ and
// loads the next block when they run out, until cursor_ is 0 and the block is spent. A seek moves
// cursor_ and drops the block.
class ReverseStream final : public Stage {
public:
    ReverseStream(ChannelPtr source, DWORD flags, bool freeSource, DWORD blockBytes, QWORD length)
        : Stage(std::move(source), flags, BASS_CTYPE_STREAM_REVERSE, freeSource), block_(blockBytes),
          cursor_(length)
    {}

protected:
    DWORD ReadSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& failed) override
    {
        const DWORD frameBytes = Format().FrameBytes();
        DWORD done = 0;
        while (done < length) {
            if (used_ >= filled_ && !LoadBlock(failed))
                break;
            const DWORD n = std::min<DWORD>(length - done, static_cast<DWORD>(filled_ - used_));
            std::memcpy(buffer + done, block_.data() + used_, n);
            used_ += n;
            done += n;
        }
        done -= done % frameBytes;
        // Set by the same read that hands out the last bytes, so no extra empty read is needed to
        // find the end.
        if (used_ >= filled_ && cursor_ == 0)
            ended = true;
        return done;
    }

    bool SeekSource(QWORD pos) override
    {
        const std::optional<QWORD> length = source_->Length();
        if (length && pos > *length)
            return false;
        cursor_ = pos;
        filled_ = used_ = 0;
        return true;
    }

    // Loaded bytes not yet handed out lie just above cursor_. From 10000 with a 4096-byte block,
    // cursor_ becomes 5904; after 1000 bytes are read, 5904 + 3096 gives 9000.
    QWORD SourcePosition(QWORD /*base*/, QWORD /*delivered*/) override { return cursor_ + (filled_ - used_); }

private:
    bool LoadBlock(bool& failed)
    {
        if (cursor_ == 0)
            return false;
        // The last block is shorter, since the unsigned subtraction must not pass 0: with cursor_
        // at 1808 and a 4096-byte block, it starts at 0 and 1808 bytes are wanted.
        const QWORD start = cursor_ > block_.size() ? cursor_ - block_.size() : 0;
        const DWORD wanted = static_cast<DWORD>(cursor_ - start);
        if (!source_->SetPosition(start)) {
            failed = true;
            return false;
        }
        DWORD got = 0;
        bool ended = false;
        while (got < wanted && !ended) {
            const DWORD n = ReadFromSource(block_.data() + got, wanted - got, ended, failed);
            if (n == 0)
                break;
            got += n;
        }
        const DWORD frameBytes = Format().FrameBytes();
        const DWORD frames = got / frameBytes;
        // Swaps whole frames, so samples and channels keep their order within each. Without the
        // check for zero frames, the unsigned j would wrap.
        for (DWORD i = 0, j = frames ? frames - 1 : 0; i < j; ++i, --j)
            std::swap_ranges(block_.data() + i * frameBytes, block_.data() + (i + 1) * frameBytes,
                             block_.data() + j * frameBytes);
        // Frames the source could not give are left out, never invented.
        filled_ = static_cast<std::size_t>(frames) * frameBytes;
        used_ = 0;
        cursor_ = start;
        // An empty block before the beginning still counts as success: ReadSource then goes on to
        // the block before it.
        return filled_ > 0 || cursor_ > 0 ? true : false;
    }

    std::vector<std::uint8_t> block_;
    std::size_t filled_ = 0;
    std::size_t used_ = 0;
    QWORD cursor_;
};

}  // namespace
}  // namespace detail

using namespace detail;

HSTREAM BASS_FX_ReverseCreate(DWORD source, float blockSeconds, DWORD flags)
{
    ChannelPtr input = StageSource(source);
    if (!input)
        return 0;
    const std::optional<QWORD> length = input->Length();
    if (!length)
        return Fail(BASS_ERROR_NOTAVAIL, HSTREAM {0});
    // Written as a negation so that NaN is refused too.
    if (!(blockSeconds > 0.0f) || blockSeconds > 60.0f)
        return Fail(BASS_ERROR_ILLPARAM, HSTREAM {0});
    const bool decode = (flags & BASS_STREAM_DECODE) != 0;
    if (!decode && !IsInitialised())
        return Fail(BASS_ERROR_INIT, HSTREAM {0});
    const PcmFormat& format = input->Format();
    // At least one frame, so that each load moves back. Two seconds of 16-bit stereo at 44100 Hz
    // give 88200 * 4 = 352800 bytes.
    const DWORD blockBytes
        = std::max<DWORD>(static_cast<DWORD>(blockSeconds * format.rate), 1) * format.FrameBytes();
    const bool freeSource = (flags & BASS_FX_FREESOURCE) != 0;
    // The move empties input, so the format is taken from the stage afterwards.
    auto stage = std::make_shared<ReverseStream>(std::move(input), flags & ~DWORD {BASS_FX_FREESOURCE},
                                                 freeSource, blockBytes, *length);
    if (!decode)
        stage->CreatePlayback(BufferBytes(stage->Format()));
    SetError(BASS_OK);
    return AddChannel(stage);
}

}  // namespace bass
