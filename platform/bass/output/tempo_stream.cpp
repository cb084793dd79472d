// The tempo stage on SoundTouch: the source's sound faster or slower at the same pitch.
// SoundTouch is opened (through its C calls, libSoundTouchDll) when the first stage is made:
// most runs never change the tempo and never load it.

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

#include "platform/bass/bass_fx.h"
#include "platform/bass/decode/errors.h"
#include "platform/bass/output/engine.h"
#include "platform/bass/output/stage.h"
#include "platform/runtime/runtime_library.h"

namespace bass {
namespace detail {
namespace {

// The most frames moved in one step, and the size of both buffers of a stage. Reads and writes of
// those buffers stay in bounds because neither a source read nor a receive asks for more.
constexpr DWORD kReadFrames = 4096;

// SoundTouch's C calls; counts of samples are counts of frames, as in its C++ class.
struct SoundTouchCalls {
    void* (*createInstance)();
    void (*destroyInstance)(void* stretch);
    void (*setRate)(void* stretch, float rate);
    void (*setTempoChange)(void* stretch, float percent);
    void (*setPitchSemiTones)(void* stretch, float semitones);
    int (*setChannels)(void* stretch, unsigned channels);
    int (*setSampleRate)(void* stretch, unsigned rate);
    int (*setSetting)(void* stretch, int setting, int value);
    int (*putSamples)(void* stretch, const float* samples, unsigned frames);
    // Returns the frames really handed over, which may be fewer than asked for.
    unsigned (*receiveSamples)(void* stretch, float* out, unsigned frames);
    // Frames that are finished and can be received now; input still inside the stretcher is not
    // counted.
    unsigned (*numSamples)(void* stretch);
    int (*flush)(void* stretch);
    void (*clear)(void* stretch);
};

// The calls, bound once; nullptr when the library cannot be had.
const SoundTouchCalls* SoundTouch()
{
    return BoundCalls<SoundTouchCalls>(
        "libSoundTouchDll.so.1", "The tempo stage", [](TRuntimeLibrary& library, SoundTouchCalls& calls) {
            // The chain stops at the first name that cannot be bound, so the calls count as bound
            // only when every pointer is filled in.
            return library.Bind("soundtouch_createInstance", calls.createInstance)
                && library.Bind("soundtouch_destroyInstance", calls.destroyInstance)
                && library.Bind("soundtouch_setRate", calls.setRate)
                && library.Bind("soundtouch_setTempoChange", calls.setTempoChange)
                && library.Bind("soundtouch_setPitchSemiTones", calls.setPitchSemiTones)
                && library.Bind("soundtouch_setChannels", calls.setChannels)
                && library.Bind("soundtouch_setSampleRate", calls.setSampleRate)
                && library.Bind("soundtouch_setSetting", calls.setSetting)
                && library.Bind("soundtouch_putSamples", calls.putSamples)
                && library.Bind("soundtouch_receiveSamples", calls.receiveSamples)
                && library.Bind("soundtouch_numSamples", calls.numSamples)
                && library.Bind("soundtouch_flush", calls.flush)
                && library.Bind("soundtouch_clear", calls.clear);
        });
}

class TempoStream final : public Stage {
public:
    // The parameter source is moved into the base first, so everything after that asks Format(),
    // the channel's own copy of the source's format. For 16-bit stereo, 4096 frames make 16384
    // bytes of input_ and 8192 floats of samples_.
    TempoStream(ChannelPtr source, DWORD flags, bool freeSource, const SoundTouchCalls& st)
        : Stage(std::move(source), flags, BASS_CTYPE_STREAM_TEMPO, freeSource), st_(st),
          stretch_(st.createInstance()),
          input_(static_cast<std::size_t>(kReadFrames) * Format().FrameBytes()),
          samples_(static_cast<std::size_t>(kReadFrames) * Format().channels)
    {
        // The stretcher needs the rate and the channel count before it takes any samples.
        st_.setSampleRate(stretch_, Format().rate);
        st_.setChannels(stretch_, Format().channels);
        st_.setTempoChange(stretch_, 0);
    }

    ~TempoStream() override { st_.destroyInstance(stretch_); }

