/*
 * Carries PCM from the filling side to the device's mix through a ring buffer. Write appends bytes
 * and records the source position they reach; Render takes them out through a small block of
 * converted frames, applies frequency, volume and pan, and adds the result to the mix. The read
 * and write counters only grow and are reduced modulo the capacity for access, so their difference
 * is the amount buffered. Render takes no lock: attributes and positions reach it through sequence
 * counters that are odd during a change, and a flush through an epoch number.
 */
#include "platform/bass/decode/playback.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace bass::detail {
namespace {
// Fill steps are at most this long, so that effects and stream procedures see blocks of a
// steady size and a fill never holds the data path for long.
constexpr std::uint32_t kFillChunk = 16384;
}  // namespace

// The capacity is cut to whole frames but holds at least one: 10 bytes of 4-byte frames give 8,
// and 3 bytes give 4. The fill block is cut likewise, to 16380 bytes for 6-byte frames, and never
// exceeds the ring.
Playback::Playback(std::uint32_t capacityBytes, const PcmFormat& format, float nativeRate)
    : format_(format), capacity_(std::max<std::uint32_t>(capacityBytes - capacityBytes % format.FrameBytes(),
                                                         format.FrameBytes())),
      ring_(new std::uint8_t[capacity_]),
      fillScratch_(std::min<std::uint32_t>(kFillChunk - kFillChunk % format.FrameBytes(), capacity_))
{
    current_[kFreq].store(nativeRate);
    current_[kVolume].store(100.0f);
    current_[kPan].store(0.0f);
    ramps_[kFreq].value = ramps_[kFreq].target = nativeRate;
    ramps_[kVolume].value = ramps_[kVolume].target = 100.0f;
}

void Playback::SetAttribute(Attribute which, float target, std::uint32_t frames, bool stopAtEnd)
{
    std::lock_guard lock(slotMutex_);
    Slot& slot = slots_[which];
    // True while Render has not yet taken the previous change, which this call is about to
    // overwrite.
    const bool pending = slot.seq.load() != slot.taken.load();
    const bool previousSet = slot.frames.load() == 0;
    // A slide normally starts from the value Render has reached. If it replaces a change not yet
    // taken, that change's starting value must go with it: volume set to 0 and at once slid to 100
    // has to start from 0, not from the volume before.
    const bool hasFrom = frames > 0 && pending && (previousSet || slot.hasFrom.load());
    const float from = previousSet ? slot.target.load() : slot.from.load();
    // Odd from here to the second increment, which tells ApplySlots to leave the slot alone.
    slot.seq.fetch_add(1);
    slot.from.store(from);
    slot.hasFrom.store(hasFrom);
    slot.target.store(target);
    slot.frames.store(frames);
    slot.stopAtEnd.store(stopAtEnd);
    slot.seq.fetch_add(1);
    // A plain set can be read back at once; a slide shows its progress only as Render runs.
    if (frames == 0)
        current_[which].store(target);
}

std::uint32_t Playback::BufferedBytes() const
{
    const std::uint64_t w = write_.load();
    const std::uint64_t r = read_.load();
    // The counters are loaded one after the other, so a flush in between may put r ahead of w;
    // that counts as empty.
    return w > r ? static_cast<std::uint32_t>(w - r) : 0;
}

std::uint32_t Playback::FreeBytes() const
{
    return capacity_ - std::min(capacity_, BufferedBytes());
}

// The length must be whole frames and no more than FreeBytes, which is not checked here.
void Playback::Write(const std::uint8_t* data, std::uint32_t length, std::uint64_t positionAfter,
                     double ratio)
{
    const std::uint64_t w = write_.load();
    const std::uint32_t at = static_cast<std::uint32_t>(w % capacity_);
    // The part that does not fit before the ring's end goes to its start: with a capacity of 16
    // and at being 12, 8 bytes split into 4 and 4.
    const std::uint32_t first = std::min(length, capacity_ - at);
    std::memcpy(ring_.get() + at, data, first);
    std::memcpy(ring_.get(), data + first, length - first);
    posSeq_.fetch_add(1);
    fillPos_.store(positionAfter);
    fillIndex_.store(w + length);
    ratio_.store(ratio);
    posSeq_.fetch_add(1);
    // Published last, so that Render can take the new bytes only once they are copied and their
    // position is recorded.
    write_.store(w + length);
    stalled_.store(false);
}

void Playback::MarkEnded()
{
    // The end is a byte count, not a flag, so that what is still buffered plays out first.
    endIndex_.store(write_.load());
}

