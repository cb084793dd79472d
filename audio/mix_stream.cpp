// The output procedure of single-buffer mode: it reads the current decoder and, when that
// ends, goes on with the queued one in the same call, so the last sample of one file is
// followed directly by the first of the next. With "SkipSilence" the digital silence at the
// very end of a file is cut out first: shortly before the end (armed by a sync) the whole
// rest of the decoder is read into the deck's trim buffer at once and its trailing zero
// frames are dropped.
//
// What it reads is heard about one output buffer later: the end of a file and the move to the
// next one are reported when the output plays the byte where they happened, and the decoder
// read to its end stays until then (audio_device_heard.cpp).
//
// It runs on whatever thread makes the library mix, allocates only those reports, takes only
// the deck lock (for a few assignments) and hands on only the decoder it read itself: an open
// that put in another decoder meanwhile owns the old one.

#include <cstring>

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/check_state.h"
#include "audio/engine_state.h"
#include "audio/silence_trim.h"
#include "foundation/system/system_services.h"

using namespace bass;

namespace {

// The trim starts only when less than this is left (1.75 s of 44.1 kHz 16-bit stereo), so
// the rest always fits the trim buffer.
constexpr QWORD kTrimStartBytes = 308700;
constexpr DWORD kReadFailed = ~DWORD {0};

bool SkipSilenceEnabled()
{
    const TAudioManager* engine = gAudioManager;
    return engine != nullptr && engine->SkipSilence.load();
}

void Amplify(TGainInfo& record, void* data, DWORD bytes)
{
    const double gain = ApplyAutoGain(record, data, bytes, GetTimeMs64());
    if (TAudioManager* engine = gAudioManager)
        engine->PublishedGain.store(gain, std::memory_order_relaxed);
}

DWORD ReadDecoder(DWORD decoder, void* buffer, DWORD length)
{
    const DWORD n = BASS_ChannelGetData(decoder, buffer, length);
    return n == kReadFailed ? 0 : n;
}

}  // namespace

DWORD MixStreamProc(HSTREAM handle, void* buffer, DWORD length, void* user)
{
    return static_cast<TAudioDevice*>(user)->MixStream(handle, buffer, length);
}

void TAudioDevice::FillTrimBuffer(DWORD decoder)
{
    const DWORD read = ReadDecoder(decoder, trim_.data(), kTrimBufferBytes);
    DWORD kept = 0;
    if (read > 0) {
        if (IsStereo16(decoder))
            kept = TrimTrailingSilence32(trim_.data(), trim_.data(), read);
        else if (IsTwoByteFrame(decoder))
            kept = TrimTrailingSilence16(trim_.data(), trim_.data(), read);
        else
            kept = TrimTrailingSilence8(trim_.data(), trim_.data(), read);
    }
    trimRead_ = trim_.data();
    trimLeft_.store(kept);
}

DWORD TAudioDevice::ReadTrimmed(DWORD decoder, std::uint8_t* buffer, DWORD length)
{
    if (trimRead_ == nullptr)
        FillTrimBuffer(decoder);
    const DWORD left = trimLeft_.load();
    const DWORD n = std::min(left, length);
    std::memcpy(buffer, trimRead_, n);
    trimRead_ += n;
    trimLeft_.store(left - n);
    return n;
}

QWORD TAudioDevice::DeliveredPosition(DWORD decoder) const
{
    const QWORD position = BASS_ChannelGetPosition(decoder);
    const QWORD left = trimLeft_.load();
    return position == ~QWORD {0} || position < left ? 0 : position - left;
}

DWORD TAudioDevice::ReadForOutput(DWORD decoder, QWORD from, DWORD output, std::uint8_t* buffer, DWORD length,
                                  bool trimming)
{
    {
        std::lock_guard guard(lock_);
        reading_.at = heardMap_.Written();
    }
    reading_.from = from;
    reading_.output = output;
    reading_.decoder.store(decoder);
    const DWORD n = trimming ? ReadTrimmed(decoder, buffer, length) : ReadDecoder(decoder, buffer, length);
    reading_.decoder.store(0);
    return n;
}

bool TAudioDevice::Deliver(DWORD output, DWORD decoder, QWORD from, const void* data, DWORD bytes,
                           std::uint32_t seeks)
{
    std::lock_guard guard(lock_);
    if (seekCount_ != seeks)
        return false;
    if (output == heardMap_.Output())
        heardMap_.Add(decoder, from, bytes);
    if (!tap_ || bytes == 0)
        return true;
    BASS_CHANNELINFO info {};
    BASS_ChannelGetInfo(output, &info);
    tap_(info, data, bytes);
    return true;
}

DWORD TAudioDevice::DropReadAcrossSeek(DWORD decoder)
{
    // Another seek may come meanwhile: the decoder ends where the last one put it.
    for (;;) {
        std::uint32_t seeks = 0;
        DWORD sought = 0;
        QWORD target = 0;
        {
            std::lock_guard guard(lock_);
            seeks = seekCount_;
            sought = seekDecoder_;
            target = seekTarget_;
        }
        if (sought == decoder)
            BASS_ChannelSetPosition(decoder, target);
        std::lock_guard guard(lock_);
        if (seekCount_ == seeks)
            return 0;
    }
}

