// Construction, opening and play control of a deck. The queue and its syncs are in
// audio_device_queue.cpp, the effects, modes and scanning in audio_device_effects.cpp, the
// output procedure in mix_stream.cpp.

#include "audio/audio_device.h"

#include <QFileInfo>

#include "audio/audio_manager.h"
#include "audio/engine_state.h"
#include "foundation/process/environment.h"
#include "platform/bass/bass_fx.h"

using namespace bass;

namespace {

constexpr float kBandCentres[10] = {80, 160, 300, 600, 1000, 3000, 6000, 10000, 12000, 14000};
constexpr float kBandWidths[10] = {8, 4, 4, 4, 5, 6, 5, 4, 3, 3};

}  // namespace

bool SameSampleFormat(DWORD a, DWORD b)
{
    BASS_CHANNELINFO x {};
    BASS_CHANNELINFO y {};
    if (a == 0 || b == 0 || !BASS_ChannelGetInfo(a, &x) || !BASS_ChannelGetInfo(b, &y))
        return false;
    return x.freq == y.freq && x.chans == y.chans
        && (x.flags & BASS_SAMPLE_8BITS) == (y.flags & BASS_SAMPLE_8BITS);
}

TAudioDevice::TAudioDevice()
{
    ResetGainInfo(outputGain_, 0);
    for (std::size_t i = 0; i < bands_.size(); ++i)
        bands_[i].parameters = {kBandCentres[i], kBandWidths[i], 0.0f};
    BASS_GetInfo(&info_);
    heardReports_.reserve(8);
    singleBuffer_.store(gIsTheater);
    CreateOutputStream(0, false);
}

TAudioDevice::~TAudioDevice()
{
    DWORD file = 0;
    DWORD output = 0;
    DWORD queued = 0;
    {
        std::lock_guard guard(lock_);
        file = fileStream_;
        output = outputStream_;
        queued = queuedStream_;
        fileStream_ = currentDecoder_ = queuedDecoder_ = queuedStream_ = outputStream_ = 0;
    }
    // The output stream goes first, so its procedure no longer reads this deck.
    if (output != 0)
        BASS_StreamFree(output);
    if (file != 0)
        BASS_StreamFree(file);
    if (queued != 0)
        BASS_StreamFree(queued);
    CancelHeardReports();
}

DWORD TAudioDevice::GetOutputChannel() const
{
    std::lock_guard guard(lock_);
    return singleBuffer_.load() ? outputStream_ : fileStream_;
}

DWORD TAudioDevice::GetFileStream() const
{
    std::lock_guard guard(lock_);
    return fileStream_;
}

QString TAudioDevice::GetCurrentFileName() const
{
    std::lock_guard guard(lock_);
    return currentFileName_;
}

QString TAudioDevice::GetQueuedFileName() const
{
    std::lock_guard guard(lock_);
    return queuedName_;
}

bool TAudioDevice::IsCurrentStream(DWORD stream) const
{
    std::lock_guard guard(lock_);
    return stream != 0 && stream == reportStream_;
}

void TAudioDevice::SetOutputTap(OutputTap tap)
{
    std::lock_guard guard(lock_);
    tap_ = std::move(tap);
}

int TAudioDevice::GetState() const
{
    const DWORD out = GetOutputChannel();
    if (out == 0)
        return kStopped;
    // The library's own numbers differ from the deck's: map them by name.
    switch (BASS_ChannelIsActive(out)) {
    case BASS_ACTIVE_PLAYING:
        return kPlaying;
    case BASS_ACTIVE_PAUSED:
        return kPaused;
    case BASS_ACTIVE_STALLED:
        return kStalled;
    default:
        return kStopped;
    }
}

bool TAudioDevice::PlayingOrStalled() const
{
    const int state = GetState();
    return state == kPlaying || state == kStalled;
}

int TAudioDevice::GetLengthSeconds() const
{
    DWORD file = 0;
    {
        std::lock_guard guard(lock_);
        // The output procedure may have gone on to the next file already.
        file = singleBuffer_.load() ? reportStream_ : fileStream_;
    }
    const QWORD length = BASS_ChannelGetLength(file);
    if (file == 0 || length == ~QWORD {0})
        return 0;
    return static_cast<int>(BASS_ChannelBytes2Seconds(file, length) + 0.5);
}

double TAudioDevice::GetPositionExact() const
{
    QWORD heard = 0;
    DWORD format = 0;
    if (HeardBytes(heard, format))
        return BASS_ChannelBytes2Seconds(format, heard);
    DWORD decoder = GetFileStream();
    if (tempoOn_ && tempoStage_ != 0 && decoder == tempoStage_)
        decoder = BASS_FX_TempoGetSource(tempoStage_);
    const QWORD position = BASS_ChannelGetPosition(decoder);
    if (decoder == 0 || position == ~QWORD {0})
        return 0;
    return BASS_ChannelBytes2Seconds(decoder, position);
}