// write_ is read once, so no Write may run at the same time; Render may.
void Playback::Flush(std::uint64_t position)
{
    const std::uint64_t w = write_.load();
    std::uint64_t r = read_.load();
    // Render may advance read_ at the same moment. If it wins, the exchange is tried again from
    // the new value; if this wins, RefillLocal finds read_ changed and drops its frames.
    while (r < w && !read_.compare_exchange_weak(r, w)) {
    }
    endIndex_.store(kNoEnd);
    posSeq_.fetch_add(1);
    fillPos_.store(position);
    fillIndex_.store(w);
    ratio_.store(1.0);
    posSeq_.fetch_add(1);
    playedPos_.store(position);
    flushPos_.store(position);
    finished_.store(false);
    // Tells Render to discard the frames it has already taken out of the ring, which moving read_
    // cannot reach.
    epoch_.fetch_add(1);
}

void Playback::RequestFlush(std::uint64_t position)
{
    // The position goes in before the flag, so whoever takes the flag finds it there.
    flushRequestPos_.store(position);
    flushRequested_.store(true);
    // Never waits for a fill in progress: the request then stays set for the next
    // TakeFlushRequest. A later request replaces one not yet taken.
    std::unique_lock lock(fillMutex_, std::try_to_lock);
    if (lock)
        TakeFlushRequest();
}

void Playback::TakeFlushRequest()
{
    if (flushRequested_.exchange(false)) {
        const std::uint64_t position = flushRequestPos_.load();
        // kAtFillPosition drops the buffered sound but leaves the source position where filling
        // has got to.
        Flush(position == kAtFillPosition ? fillPos_.load() : position);
    }
}

void Playback::ConvertFrames(const std::uint8_t* from, std::uint32_t frames, float* to) const
{
    // Left is the first channel, right the second (the first again for mono); more channels
    // than two are not heard.
    const std::uint32_t channels = format_.channels;
    const std::uint32_t right = channels > 1 ? 1 : 0;
    if (format_.bytesPerSample == 2) {
        // Maps -32768 to -1 and 32767 to just under 1.
        constexpr float kScale = 1.0f / 32768.0f;
        if (channels == 2) {
            for (std::uint32_t i = 0; i < 2 * frames; ++i) {
                std::int16_t v;
                std::memcpy(&v, from + 2 * i, 2);
                to[i] = static_cast<float>(v) * kScale;
            }
            return;
        }
        for (std::uint32_t f = 0; f < frames; ++f) {
            const std::uint8_t* frame = from + static_cast<std::size_t>(f) * channels * 2;
            std::int16_t l;
            std::int16_t r;
            std::memcpy(&l, frame, 2);
            std::memcpy(&r, frame + 2 * right, 2);
            to[2 * f] = static_cast<float>(l) * kScale;
            to[2 * f + 1] = static_cast<float>(r) * kScale;
        }
        return;
    }
    for (std::uint32_t f = 0; f < frames; ++f) {
        const std::uint8_t* frame = from + static_cast<std::size_t>(f) * channels;
        // 8-bit samples are unsigned with silence at 128: 0 becomes -1 and 255 about 0.992.
        to[2 * f] = static_cast<float>(frame[0] - 128) / 128.0f;
        to[2 * f + 1] = static_cast<float>(frame[right] - 128) / 128.0f;
    }
}

// Moves up to kLocalFrames frames from the ring into local_ as stereo floats. False when there is
// nothing to take or a flush came in between; the local block is then empty.
bool Playback::RefillLocal()
{
    localCount_ = 0;
    localUsed_ = 0;
    std::uint64_t r = read_.load();
    const std::uint64_t w = write_.load();
    if (w <= r)
        return false;
    const std::uint32_t frameBytes = format_.FrameBytes();
    const std::uint32_t frames
        = static_cast<std::uint32_t>(std::min<std::uint64_t>((w - r) / frameBytes, kLocalFrames));
    if (frames == 0)
        return false;
    // Whole frames only are written, so no frame wraps around the ring's end: at most two
    // contiguous spans, each converted in one pass.
    std::uint32_t at = static_cast<std::uint32_t>(r % capacity_);
    for (std::uint32_t done = 0; done < frames;) {
        // With a 16-byte ring of 4-byte frames and at being 12, 3 frames are taken as 1 and then
        // 2.
        const std::uint32_t span = std::min(frames - done, (capacity_ - at) / frameBytes);
        ConvertFrames(ring_.get() + at, span, local_ + 2 * done);
        done += span;
        at = (at + span * frameBytes) % capacity_;
    }
    // A flush in the meantime makes these frames stale: drop them.
    if (!read_.compare_exchange_strong(r, r + static_cast<std::uint64_t>(frames) * frameBytes))
        return false;
    localCount_ = frames;
    return true;
}