    // The tempo is applied on every call, while rate and pitch have values that mean "leave as it
    // is": a rate of 0 or less, and a pitch of -100 or less. A percent of 100 doubles the speed;
    // the lower bound of -95 keeps a twentieth of it, so the tempo never reaches zero.
    void SetTempo(float percent, float rate, float pitch)
    {
        std::lock_guard lock(mutex_);
        st_.setTempoChange(stretch_, std::clamp(percent, -95.0f, 5000.0f));
        // SoundTouch takes a factor, not a frequency: 48000 asked of a 44100 source gives about
        // 1.088, which raises speed and pitch together.
        if (rate > 0)
            st_.setRate(stretch_, rate / static_cast<float>(Format().rate));
        if (pitch > -100.0f)
            st_.setPitchSemiTones(stretch_, std::clamp(pitch, -60.0f, 60.0f));
    }

    void SetQuick(bool on)
    {
        std::lock_guard lock(mutex_);
        st_.setSetting(stretch_, SETTING_USE_QUICKSEEK, on ? 1 : 0);
    }

protected:
    // Feeds the stretcher from the source until it holds enough finished frames, then hands them
    // out. One read of the source seldom yields the same number of frames, since the tempo changes
    // the count, hence the loop. The result may be shorter than length, and ended is set only once
    // the stretcher is drained too.
    DWORD ReadSource(std::uint8_t* buffer, DWORD length, bool& ended, bool& failed) override
    {
        std::lock_guard lock(mutex_);
        const PcmFormat& format = Format();
        const DWORD frameBytes = format.FrameBytes();
        // Whole frames only, and no more than the buffers hold: 20000 bytes of 16-bit stereo are
        // 5000 frames, cut to 4096.
        const DWORD wanted = std::min<DWORD>(length / frameBytes, kReadFrames);
        while (st_.numSamples(stretch_) < wanted && !sourceEnded_) {
            bool end = false;
            const DWORD n = ReadFromSource(input_.data(), static_cast<DWORD>(input_.size()), end, failed);
            const DWORD frames = n / frameBytes;
            ToFloat(input_.data(), frames * format.channels);
            // samples_ carries the input here and the output further down. That works because
            // putSamples copies the frames into the stretcher before the buffer is used again.
            st_.putSamples(stretch_, samples_.data(), frames);
            // A failed source is treated like a finished one: it is not read again until a seek,
            // and what was already taken in is still played. The flush pushes out the frames that
            // the stretcher holds back while waiting for more input.
            if (end || failed) {
                sourceEnded_ = true;
                st_.flush(stretch_);
            } else if (n == 0) {
                // The source has nothing now but has not ended. Leaving the loop returns what is
                // ready instead of spinning with the lock held.
                break;
            }
        }
        const DWORD got = st_.receiveSamples(stretch_, samples_.data(), wanted);
        FromFloat(buffer, got * format.channels);
        // The source's end alone is not enough, because finished frames may remain for the next
        // read.
        if (sourceEnded_ && st_.numSamples(stretch_) == 0)
            ended = true;
        return got * frameBytes;
    }

    // The source moves first; if it refuses, the buffered sound stays and playing goes on
    // undisturbed. After a successful seek the buffer is cleared, or sound from the old position
    // would be heard first, and sourceEnded_ is reset so that a stage that had run out reads
    // again.
    bool SeekSource(QWORD pos) override
    {
        std::lock_guard lock(mutex_);
        if (!source_->SetPosition(pos))
            return false;
        st_.clear(stretch_);
        sourceEnded_ = false;
        return true;
    }

    // Positions are the source's, so a stage and its source agree on them.
    QWORD SourcePosition(QWORD /*base*/, QWORD /*delivered*/) override { return source_->Position(); }

private:
    // Fills samples_ with values from -1.0 to just under 1.0. Samples of 16 bits are signed; all
    // others are taken as unsigned bytes with silence at 128, so 192 becomes 0.5.
    void ToFloat(const std::uint8_t* in, DWORD samples)
    {
        for (DWORD i = 0; i < samples; ++i) {
            if (Format().bytesPerSample == 2) {
                std::int16_t v;
                // Copied bytewise, as the buffer is a plain byte array read as 16-bit values.
                std::memcpy(&v, in + 2 * i, 2);
                samples_[i] = v / 32768.0f;
            } else {
                samples_[i] = (in[i] - 128) / 128.0f;
            }
        }
    }

