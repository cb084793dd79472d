// A deck's equalizer and automatic gain, its output modes and output stream, and scanning.

#include <algorithm>

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/engine_state.h"
#include "foundation/system/system_services.h"
#include "platform/bass/bass_fx.h"

using namespace bass;

namespace {

// The parametric equalizer needs this effect generation of the device.
constexpr DWORD kEqualizerDsVersion = 8;
constexpr int kGainDspPriority = 1;
constexpr int kFxPriority = 1;
// Scanning: the tempo starts 30 % up and grows by 30 points every 100 ms, up to 3000 %.
constexpr int kScanTempoStep = 30;
constexpr int kScanStepMs = 100;
constexpr int kScanMaxSteps = 100;
// A new tempo is sent when it differs from the last one sent by more than this. From 30, the value
// 120 at 400 ms is a change of 90 and is skipped; 150 at 500 ms is a change of 120 and is sent.
constexpr int kScanMinChange = 100;
constexpr float kReverseBlockSeconds = 2.0f;
constexpr float kPitchUnchanged = -100.0f;

}  // namespace

bool TAudioDevice::GetEqualizerEnabled() const
{
    std::lock_guard guard(effectsLock_);
    return equalizerOn_;
}

bool TAudioDevice::HasEqualizerEffects() const
{
    // SetEqualizerEnabled and ApplyEqualizer call this with effectsLock_ already held, so that
    // mutex has to be recursive.
    std::lock_guard guard(effectsLock_);
    return std::any_of(bands_.begin(), bands_.end(), [](const Band& band) { return band.effect != 0; });
}

// Puts the ten bands on the channel and sends their stored gains. It does nothing while the
// equalizer is off, and in single-buffer mode nothing if the channel already carries the bands.
// Effect handles belong to one channel, so a different channel gets new ones that overwrite the
// old; a caller that replaces a channel clears the old one first, as AdoptStream does with
// ClearEqualizer.
void TAudioDevice::ApplyEqualizer(DWORD channel)
{
    std::lock_guard guard(effectsLock_);
    if (!equalizerOn_ || channel == 0 || info_.dsver < kEqualizerDsVersion
        || (singleBuffer_.load() && channel == equalizerChannel_))
        return;
    // The sound is paused just for the first placing of effects. Later calls that find handles
    // merely update or move them while it plays.
    const bool pauseAround = !HasEqualizerEffects() && PlayingOrStalled();
    if (pauseAround)
        BASS_ChannelPause(channel);
    for (Band& band : bands_) {
        if (band.effect == 0 || channel != equalizerChannel_)
            band.effect = BASS_ChannelSetFX(channel, BASS_FX_DX8_PARAMEQ, kFxPriority);
        BASS_FXSetParameters(band.effect, &band.parameters);
    }
    equalizerChannel_ = channel;
    if (pauseAround)
        BASS_ChannelPlay(channel, false);
}

// Forgets the band handles and, if asked, first takes the effects off the channel. With remove
// false or channel 0 the library is not called. Resetting equalizerChannel_ makes the next
// ApplyEqualizer create every band anew. The gains in the band parameters are kept.
void TAudioDevice::ClearEqualizer(DWORD channel, bool remove)
{
    std::lock_guard guard(effectsLock_);
    for (Band& band : bands_) {
        if (band.effect != 0 && remove && channel != 0)
            BASS_ChannelRemoveFX(channel, band.effect);
        band.effect = 0;
    }
    equalizerChannel_ = 0;
}

void TAudioDevice::SetEqualizerEnabled(bool on)
{
    std::lock_guard guard(effectsLock_);
    // The wish is stored even when the device cannot run the effects, so GetEqualizerEnabled
    // returns what was asked for, not what is heard.
    equalizerOn_ = on;
    if (info_.dsver < kEqualizerDsVersion)
        return;
    const DWORD out = GetOutputChannel();
    if (on) {
        ApplyEqualizer(out);
        return;
    }
    if (!HasEqualizerEffects())
        return;
    const bool pauseAround = PlayingOrStalled();
    if (pauseAround)
        BASS_ChannelPause(out);
    ClearEqualizer(out, true);
    if (pauseAround)
        BASS_ChannelPlay(out, false);
}

void TAudioDevice::SetEqualizerBand(int index, float gainDb)
{
    std::lock_guard guard(effectsLock_);
    // An index out of range is pulled to the nearest band: -3 changes band 0 and 12 changes band
    // 9. The gain is kept while the equalizer is off, and ApplyEqualizer sends it once it is
    // switched on.
    Band& band = bands_[static_cast<std::size_t>(std::clamp(index, 0, 9))];
    band.parameters.fGain = gainDb;
    if (info_.dsver >= kEqualizerDsVersion && equalizerOn_ && GetOutputChannel() != 0 && band.effect != 0)
        BASS_FXSetParameters(band.effect, &band.parameters);
}