bool Playback::Pull(float& left, float& right)
{
    if (localUsed_ >= localCount_ && !RefillLocal())
        return false;
    left = local_[2 * localUsed_];
    right = local_[2 * localUsed_ + 1];
    ++localUsed_;
    return true;
}

void Playback::ApplySlots()
{
    for (int i = 0; i < 3; ++i) {
        Slot& slot = slots_[i];
        const std::uint32_t s1 = slot.seq.load();
        // An odd count means a change is being written; an unchanged one means there is nothing
        // new.
        if ((s1 & 1) != 0 || s1 == ramps_[i].applied)
            continue;
        const float target = slot.target.load();
        const std::uint32_t frames = slot.frames.load();
        const bool stop = slot.stopAtEnd.load();
        const bool hasFrom = slot.hasFrom.load();
        const float from = slot.from.load();
        if (slot.seq.load() != s1)
            continue;  // being written: taken next block
        Ramp& ramp = ramps_[i];
        ramp.applied = s1;
        // Lets SetAttribute know that this change needs no carrying over any more.
        slot.taken.store(s1);
        if (hasFrom)
            ramp.value = from;
        ramp.target = target;
        ramp.stopAtEnd = stop;
        ramp.left = frames;
        if (frames == 0)
            ramp.value = target;
        // Computed after the starting value is settled: from 100 to 0 in 50 frames gives -2 a
        // frame.
        ramp.step = frames == 0 ? 0.0f : (target - ramp.value) / frames;
    }
}

// Works back from the source position at the end of the last write to the sound now being played.
// If each attempt meets a change in progress, the previous position stays.
void Playback::PublishPosition()
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const std::uint32_t s1 = posSeq_.load();
        if ((s1 & 1) != 0)
            continue;
        const std::uint64_t pos = fillPos_.load();
        const std::uint64_t index = fillIndex_.load();
        const double ratio = ratio_.load();
        if (posSeq_.load() != s1)
            continue;
        // Frames taken from the buffer but not yet played: the local block's rest and the
        // interpolator's frames ahead of the sound being played.
        const std::uint64_t held = localCount_ - localUsed_ + (haveA_ ? 1 : 0) + (haveB_ ? 1 : 0);
        // With read_ at 800 and 10 frames of 4 bytes held, 760 bytes have been played. If the last
        // write ended at 1000 with source position 4000 and a ratio of 1, the result is 3760.
        const std::uint64_t played = read_.load() - held * format_.FrameBytes();
        const double behind = index > played ? static_cast<double>(index - played) * ratio : 0.0;
        const double value = static_cast<double>(pos) - behind;
        playedPos_.store(value <= 0 ? 0 : static_cast<std::uint64_t>(value));
        return;
    }
}

// The quick path for a source at the device's rate with nothing sliding: frames are copied with
// fixed gains, without interpolation. Returns true when the ring ran dry before the block was
// full.
bool Playback::RenderSteady(float* mix, std::uint32_t frames, std::uint32_t& peakL, std::uint32_t& peakR)
{
    const float volume = ramps_[kVolume].value / 100.0f;
    const float pan = ramps_[kPan].value / 100.0f;
    // Pan only lowers the opposite side: volume 80 and pan 50 give 0.4 on the left and 0.8 on the
    // right.
    const float gl = volume * (pan > 0 ? 1.0f - pan : 1.0f);
    const float gr = volume * (pan < 0 ? 1.0f + pan : 1.0f);
    float maxL = 0;
    float maxR = 0;
    std::uint32_t i = 0;
    // The frame the interpolating path took ahead comes first.
    if (haveA_ && frames > 0) {
        // Added, not stored, as other channels share the mix.
        mix[0] += a_[0] * gl;
        mix[1] += a_[1] * gr;
        maxL = std::fabs(a_[0]);
        maxR = std::fabs(a_[1]);
        haveA_ = false;
        i = 1;
    }
    bool empty = false;
    while (i < frames) {
        if (localUsed_ >= localCount_ && !RefillLocal()) {
            empty = true;
            break;
        }
        const std::uint32_t n = std::min(frames - i, localCount_ - localUsed_);
        const float* from = local_ + 2 * localUsed_;
        float* to = mix + 2 * i;
        for (std::uint32_t k = 0; k < n; ++k) {
            to[2 * k] += from[2 * k] * gl;
            to[2 * k + 1] += from[2 * k + 1] * gr;
            maxL = std::max(maxL, std::fabs(from[2 * k]));
            maxR = std::max(maxR, std::fabs(from[2 * k + 1]));
        }
        localUsed_ += n;
        i += n;
    }
    // The gains are constant here, so the peaks are taken from the raw samples and scaled once.
    peakL = static_cast<std::uint32_t>(maxL * gl * 32768.0f);
    peakR = static_cast<std::uint32_t>(maxR * gr * 32768.0f);
    return empty;
}