    // The reverse of ToFloat, reading samples_. Stretching can overshoot full scale, so values are
    // clamped first; the second clamp is for the positive end, where 1.0 would give 32768 or 256,
    // one more than the sample type holds.
    void FromFloat(std::uint8_t* out, DWORD samples)
    {
        for (DWORD i = 0; i < samples; ++i) {
            const float v = std::clamp(samples_[i], -1.0f, 1.0f);
            if (Format().bytesPerSample == 2) {
                const auto s
                    = static_cast<std::int16_t>(std::lrint(std::clamp(v * 32768.0f, -32768.0f, 32767.0f)));
                std::memcpy(out + 2 * i, &s, 2);
            } else {
                out[i] = static_cast<std::uint8_t>(std::clamp(std::lrint(v * 128.0f) + 128, 0L, 255L));
            }
        }
    }

    // Keeps changes of settings, reads and seeks from using the stretcher and the buffers at the
    // same time.
    std::mutex mutex_;
    const SoundTouchCalls& st_;
    void* const stretch_;
    std::vector<std::uint8_t> input_;
    std::vector<float> samples_;
    // Set at the source's end or failure, cleared by a seek.
    bool sourceEnded_ = false;
};

}  // namespace

ChannelPtr StageSource(DWORD handle)
{
    ChannelPtr source = FindChannel(handle);
    if (!source)
        return Fail(BASS_ERROR_HANDLE, ChannelPtr {});
    // A stage pulls the data itself, so the source must be a channel that is not played on its
    // own.
    if (!source->IsDecode())
        return Fail(BASS_ERROR_DECODE, ChannelPtr {});
    return source;
}

}  // namespace detail

using namespace detail;

HSTREAM BASS_FX_TempoCreate(DWORD source, DWORD flags)
{
    ChannelPtr input = StageSource(source);
    if (!input)
        return 0;
    // A decoding stage is read by its caller and needs no initialised device; only a playing one
    // does.
    const bool decode = (flags & BASS_STREAM_DECODE) != 0;
    if (!decode && !IsInitialised())
        return Fail(BASS_ERROR_INIT, HSTREAM {0});
    const SoundTouchCalls* st = SoundTouch();
    if (!st)
        return Fail(BASS_ERROR_NOTAVAIL, HSTREAM {0});
    const bool freeSource = (flags & BASS_FX_FREESOURCE) != 0;
    // The free-source flag is kept as a bool in the stage and taken out of the channel's own
    // flags.
    auto stage = std::make_shared<TempoStream>(std::move(input), flags & ~DWORD {BASS_FX_FREESOURCE},
                                               freeSource, *st);
    // Playback is set up before the stage is added, so the handle returned belongs to a complete
    // channel.
    if (!decode)
        stage->CreatePlayback(BufferBytes(stage->Format()));
    SetError(BASS_OK);
    return AddChannel(stage);
}

BOOL BASS_FX_TempoSet(HSTREAM handle, float tempo, float samplerate, float pitch)
{
    // The cast gives null both for an unknown handle and for a channel of another kind, so both
    // report BASS_ERROR_HANDLE.
    auto stage = std::dynamic_pointer_cast<TempoStream>(FindChannel(handle));
    if (!stage)
        return Fail(BASS_ERROR_HANDLE, false);
    stage->SetTempo(tempo, samplerate, pitch);
    SetError(BASS_OK);
    return true;
}

BOOL BASS_FX_TempoSetOption(HSTREAM handle, DWORD option, DWORD value)
{
    auto stage = std::dynamic_pointer_cast<TempoStream>(FindChannel(handle));
    if (!stage)
        return Fail(BASS_ERROR_HANDLE, false);
    if (option != BASS_FX_TEMPO_OPTION_USE_QUICKALGO)
        return Fail(BASS_ERROR_ILLTYPE, false);
    stage->SetQuick(value != 0);
    SetError(BASS_OK);
    return true;
}

DWORD BASS_FX_TempoGetSource(HSTREAM handle)
{
    auto stage = std::dynamic_pointer_cast<TempoStream>(FindChannel(handle));
    if (!stage)
        return Fail(BASS_ERROR_HANDLE, DWORD {0});
    SetError(BASS_OK);
    return stage->SourceChannel();
}

}  // namespace bass