DWORD TAudioDevice::MixStream(DWORD handle, void* buffer, DWORD length)
{
    if (EngineClosing())
        return 0;
    DWORD current = 0;
    bool adopted = false;
    QWORD written = 0;
    std::uint32_t seeks = 0;
    {
        std::lock_guard guard(lock_);
        // An output stream the deck has replaced plays out what it holds and ends.
        if (handle != outputStream_)
            return BASS_STREAMPROC_END;
        // A seek is dropping the output's sound: nothing until it is done.
        if (seeking_)
            return 0;
        seeks = seekCount_;
        // A file queued after the last one ended starts the stalled output again.
        if (currentDecoder_ == 0 && queuedDecoder_ != 0) {
            std::swap(currentDecoder_, queuedDecoder_);
            fileStream_ = currentDecoder_;
            trimArmed_.store(false);
            adopted = true;
        }
        current = currentDecoder_;
        written = heardMap_.Written();
    }
    if (current == 0)
        return 0;
    if (!SameSampleFormat(handle, current)) {
        if (!MakeOutputStream(current, false, true))
            return 0;
        NotifySwitched(current);
        BASS_ChannelPlay(GetOutputChannel(), true);
        return BASS_STREAMPROC_END;
    }
    if (adopted) {
        // The end of the file before may not be heard yet: then this file follows it there
        // instead of the end being reported.
        QString name;
        std::uint32_t opens = 0;
        if (TakeQueuedName(current, name, opens) && !TurnEndIntoSwitch(current, name, opens))
            ReportWhenHeard(handle, written, {0, 0, kCheckSwitched, current, 0, name, opens});
    }
    if (current != lastDecoderSeen_) {
        lastDecoderSeen_ = current;
        ResetGainInfo(outputGain_, current);
        trimRead_ = nullptr;
        trimLeft_.store(0);
    }
    // The trim buffer holds the decoder's end as it was read before a seek: after the seek it
    // is not what follows, even when the seek was back into the stretch it holds.
    if (seeks != trimSeeks_) {
        trimSeeks_ = seeks;
        trimRead_ = nullptr;
        trimLeft_.store(0);
    }
    auto* bytes = static_cast<std::uint8_t*>(buffer);
    const QWORD decoderLength = BASS_ChannelGetLength(current);
    const bool trimming = trimLeft_.load() > 0 || trimRead_ != nullptr
        || (trimArmed_.load() && SkipSilenceEnabled()
            && decoderLength - BASS_ChannelGetPosition(current) < kTrimStartBytes);
    const QWORD from = DeliveredPosition(current);
    const DWORD n = ReadForOutput(current, from, handle, bytes, length, trimming);
    if (autoGainOn_.load() && n > 0)
        Amplify(outputGain_, bytes, n);
    const bool finished = n == 0 || (trimming && n < length)
        || (!trimming && BASS_ChannelGetPosition(current) >= decoderLength);
    if (!finished)
        return Deliver(handle, current, from, bytes, n, seeks) ? n : DropReadAcrossSeek(current);
    return FinishDecoder(current, from, bytes, n, length, handle, seeks);
}

DWORD TAudioDevice::FinishDecoder(DWORD decoder, QWORD from, std::uint8_t* buffer, DWORD n, DWORD length,
                                  DWORD output, std::uint32_t seeks)
{
    trimRead_ = nullptr;
    trimLeft_.store(0);
    DWORD queued = 0;
    bool ownsDecoder = false;
    bool seekMeanwhile = false;
    {
        std::lock_guard guard(lock_);
        seekMeanwhile = seekCount_ != seeks;
        if (!seekMeanwhile && currentDecoder_ != decoder) {
            // An open put in another decoder meanwhile: that one is not this call's to touch.
            Deliver(output, decoder, from, buffer, n, seeks);
            return n;
        }
        if (!seekMeanwhile) {
            queued = queuedDecoder_;
            currentDecoder_ = queued;
            queuedDecoder_ = 0;
            if (fileStream_ == decoder) {
                fileStream_ = queued;
                ownsDecoder = true;
            }
            trimArmed_.store(false);
        }
    }
    // A seek moved the decoder away from its end meanwhile: it has not ended.
    if (seekMeanwhile)
        return DropReadAcrossSeek(decoder);
    // A seek from here on is one in the next file; the end of this one is still reported, and
    // none of the sound read goes to the output, whose position the map follows.
    const bool seekSince = !Deliver(output, decoder, from, buffer, n, seeks);
    const DWORD given = seekSince ? 0 : n;
    QWORD end = 0;
    {
        std::lock_guard guard(lock_);
        end = heardMap_.Written();
    }
    // The decoder stays until its end is heard: the song in play is still its file.
    const DWORD finished = ownsDecoder ? decoder : 0;
    if (queued == 0) {
        ReportWhenHeard(output, end, {0, 0, kCheckEnded, decoder, finished, {}});
        return given;
    }
    // Another sample format: the next call makes a new output stream for it and announces it.
    if (!SameSampleFormat(output, queued)) {
        if (finished != 0) {
            BASS_ChannelStop(finished);
            BASS_StreamFree(finished);
        }
        return given;
    }
    // A queue changed meanwhile leaves the move unannounced; the old decoder still goes when heard.
    QString name;
    std::uint32_t opens = 0;
    const int kind = TakeQueuedName(queued, name, opens) ? kCheckSwitched : 0;
    ReportWhenHeard(output, end, {0, 0, kind, queued, finished, name, opens});
    if (seekSince)
        return 0;
    if (n < length) {
        const QWORD queuedFrom = DeliveredPosition(queued);
        const DWORD m = ReadForOutput(queued, queuedFrom, output, buffer + n, length - n, false);
        ResetGainInfo(outputGain_, queued);
        lastDecoderSeen_ = queued;
        if (autoGainOn_.load() && m > 0)
            Amplify(outputGain_, buffer + n, m);
        if (Deliver(output, queued, queuedFrom, buffer + n, m, seeks))
            n += m;
        else
            DropReadAcrossSeek(queued);
    }
    return n;
}
