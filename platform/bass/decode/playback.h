#pragma once

// Playback state of a channel that is played: its buffer of sound ready for the device
// (filled by whichever thread updates, emptied by the device's thread), its play state, and
// the attributes the mixer applies sample by sample.
//
// The device's thread (Render) never takes a lock: buffer indices, the position record, the
// attribute slots and the flags it reports are atomics. Fill-side operations (Write, Flush,
// MarkEnded) are made by one thread at a time, under FillMutex().

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/bass/decode/decoder.h"

namespace bass::detail {

class Playback {
public:
    enum State : int { kStopped = 0, kPlaying = 1, kPaused = 2 };
    enum Attribute : int { kFreq = 0, kVolume = 1, kPan = 2 };

    Playback(std::uint32_t capacityBytes, const PcmFormat& format, float nativeRate);

    // --- control side ---
    State GetState() const { return static_cast<State>(state_.load()); }
    void SetState(State state) { state_.store(state); }
    bool Stalled() const { return stalled_.load(); }
    // Sets an attribute's target, reached after frames device frames (0 = at once);
    // stopAtEnd (volume only) stops the channel when the slide ends.
    void SetAttribute(Attribute which, float target, std::uint32_t frames, bool stopAtEnd);
    float CurrentAttribute(Attribute which) const { return current_[which].load(); }
    // Position of the sound being played.
    std::uint64_t PlayedPosition() const { return playedPos_.load(); }
    std::uint32_t Epoch() const { return epoch_.load(); }
    // Flags the device's thread raises for the sync thread; each is read once.
    bool TakeFinished() { return finished_.exchange(false); }
    bool TakeSlideStopped() { return slideStopped_.exchange(false); }

    // --- fill side ---
    std::recursive_mutex& FillMutex() { return fillMutex_; }
    std::uint32_t FreeBytes() const;
    std::uint32_t BufferedBytes() const;
    // Appends sound; positionAfter is the channel position after it, and ratio the
    // position bytes per buffer byte (1 for most channels, the tempo for a tempo stage).
    void Write(const std::uint8_t* data, std::uint32_t length, std::uint64_t positionAfter, double ratio);
    // Nothing follows what was written.
    void MarkEnded();
    bool EndMarked() const { return endIndex_.load() != kNoEnd; }
    // Drops the buffered sound; playback goes on from position.
    void Flush(std::uint64_t position);
    // Asks for a flush from a thread that may not wait for the fill lock: it is made at
    // once when the lock is free, else by the thread filling at the moment.
    void RequestFlush(std::uint64_t position);
    // The same, playback going on from the position after the last sound written (the data
    // path's own position), read only when the flush is made: a caller that restarts a
    // procedure's stream must not wait for the data path, whose procedure may be waiting
    // for a lock that caller holds.
    void RequestFlushAtFillPosition() { RequestFlush(kAtFillPosition); }
    // Makes a flush asked for; call with the fill lock held.
    void TakeFlushRequest();
    bool FlushRequested() const { return flushRequested_.load(); }
    std::uint64_t FlushPosition() const { return flushPos_.load(); }
    // Scratch memory for one fill step.
    std::vector<std::uint8_t>& FillScratch() { return fillScratch_; }

    // --- device side ---
    // Mixes frames device frames of this channel into mix (stereo float), played at step
    // source frames per device frame at the channel's own rate (its freq attribute scales it).
    void Render(float* mix, std::uint32_t frames, double deviceRate);
    // Peak levels of the last block rendered.
    std::uint32_t LevelLeft() const { return levelLeft_.load(); }
    std::uint32_t LevelRight() const { return levelRight_.load(); }

    // --- sync thread's bookkeeping ---
    std::uint64_t syncSeenPosition = 0;
    std::uint32_t syncSeenEpoch = 0;

private:
    static constexpr std::uint64_t kNoEnd = ~std::uint64_t {0};
    static constexpr std::uint64_t kAtFillPosition = ~std::uint64_t {0};
    static constexpr std::uint32_t kLocalFrames = 1024;

    struct Slot {
        std::atomic<std::uint32_t> seq {0};
        std::atomic<float> target {0};
        std::atomic<std::uint32_t> frames {0};
        std::atomic<bool> stopAtEnd {false};
        // Where a slide starts when the request before it was not yet taken by the mixer
        // (a volume set to 0 and slid up before the next block is a fade-in from 0).
        std::atomic<float> from {0};
        std::atomic<bool> hasFrom {false};
        std::atomic<std::uint32_t> taken {0};  // seq of the request the mixer took last
    };
    struct Ramp {
        float value = 0;
        float step = 0;
        std::uint32_t left = 0;
        float target = 0;
        bool stopAtEnd = false;
        std::uint32_t applied = 0;
    };

    bool Pull(float& left, float& right);
    // Takes the next frames of the ring, converted to stereo float, into the local block.
    bool RefillLocal();
    void ConvertFrames(const std::uint8_t* from, std::uint32_t frames, float* to) const;
    // Render's path for sound played at its own rate with steady attributes: a straight copy
    // of the local blocks. True when the buffer ran dry.
    bool RenderSteady(float* mix, std::uint32_t frames, std::uint32_t& peakL, std::uint32_t& peakR);
    void ApplySlots();
    void PublishPosition();

    const PcmFormat format_;
    const std::uint32_t capacity_;
    std::unique_ptr<std::uint8_t[]> ring_;
    std::atomic<std::uint64_t> write_ {0};
    std::atomic<std::uint64_t> read_ {0};
    std::atomic<std::uint64_t> endIndex_ {kNoEnd};

    // Position record: the position after the last write and its buffer index.
    std::atomic<std::uint32_t> posSeq_ {0};
    std::atomic<std::uint64_t> fillPos_ {0};
    std::atomic<std::uint64_t> fillIndex_ {0};
    std::atomic<double> ratio_ {1.0};

    std::atomic<int> state_ {kStopped};
    std::atomic<bool> stalled_ {false};
    std::atomic<bool> finished_ {false};
    std::atomic<bool> slideStopped_ {false};
    std::atomic<std::uint64_t> playedPos_ {0};
    std::atomic<std::uint32_t> epoch_ {0};
    std::atomic<std::uint64_t> flushPos_ {0};
    std::atomic<bool> flushRequested_ {false};
    std::atomic<std::uint64_t> flushRequestPos_ {0};

    std::mutex slotMutex_;
    Slot slots_[3];
    std::atomic<float> current_[3];
    std::atomic<std::uint32_t> levelLeft_ {0};
    std::atomic<std::uint32_t> levelRight_ {0};

    std::recursive_mutex fillMutex_;
    std::vector<std::uint8_t> fillScratch_;

    // Owned by the device's thread.
    Ramp ramps_[3];
    std::uint32_t seenEpoch_ = 0;
    float local_[2 * kLocalFrames] = {};
    std::uint32_t localCount_ = 0;
    std::uint32_t localUsed_ = 0;
    float a_[2] = {0, 0};
    float b_[2] = {0, 0};
    bool haveA_ = false;
    bool haveB_ = false;
    double phase_ = 0;
};

}  // namespace bass::detail