void Playback::Render(float* mix, std::uint32_t frames, double deviceRate)
{
    if (state_.load() != kPlaying)
        return;
    const std::uint32_t epoch = epoch_.load();
    // After a flush the local frames, both interpolation frames and the fraction belong to the old
    // sound, so all are dropped before anything is mixed.
    if (epoch != seenEpoch_) {
        seenEpoch_ = epoch;
        localCount_ = localUsed_ = 0;
        haveA_ = haveB_ = false;
        phase_ = 0;
    }
    ApplySlots();
    std::uint32_t peakL = 0;
    std::uint32_t peakR = 0;
    bool empty = false;
    bool stoppedBySlide = false;
    // A volume slide that is to stop the channel needs the loop below even with no frames left, as
    // only that loop carries out the stop.
    const bool steady = ramps_[kFreq].left == 0 && ramps_[kVolume].left == 0 && ramps_[kPan].left == 0
        && !ramps_[kVolume].stopAtEnd && static_cast<double>(ramps_[kFreq].value) == deviceRate && phase_ == 0
        && !haveB_;
    if (steady)
        empty = RenderSteady(mix, frames, peakL, peakR);
    for (std::uint32_t i = 0; !steady && i < frames; ++i) {
        if (!haveA_) {
            if (!Pull(a_[0], a_[1])) {
                empty = true;
                break;
            }
            haveA_ = true;
        }
        float l = a_[0];
        float r = a_[1];
        // phase_ is how far the output lies between frame a_ and the one after it. At 0 the next
        // frame is not needed and is not fetched; if none is available, a_ is used as it is.
        if (phase_ > 0) {
            if (!haveB_ && Pull(b_[0], b_[1]))
                haveB_ = true;
            if (haveB_) {
                l += static_cast<float>((b_[0] - a_[0]) * phase_);
                r += static_cast<float>((b_[1] - a_[1]) * phase_);
            }
        }
        for (Ramp& ramp : ramps_) {
            if (ramp.left > 0 && --ramp.left == 0)
                ramp.value = ramp.target;
            else if (ramp.left > 0)
                ramp.value += ramp.step;
        }
        const float volume = ramps_[kVolume].value / 100.0f;
        const float pan = ramps_[kPan].value / 100.0f;
        const float gl = volume * (pan > 0 ? 1.0f - pan : 1.0f);
        const float gr = volume * (pan < 0 ? 1.0f + pan : 1.0f);
        mix[2 * i] += l * gl;
        mix[2 * i + 1] += r * gr;
        peakL = std::max(peakL, static_cast<std::uint32_t>(std::fabs(l * gl) * 32768.0f));
        peakR = std::max(peakR, static_cast<std::uint32_t>(std::fabs(r * gr) * 32768.0f));
        Ramp& vol = ramps_[kVolume];
        if (vol.stopAtEnd && vol.left == 0) {
            vol.stopAtEnd = false;
            stoppedBySlide = true;
            break;
        }
        // The source frames to advance for one output frame: 44100 on a 48000 device gives
        // 0.91875, and 88200 on 44100 gives 2, so the loop below moves on two frames.
        phase_ += ramps_[kFreq].value / deviceRate;
        while (phase_ >= 1.0) {
            phase_ -= 1.0;
            if (haveB_) {
                a_[0] = b_[0];
                a_[1] = b_[1];
                haveB_ = false;
            } else if (!Pull(a_[0], a_[1])) {
                // No next frame: the old one is used up, and the next pass has to pull a fresh one
                // from phase 0.
                haveA_ = false;
                phase_ = 0;
                break;
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        current_[i].store(ramps_[i].value);
    levelLeft_.store(std::min<std::uint32_t>(peakL, 32768));
    levelRight_.store(std::min<std::uint32_t>(peakR, 32768));
    PublishPosition();
    // A slide's stop returns before the end check, so it is not reported as the sound having
    // finished.
    if (stoppedBySlide) {
        state_.store(kStopped);
        slideStopped_.store(true);
        return;
    }
    const std::uint64_t end = endIndex_.load();
    // Finished only when the marked end is reached and neither the local block nor the
    // interpolator holds a frame. Running dry without that is a stall, which the next Write
    // clears.
    if (empty && !haveA_ && end != kNoEnd && read_.load() >= end && localUsed_ >= localCount_) {
        state_.store(kStopped);
        finished_.store(true);
        stalled_.store(false);
    } else {
        stalled_.store(empty);
    }
}

}  // namespace bass::detail