// Finds the gain state of a channel or assigns it one of three slots in turn. A known channel gets
// its slot back without a reset, so its gain carries on. A fourth new channel takes over and
// resets the slot of the first. AddGainStage hands the pointer to the library as the DSP's user
// data, so the slots must not move in memory.
TGainInfo* TAudioDevice::GainInfoFor(DWORD channel)
{
    for (std::size_t i = 0; i < fileGainChannel_.size(); ++i) {
        if (fileGainChannel_[i] == channel)
            return &fileGain_[i];
    }
    fileGainIndex_ = (fileGainIndex_ + 1) % 3;
    const auto i = static_cast<std::size_t>(fileGainIndex_);
    fileGainChannel_[i] = channel;
    ResetGainInfo(fileGain_[i], channel);
    return &fileGain_[i];
}

void TAudioDevice::AddGainStage(DWORD channel)
{
    if (singleBuffer_.load())
        return;
    std::lock_guard guard(effectsLock_);
    // Channel 0 stands for the deck's present output, which is how SetAutoGain calls this.
    const DWORD target = channel != 0 ? channel : GetOutputChannel();
    if (target == 0)
        return;
    gainDsp_ = BASS_ChannelSetDSP(target, AutoGainDsp, GainInfoFor(target), kGainDspPriority);
}

void TAudioDevice::SetAutoGain(bool on)
{
    std::lock_guard guard(effectsLock_);
    autoGainOn_.store(on);
    if (on) {
        AddGainStage(0);
    } else if (gainDsp_ != 0) {
        // The handle is valid for the channel it was placed on, so this relies on gainDsp_
        // belonging to the present output channel.
        BASS_ChannelRemoveDSP(GetOutputChannel(), gainDsp_);
        gainDsp_ = 0;
    }
}

void TAudioDevice::ApplyChannelEffects(DWORD channel)
{
    ApplyEffects(channel, false);
}

// Brings equalizer, automatic gain and volume to a channel. With fromMixer set the lock is merely
// tried, so the caller does not wait for a thread that holds it across library calls, such as the
// pause in SetEqualizerEnabled. If the lock is busy, equalizer and gain are left out, but the
// volume is still set.
void TAudioDevice::ApplyEffects(DWORD channel, bool fromMixer)
{
    if (EngineClosing() || channel == 0)
        return;
    {
        std::unique_lock guard(effectsLock_, std::defer_lock);
        if (fromMixer)
            guard.try_lock();
        else
            guard.lock();
        if (guard.owns_lock()) {
            ApplyEqualizer(channel);
            if (autoGainOn_.load())
                AddGainStage(channel);
        }
    }
    if (TAudioManager* engine = gAudioManager)
        SetVolume(engine->GetDeckVolume(), channel);
}

bool TAudioDevice::CreateOutputStream(DWORD source, bool stopOld)
{
    return MakeOutputStream(source, stopOld, false);
}

// Creates the stream that MixStreamProc feeds, in the rate and channel count of the source: a
// 48000 Hz mono source gives a 48000 Hz mono output. Without a readable source it is 44100 Hz
// stereo. If creation fails, the old output stays in place.
bool TAudioDevice::MakeOutputStream(DWORD source, bool stopOld, bool fromMixer)
{
    BASS_CHANNELINFO info {};
    if (source == 0 || !BASS_ChannelGetInfo(source, &info))
        info = {44100, 2, 0, 0, 0, 0};
    const HSTREAM stream
        = BASS_StreamCreate(info.freq, info.chans, info.flags & BASS_SAMPLE_8BITS, MixStreamProc, this);
    if (stream == 0)
        return false;
    DWORD old = 0;
    {
        // The stream and its heard map change in one locked step, because HeardBytes compares the
        // map's output before and after asking for the position.
        std::lock_guard guard(lock_);
        old = outputStream_;
        outputStream_ = stream;
        heardMap_.Reset(stream);
    }
    // Effects are applied here just when an output is replaced; a first output leaves that to the
    // caller.
    if (old != 0) {
        ApplyEffects(stream, fromMixer);
        // The old stream plays out what it holds and frees itself; its procedure now ends it.
        BASS_ChannelSetFlags(old, BASS_STREAM_AUTOFREE);
        if (stopOld)
            BASS_StreamFree(old);
    }
    return true;
}

void TAudioDevice::RebuildOutputStream()
{
    if (EngineClosing())
        return;
    // A deck that was not playing gets its new output but is not started by it.
    const bool playing = GetState() == kPlaying;
    if (playing)
        Pause();
    DWORD decoder = 0;
    {
        std::lock_guard guard(lock_);
        decoder = currentDecoder_;
    }
    CreateOutputStream(decoder, true);
    if (playing)
        Resume();
}

void TAudioDevice::SetSingleBuffer(bool on)
{
    ChangeSingleBuffer(on, true);
}

