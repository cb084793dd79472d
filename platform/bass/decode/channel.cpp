/*
 * Moves PCM from a source to the caller and keeps the position, the end state and the syncs in
 * step with what was handed out. ReadData first uses up what PreDecode stored, then asks
 * ReadSource for the rest, runs the effects over the block and measures its level. Look-ahead
 * stays raw until then, so an effect change also reaches sound decoded earlier. The data lock is
 * the outer one: the effects and sync locks are taken inside it. Syncs that come due are only
 * copied into a list, which RunSyncs works through afterwards.
 */
#include "platform/bass/decode/channel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/bass/decode/equalizer.h"
#include "platform/bass/decode/playback.h"

namespace bass::detail {

// An entry has either proc (from AddDsp) or equalizer (from AddEqualizer). ApplyEffects tests proc
// first, and the parameter calls use a missing equalizer to tell a DSP procedure apart.
struct Channel::Effect {
    DWORD handle = 0;
    int priority = 0;
    DSPPROC* proc = nullptr;
    void* user = nullptr;
    std::unique_ptr<Equalizer> equalizer;
};

Channel::Channel(PcmFormat format, DWORD flags, DWORD type) : format_(format), flags_(flags), type_(type)
{
    attributes_.freq = static_cast<float>(format.rate);
}

// Defined here because Effect and Playback are incomplete in the header, and std::unique_ptr needs
// the full type to delete them.
Channel::~Channel() = default;

void Channel::SetAutoFree(bool on)
{
    // Changes this one bit atomically, so a concurrent Flags() or IsDecode() never sees the other
    // bits disturbed.
    if (on)
        flags_.fetch_or(BASS_STREAM_AUTOFREE);
    else
        flags_.fetch_and(~DWORD {BASS_STREAM_AUTOFREE});
}

void Channel::CreatePlayback(DWORD bufferBytes)
{
    playback_ = std::make_unique<Playback>(bufferBytes, format_, static_cast<float>(format_.rate));
}

QWORD Channel::Position()
{
    std::lock_guard lock(dataMutex_);
    // Look-ahead is not part of delivered_, so decoding ahead does not move the reported position.
    return SourcePosition(base_, delivered_);
}

bool Channel::SetPosition(QWORD pos)
{
    std::lock_guard lock(dataMutex_);
    // Rounds down to a frame start: with 4-byte frames, 1003 becomes 1000. A position inside a
    // frame would mix up the channels.
    pos -= pos % format_.FrameBytes();
    // On a refused seek the counters and the look-ahead stay as they were.
    if (!SeekSource(pos))
        return false;
    base_ = pos;
    delivered_ = 0;
    ended_ = false;
    endReported_ = false;
    endedFlag_.store(false);
    // These bytes belong to the old position and would otherwise be handed out first after the
    // seek.
    ahead_.clear();
    aheadUsed_ = 0;
    return true;
}

// Clears only the end state; base_ and delivered_ stay, so the position counts on from where the
// stream ended.
void Channel::Rearm()
{
    std::lock_guard lock(dataMutex_);
    ended_ = false;
    endReported_ = false;
    endedFlag_.store(false);
}

bool Channel::PreDecode(DWORD bytes)
{
    std::lock_guard lock(dataMutex_);
    const DWORD frameBytes = format_.FrameBytes();
    // bytes is the total wanted ahead, not an addition: with 3000 bytes waiting and 8000 asked
    // for, 5000 more are decoded.
    bytes -= bytes % frameBytes;
    const std::size_t have = ahead_.size() - aheadUsed_;
    if (ended_ || have >= bytes)
        return true;
    // Drops the bytes already handed out, so that the unread ones start at index 0 and the resize
    // below can only grow the buffer.
    if (aheadUsed_ > 0) {
        ahead_.erase(ahead_.begin(), ahead_.begin() + static_cast<std::ptrdiff_t>(aheadUsed_));
        aheadUsed_ = 0;
    }
    const std::size_t start = ahead_.size();
    ahead_.resize(bytes);
    bool failed = false;
    std::size_t got = start;
    while (got < bytes && !ended_) {
        // May set ended_ while decoded bytes still wait. endedFlag_ is left alone here, because
        // for the reader the end comes only when the look-ahead is used up.
        const DWORD n = ReadSource(ahead_.data() + got, static_cast<DWORD>(bytes - got), ended_, failed);
        got += n;
        if (n == 0 || failed || !FillsWhole())
            break;
    }
    // Cuts off the part the source did not fill, which would otherwise be played as silence.
    ahead_.resize(got);
    // A failure counts only when this call decoded nothing new; otherwise the bytes gained are
    // kept and the call succeeds.
    return !failed || got > start;
}

DWORD Channel::ReadData(std::uint8_t* buffer, DWORD length, bool& ended, std::vector<DueSync>* due,
                        bool* failed)
{
    // The mutex is recursive, so a DSP procedure called further down can ask for this channel's
    // Position() on the same thread.
    std::lock_guard lock(dataMutex_);
    const DWORD frameBytes = format_.FrameBytes();
    length -= length % frameBytes;
    const QWORD before = SourcePosition(base_, delivered_);
    DWORD done = 0;
    bool sourceFailed = false;
    // Look-ahead precedes anything ReadSource still has. If some of it remains afterwards, length
    // is already filled and the loop below does not run, which keeps the order.
    if (aheadUsed_ < ahead_.size()) {
        const DWORD n = static_cast<DWORD>(std::min<std::size_t>(ahead_.size() - aheadUsed_, length));
        std::memcpy(buffer, ahead_.data() + aheadUsed_, n);
        aheadUsed_ += n;
        done += n;
        if (aheadUsed_ >= ahead_.size()) {
            ahead_.clear();
            aheadUsed_ = 0;
        }
    }
    while (done < length && !ended_) {
        const DWORD n = ReadSource(buffer + done, length - done, ended_, sourceFailed);
        done += n;
        // Stopping on zero bytes keeps a source that has nothing to give for now from spinning
        // here with the lock held.
        if (n == 0 || sourceFailed || !FillsWhole())
            break;
    }
    // The level is taken after the effects and so includes them. An empty read leaves the previous
    // level standing.
    if (done > 0) {
        ApplyEffects(buffer, done);
        MeasureLevel(buffer, done);
    }
    // Counted after the effects, so a DSP procedure that asks for the position gets the start of
    // its block.
    delivered_ += done;
    // ended_ may already be set by PreDecode, so the end also needs an empty look-ahead.
    ended = ended_ && aheadUsed_ >= ahead_.size();
    endedFlag_.store(ended);
    // Damage after some good bytes is not reported with them; the caller gets those bytes as a
    // normal read.
    if (failed)
        *failed = sourceFailed && done == 0;
    if (due && IsDecode()) {
        CollectSyncs(BASS_SYNC_POS, before, SourcePosition(base_, delivered_), *due);
        // The end is reported once; SetPosition or Rearm allows it again.
        if (ended && !endReported_) {
            endReported_ = true;
            CollectSyncs(BASS_SYNC_END, 0, 0, *due);
        }
    }
    return done;
}

void Channel::ApplyEffects(std::uint8_t* buffer, DWORD length)
{
    // Held while the procedures run, so RemoveEffect on another thread returns only after the
    // current pass. The index loop copes with a procedure that changes the list itself.
    std::lock_guard lock(effectsMutex_);
    for (std::size_t i = 0; i < effects_.size(); ++i) {
        Effect& effect = *effects_[i];
        if (effect.proc)
            effect.proc(effect.handle, handle_, buffer, length, effect.user);
        else if (effect.equalizer)
            effect.equalizer->Process(buffer, length, format_.bytesPerSample);
    }
}

void Channel::MeasureLevel(const std::uint8_t* buffer, DWORD length)
{
    // Left is the first channel, right the second (the first again for mono).
    const DWORD channels = format_.channels;
    const DWORD right = channels > 1 ? 1 : 0;
    const DWORD frames = length / format_.FrameBytes();
    int left = 0;
    int rightPeak = 0;
    if (format_.bytesPerSample == 2) {
        for (DWORD f = 0; f < frames; ++f) {
            std::int16_t l;
            std::int16_t r;
            // Copied with memcpy because the caller's buffer need not be aligned for 16-bit
            // access.
            std::memcpy(&l, buffer + static_cast<std::size_t>(f) * channels * 2, 2);
            std::memcpy(&r, buffer + (static_cast<std::size_t>(f) * channels + right) * 2, 2);
            // Widened to int first, so that -32768 gives 32768, which 16 bits cannot hold.
            left = std::max(left, std::abs(static_cast<int>(l)));
            rightPeak = std::max(rightPeak, std::abs(static_cast<int>(r)));
        }
    } else {
        for (DWORD f = 0; f < frames; ++f) {
            // Unsigned 8-bit silence is 128; the factor 256 brings it to the 16-bit scale. Byte 0
            // gives 32768, byte 255 gives 32512.
            left = std::max(left, std::abs(buffer[f * channels] - 128) * 256);
            rightPeak = std::max(rightPeak, std::abs(buffer[f * channels + right] - 128) * 256);
        }
    }
    StoreLevel(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(rightPeak));
}

void Channel::StoreLevel(std::uint32_t left, std::uint32_t right)
{
    // Both peaks go out in one atomic store, so a reader gets a pair from the same block. Left
    // 32768 and right 16384 become 0x40008000.
    level_.store(std::min<std::uint32_t>(left, 32768) | std::min<std::uint32_t>(right, 32768) << 16);
}

DWORD Channel::AddDsp(DSPPROC* proc, void* user, int priority, DWORD handle)
{
    auto effect = std::make_unique<Effect>();
    effect->handle = handle;
    effect->priority = priority;
    effect->proc = proc;
    effect->user = user;
    std::lock_guard lock(effectsMutex_);
    // Higher priorities first; among equals, the one set first runs first.
    auto at = std::find_if(effects_.begin(), effects_.end(),
                           [&](const auto& e) { return e->priority < priority; });
    effects_.insert(at, std::move(effect));
    return handle;
}

// Shares one list with the DSP procedures, so priorities order both kinds against each other.
DWORD Channel::AddEqualizer(int priority, DWORD handle)
{
    auto effect = std::make_unique<Effect>();
    effect->handle = handle;
    effect->priority = priority;
    effect->equalizer = std::make_unique<Equalizer>(format_.rate, format_.channels);
    std::lock_guard lock(effectsMutex_);
    auto at = std::find_if(effects_.begin(), effects_.end(),
                           [&](const auto& e) { return e->priority < priority; });
    effects_.insert(at, std::move(effect));
    return handle;
}

bool Channel::RemoveEffect(DWORD handle)
{
    std::lock_guard lock(effectsMutex_);
    const auto at
        = std::find_if(effects_.begin(), effects_.end(), [&](const auto& e) { return e->handle == handle; });
    if (at == effects_.end())
        return false;
    effects_.erase(at);
    return true;
}

bool Channel::HasEffect(DWORD handle)
{
    std::lock_guard lock(effectsMutex_);
    return std::any_of(effects_.begin(), effects_.end(), [&](const auto& e) { return e->handle == handle; });
}

bool Channel::SetEqualizerParameters(DWORD handle, const BASS_DX8_PARAMEQ& params)
{
    std::lock_guard lock(effectsMutex_);
    for (auto& e : effects_) {
        if (e->handle == handle && e->equalizer) {
            e->equalizer->SetParameters(params);
            return true;
        }
    }
    return false;
}

bool Channel::GetEqualizerParameters(DWORD handle, BASS_DX8_PARAMEQ& params)
{
    std::lock_guard lock(effectsMutex_);
    for (auto& e : effects_) {
        if (e->handle == handle && e->equalizer) {
            params = e->equalizer->Parameters();
            return true;
        }
    }
    return false;
}

void Channel::AddSync(HSYNC handle, DWORD type, QWORD param, SYNCPROC* proc, void* user)
{
    std::lock_guard lock(syncMutex_);
    syncs_.push_back({handle, type, param, proc, user});
}

// A sync already copied into a due list still runs after its removal, so user must stay valid
// until then.
bool Channel::RemoveSync(HSYNC handle)
{
    std::lock_guard lock(syncMutex_);
    const auto at
        = std::find_if(syncs_.begin(), syncs_.end(), [&](const Sync& s) { return s.handle == handle; });
    if (at == syncs_.end())
        return false;
    syncs_.erase(at);
    return true;
}

// The start is excluded and the end included, so adjoining reads do not fire a sync twice. Moving
// from 1000 to 2000 fires one at 2000 but not at 1000; moving from 2000 down to 1000 does the
// opposite. With from equal to to, no position sync fires.
void Channel::CollectSyncs(DWORD type, QWORD from, QWORD to, std::vector<DueSync>& due)
{
    std::lock_guard lock(syncMutex_);
    for (const Sync& s : syncs_) {
        if (s.type != type)
            continue;
        // A position sync fires when the position moves onto or past its byte; a stage
        // that plays backwards crosses it from above.
        const bool crossed = type != BASS_SYNC_POS
            || (from < to ? from < s.param && s.param <= to : to <= s.param && s.param < from);
        if (crossed)
            due.push_back({s.proc, s.handle, handle_, s.user});
    }
}

Channel::Attributes Channel::StoredAttributes() const
{
    std::lock_guard lock(attributesMutex_);
    return attributes_;
}

// Replaces the whole set, so a caller that changes one value has to start from StoredAttributes.
void Channel::StoreAttributes(const Attributes& attributes)
{
    std::lock_guard lock(attributesMutex_);
    attributes_ = attributes;
}

void RunSyncs(const std::vector<DueSync>& due)
{
    for (const DueSync& s : due)
        s.proc(s.handle, s.channel, 0, s.user);
}

}  // namespace bass::detail