int TAudioDevice::GetPositionSeconds() const
{
    QWORD heard = 0;
    DWORD format = 0;
    if (HeardBytes(heard, format))
        return static_cast<int>(BASS_ChannelBytes2Seconds(format, heard) + 0.33);
    DWORD decoder = GetFileStream();
    if (tempoOn_ && tempoStage_ != 0 && decoder == tempoStage_)
        decoder = BASS_FX_TempoGetSource(tempoStage_);
    const QWORD position = BASS_ChannelGetPosition(decoder);
    if (decoder == 0 || position == ~QWORD {0})
        return 0;
    const auto bytes = static_cast<std::int64_t>(position) - static_cast<std::int64_t>(trimLeft_.load());
    if (bytes < 0)
        return 0;
    return static_cast<int>(BASS_ChannelBytes2Seconds(decoder, static_cast<QWORD>(bytes)) + 0.33);
}

bool TAudioDevice::SeekSeconds(double seconds)
{
    DWORD output = 0;
    DWORD file = 0;
    {
        std::lock_guard guard(lock_);
        output = outputStream_;
        file = fileStream_;
    }
    if (output == 0)
        return false;
    // A file stream that plays itself drops its buffer on the position change.
    if (!singleBuffer_.load())
        return BASS_ChannelSetPosition(file, BASS_ChannelSeconds2Bytes(file, seconds));
    // The output stream's buffered sound is of the old position. The thread filling it may
    // be reading the decoder right now: until that sound is dropped the procedure reads
    // nothing, and what it had begun to read is not handed over (MixStream), so neither old
    // sound nor a position of it outlives the seek, and no new sound goes with the old.
    std::vector<HeardReport> dropped;
    {
        std::lock_guard guard(lock_);
        seeking_ = true;
        ++seekCount_;
        // Until the target is known a read cut short by this seek leaves its decoder alone.
        seekDecoder_ = 0;
        TakeBackHeardEnd(dropped);
        file = fileStream_;
    }
    ReleaseTakenBack(dropped);
    const QWORD target = BASS_ChannelSeconds2Bytes(file, seconds);
    {
        std::lock_guard guard(lock_);
        seekDecoder_ = file;
        seekTarget_ = target;
    }
    const bool moved = BASS_ChannelSetPosition(file, target);
    // The output's next byte is the sought one: so the position reads until new sound is
    // heard, even while a fill is reading on from there.
    if (moved) {
        std::lock_guard guard(lock_);
        heardMap_.Clear();
        heardMap_.Add(file, target, 0);
    }
    DropBufferedSound(output);
    {
        std::lock_guard guard(lock_);
        seeking_ = false;
    }
    // A playing output is filled again now, not at the next update.
    const DWORD state = BASS_ChannelIsActive(output);
    if (state == BASS_ACTIVE_PLAYING || state == BASS_ACTIVE_STALLED)
        BASS_ChannelPlay(output, false);
    return moved;
}

void TAudioDevice::DropBufferedSound(DWORD output)
{
    switch (BASS_ChannelIsActive(output)) {
    case BASS_ACTIVE_PLAYING:
        BASS_ChannelPlay(output, true);
        break;
    case BASS_ACTIVE_PAUSED: {
        // Restarting plays for a moment: silently, so a paused deck stays quiet.
        DWORD volume = 100;
        BASS_ChannelGetAttributes(output, nullptr, &volume, nullptr);
        BASS_ChannelSetAttributes(output, -1, 0, -101);
        BASS_ChannelPlay(output, true);
        BASS_ChannelPause(output);
        BASS_ChannelSetAttributes(output, -1, static_cast<int>(volume), -101);
        break;
    }
    default:
        break;
    }
}

void TAudioDevice::SetVolume(int volume, DWORD channel)
{
    BASS_ChannelSetAttributes(channel != 0 ? channel : GetOutputChannel(), -1, volume, -101);
}

void TAudioDevice::FadeOut(int fadeMs, bool removeEndSync)
{
    const DWORD out = GetOutputChannel();
    if (out == 0)
        return;
    if (removeEndSync)
        RemoveEndSync();
    BASS_ChannelSlideAttributes(out, -1, 0, -101, static_cast<DWORD>(fadeMs));
}

void TAudioDevice::SlideVolume(int fadeMs, int volume)
{
    BASS_ChannelSlideAttributes(GetOutputChannel(), -1, volume, -101, static_cast<DWORD>(fadeMs));
}

void TAudioDevice::Pause()
{
    BASS_ChannelPause(GetOutputChannel());
}

void TAudioDevice::Resume()
{
    const DWORD out = GetOutputChannel();
    if (!singleBuffer_.load())
        ApplyEqualizer(out);
    BASS_ChannelPlay(out, false);
}