void TAudioDevice::ChangeSingleBuffer(bool on, bool reopen)
{
    if (EngineClosing() || on == singleBuffer_.load())
        return;
    bool active = false;
    bool paused = false;
    const DWORD out = GetOutputChannel();
    if (reopen && out != 0) {
        const DWORD state = BASS_ChannelIsActive(out);
        active = state != BASS_ACTIVE_STOPPED;
        paused = state == BASS_ACTIVE_PAUSED;
    }
    // Both file names are needed after the mode has changed, because streams made for the old mode
    // cannot be kept: the files are opened again by name, the current one from position 0.
    const QString queued = GetQueuedFileName();
    if (active)
        StopChannel(0);
    singleBuffer_.store(on);
    {
        std::lock_guard guard(lock_);
        queuedDecoder_ = 0;
    }
    const QString current = GetCurrentFileName();
    if (active && !current.isEmpty()) {
        Open(current, paused, 0, false, 0, 100);
        // The decode flag of the queued stream follows the mode.
        if (!queued.isEmpty())
            QueueFile(queued);
    }
}

// Opens a file in the form the deck needs now. While scanning, the chain is file decoder, then the
// reverse stage if running backwards, then the tempo stage. The inner stages always decode, and
// just the last follows the caller's decode flag. The handle returned is the end of the chain.
DWORD TAudioDevice::CreateDecodeStream(const QString& fileName, DWORD flags)
{
    if (!tempoOn_) {
        tempoStage_ = 0;
        return BASS_StreamCreateFile(false, fileName.utf16(), 0, 0, flags | BASS_UNICODE);
    }
    DWORD fileFlags = flags | BASS_STREAM_DECODE | BASS_UNICODE;
    if (reverseOn_)
        fileFlags |= BASS_STREAM_PRESCAN;
    DWORD stage = BASS_StreamCreateFile(false, fileName.utf16(), 0, 0, fileFlags);
    if (stage == 0)
        return 0;
    if (reverseOn_) {
        stage = BASS_FX_ReverseCreate(stage, kReverseBlockSeconds, BASS_STREAM_DECODE | BASS_FX_FREESOURCE);
        if (stage == 0)
            return 0;
    }
    // The tempo stage frees its source with itself, so freeing the deck's stream while
    // scanning never leaves the decoder behind.
    const DWORD tempo = BASS_FX_TempoCreate(stage, (flags & BASS_STREAM_DECODE) | BASS_FX_FREESOURCE);
    if (tempo == 0)
        return stage;
    BASS_FX_TempoSetOption(tempo, BASS_FX_TEMPO_OPTION_USE_QUICKALGO, 1);
    tempoStage_ = tempo;
    return tempo;
}

// Meant to be called repeatedly during a scan. A change of mode or direction reopens the file at
// the same position; further calls just raise the tempo with the time elapsed.
void TAudioDevice::SetScan(bool forward, bool stop)
{
    const bool wantTempo = !stop;
    const bool wantReverse = wantTempo && !forward;
    const std::int64_t now = GetTimeMs64();
    if (wantTempo != tempoOn_ || !forward != reverseOn_) {
        const DWORD out = GetOutputChannel();
        BASS_CHANNELINFO info {};
        // Leaving before the flags change keeps them in step with the stream that is still open.
        if (out == 0 || !BASS_ChannelGetInfo(out, &info) || info.chans > 2)
            return;
        const double position = GetPositionExact();
        // CreateDecodeStream chooses its stages by these flags, so they must be set before the
        // file is opened again.
        tempoOn_ = wantTempo;
        reverseOn_ = wantReverse;
        scanTempo_ = kScanTempoStep;
        const QString current = GetCurrentFileName();
        if (BASS_ChannelIsActive(out) != BASS_ACTIVE_STOPPED && !current.isEmpty()) {
            StopChannel(0);
            Open(current, false, position, false, 0, 100);
            if (!tempoOn_)
                tempoStage_ = 0;
            else
                BASS_FX_TempoSet(tempoStage_, static_cast<float>(kScanTempoStep), 0, kPitchUnchanged);
            scanStart_ = now;
        }
        return;
    }
    if (!tempoOn_ || tempoStage_ == 0)
        return;
    // After 250 ms this gives 2 steps, a tempo of 60; at 0 ms it is held at 1 step, and after 12 s
    // at 100 steps, a tempo of 3000.
    const int steps
        = static_cast<int>(std::clamp<std::int64_t>((now - scanStart_) / kScanStepMs, 1, kScanMaxSteps));
    const int tempo = kScanTempoStep * steps;
    if (std::abs(tempo - scanTempo_) > kScanMinChange) {
        scanTempo_ = tempo;
        BASS_FX_TempoSet(tempoStage_, static_cast<float>(tempo), 0, kPitchUnchanged);
    }
}