bool TAudioDevice::FadeOutAndStop(int fadeMs, DWORD channel)
{
    DWORD target = channel;
    {
        std::lock_guard guard(lock_);
        if (target == 0)
            target = fileStream_;
        if (target == outputStream_) {
            // The faded output stream frees itself; the next open makes a new one, and the
            // old one's procedure no longer reads this deck's decoders.
            outputStream_ = 0;
        } else if (target == fileStream_) {
            fileStream_ = 0;
        }
    }
    RemoveEndSync();
    BASS_ChannelSetFlags(target, BASS_STREAM_AUTOFREE);
    BASS_ChannelSlideAttributes(target, -1, -2, -101, static_cast<DWORD>(fadeMs));
    return true;
}

bool TAudioDevice::StopChannel(DWORD channel)
{
    DWORD stopped = 0;
    DWORD output = 0;
    bool own = false;
    const bool single = singleBuffer_.load();
    RemoveEndSync();
    {
        std::lock_guard guard(lock_);
        output = outputStream_;
        own = channel == 0 || channel == fileStream_ || (single && channel == outputStream_);
        stopped = single ? (channel == 0 || channel == outputStream_ ? fileStream_ : channel)
                         : (channel == 0 ? fileStream_ : channel);
        if (single) {
            currentDecoder_ = 0;
            queuedDecoder_ = 0;
            heardMap_.Clear();
        }
        if (own && stopped == fileStream_)
            fileStream_ = 0;
    }
    CancelHeardReports();
    if (single) {
        BASS_ChannelStop(stopped);
        if (own)
            BASS_StreamFree(stopped);
        BASS_ChannelStop(output);
    } else {
        BASS_ChannelStop(stopped);
        ClearEqualizer(stopped, true);
        BASS_StreamFree(stopped);
    }
    DWORD queued = 0;
    {
        std::lock_guard guard(lock_);
        queued = queuedStream_;
    }
    CancelQueued(stopped != queued);
    return true;
}

bool TAudioDevice::Open(const QString& fileName, bool paused, double startSeconds, bool fadeIn, int fadeMs,
                        int volume)
{
    try {
        if (!QFileInfo(fileName).isFile())
            return false;
        switching_.store(false);
        const bool single = singleBuffer_.load();
        {
            std::lock_guard guard(lock_);
            currentFileName_.clear();
        }
        const DWORD stream = CreateDecodeStream(fileName, single ? BASS_STREAM_DECODE : 0);
        if (stream == 0) {
            // Nothing may go on playing without an owner: the old song stops with the failure.
            StopChannel(0);
            std::lock_guard guard(lock_);
            reportStream_ = 0;
            return false;
        }
        RemoveEndSync();
        PlaceSyncs(stream);
        if (!paused && startSeconds == 0)
            BASS_ChannelPreBuf(stream, 1000);
        // The output procedure reads the file from the moment it is current: it must begin
        // at the start position, or the output would hold the file's beginning first.
        if (single && startSeconds != 0)
            BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, startSeconds));
        DWORD previous = 0;
        DWORD output = 0;
        DWORD staleQueue = 0;
        {
            // One step for the mixing thread: it sees either the old file with its queue or the
            // new file without one, never a mix (it would move on to the old queue, or announce
            // it over the new file).
            std::lock_guard guard(lock_);
            previous = fileStream_;
            fileStream_ = stream;
            reportStream_ = stream;
            currentFileName_ = fileName;
            ++openCount_;
            if (single) {
                currentDecoder_ = stream;
                output = outputStream_;
                std::swap(staleQueue, queuedStream_);
                queuedDecoder_ = 0;
                queuedName_.clear();
                trimArmed_.store(false);
            }
        }
        if (staleQueue != 0)
            BASS_StreamFree(staleQueue);
        // What was waiting to be heard of the old file is dropped with the output's sound.
        CancelHeardReports();
        if (TAudioManager* engine = gAudioManager)
            PlaceFadeSync(engine->FadeOverDurationAuto.load());
        if (single) {
            if (!SameSampleFormat(output, stream) && !CreateOutputStream(stream, true)) {
                StopChannel(0);
                std::lock_guard guard(lock_);
                reportStream_ = 0;
                return false;
            }
        } else {
            ApplyChannelEffects(stream);
        }
        const DWORD out = GetOutputChannel();
        if (paused || fadeIn)
            BASS_ChannelSetAttributes(out, -1, 0, -101);
        BASS_ChannelPlay(out, single);
        if (paused)
            BASS_ChannelPause(out);
        else if (fadeIn)
            BASS_ChannelSlideAttributes(out, -1, volume, -101, static_cast<DWORD>(fadeMs));
        if (!fadeIn)
            if (TAudioManager* engine = gAudioManager)
                SetVolume(engine->GetDeckVolume(), out);
        if (startSeconds != 0 && !single)
            SeekSeconds(startSeconds);
        if (previous != 0 && previous != stream) {
            if (single) {
                BASS_ChannelStop(previous);
                BASS_StreamFree(previous);
            } else {
                StopChannel(previous);
            }
        }
        PlaceEndSync(stream);
        trimArmed_.store(false);
        return true;
    } catch (...) {
        return false;
    }
}
