// The next file of a deck and the syncs that report the end of the current one.
//
// Syncs run on the sound library's threads. Each acts only on the stream it was placed on:
// a sync of a stream that is fading out or was replaced by an open finds the deck's current
// stream changed and does nothing (its items are also checked again on the window thread).

#include <QFileInfo>

#include "audio/audio_device.h"
#include "audio/audio_manager.h"
#include "audio/check_state.h"
#include "audio/engine_state.h"

using namespace bass;

namespace {

// Position syncs: the near-end report comes this long before the end, and only for files
// longer than kMinSyncSeconds.
constexpr double kNearEndSeconds = 2.0;
constexpr double kMinSyncSeconds = 5.0;
constexpr DWORD kQueuePreBufferMs = 500;

// An unknown length counts as 0, which makes PlaceSyncs and PlaceFadeSync skip their position
// syncs.
double LengthSeconds(DWORD channel)
{
    const QWORD length = BASS_ChannelGetLength(channel);
    return length == ~QWORD {0} ? 0.0 : BASS_ChannelBytes2Seconds(channel, length);
}

}  // namespace

// Prepares a stream for play: restores the file's own sample rate if it was altered (-1 and -101
// leave volume and pan alone) and places the position syncs. The end sync is separate; AdoptStream
// adds it when a queued stream becomes current.
void TAudioDevice::PlaceSyncs(DWORD channel)
{
    BASS_CHANNELINFO info {};
    DWORD rate = 0;
    if (BASS_ChannelGetInfo(channel, &info) && BASS_ChannelGetAttributes(channel, &rate, nullptr, nullptr)
        && rate != info.freq)
        BASS_ChannelSetAttributes(channel, static_cast<int>(info.freq), -1, -101);
    TAudioManager* engine = gAudioManager;
    const double length = LengthSeconds(channel);
    if (length > kMinSyncSeconds) {
        BASS_ChannelSetSync(channel, BASS_SYNC_POS,
                            BASS_ChannelSeconds2Bytes(channel, length - kNearEndSeconds), NearEndSyncProc,
                            this);
        if (singleBuffer_.load() && engine != nullptr) {
            // The setting is in milliseconds: with 8000, a 180 s file arms at 172 s. A value
            // beyond the file's length arms at its start. It is read once here, so a later change
            // does not move a sync already placed.
            const double armAt = length - engine->SilenceDetectStart.load() / 1000.0;
            BASS_ChannelSetSync(channel, BASS_SYNC_POS,
                                BASS_ChannelSeconds2Bytes(channel, std::max(0.0, armAt)), TrimSyncProc, this);
        }
    }
}

void TAudioDevice::PlaceFadeSync(int fadeMs)
{
    RemoveFadeSync();
    const DWORD file = GetFileStream();
    // Files that cannot hold two fades get no sync: with 5000 ms a 10 s file is skipped, while a
    // 60 s file gets its sync at 55 s.
    const double length = LengthSeconds(file);
    if (file == 0 || 2.0 * fadeMs / 1000.0 >= length)
        return;
    const HSYNC sync = BASS_ChannelSetSync(
        file, BASS_SYNC_POS, BASS_ChannelSeconds2Bytes(file, length - fadeMs / 1000.0), FadeSyncProc, this);
    std::lock_guard guard(lock_);
    fadeSync_ = sync;
    fadeSyncStream_ = file;
}

void TAudioDevice::RemoveFadeSync()
{
    HSYNC sync = 0;
    DWORD stream = 0;
    {
        // Taking both values out under the lock lets one caller alone remove the sync. The library
        // is called after the lock is released, as sync procedures such as TrimSyncProc take lock_
        // themselves.
        std::lock_guard guard(lock_);
        std::swap(sync, fadeSync_);
        std::swap(stream, fadeSyncStream_);
    }
    if (sync != 0)
        BASS_ChannelRemoveSync(stream, sync);
}

void TAudioDevice::PlaceEndSync(DWORD channel)
{
    const HSYNC sync = BASS_ChannelSetSync(channel, BASS_SYNC_END, 0, EndSyncProc, this);
    std::lock_guard guard(lock_);
    endSync_ = sync;
    endSyncStream_ = channel;
}

void TAudioDevice::RemoveEndSync()
{
    HSYNC sync = 0;
    DWORD stream = 0;
    {
        std::lock_guard guard(lock_);
        std::swap(sync, endSync_);
        std::swap(stream, endSyncStream_);
    }
    if (sync != 0)
        BASS_ChannelRemoveSync(stream, sync);
}

// Replaces the queued file and returns true when a new stream is ready. False also means that the
// same file was queued already. A missing file leaves the old queue alone, but a failure to open
// or prebuffer comes after the old stream was freed and leaves the queue empty.
bool TAudioDevice::QueueFile(const QString& fileName)
{
    switching_.store(false);
    if (!QFileInfo(fileName).isFile())
        return false;
    std::lock_guard open(OpenLock());
    DWORD old = 0;
    {
        std::lock_guard guard(lock_);
        if (queuedStream_ != 0 && queuedName_.compare(fileName, Qt::CaseInsensitive) == 0)
            return false;
        queuedName_.clear();
        std::swap(old, queuedStream_);
        // The decoder handle goes in the same locked step as the stream, so nobody can pick it up
        // from the queue once it is freed.
        if (queuedDecoder_ == old)
            queuedDecoder_ = 0;
    }
    if (old != 0)
        BASS_StreamFree(old);
    const bool single = singleBuffer_.load();
    const DWORD stream = CreateDecodeStream(fileName, single ? BASS_STREAM_DECODE : 0);
    if (stream == 0)
        return false;
    if (!BASS_ChannelPreBuf(stream, kQueuePreBufferMs)) {
        BASS_StreamFree(stream);
        return false;
    }
    PlaceSyncs(stream);
    // Handle and name are published together, after prebuffering and syncs, so a reader of the
    // queue sees a finished stream.
    std::lock_guard guard(lock_);
    queuedDecoder_ = single ? stream : 0;
    queuedStream_ = stream;
    queuedName_ = fileName;
    return true;
}

// Makes the queued stream anew from its name, so that it follows the present buffer mode and scan
// flags. OpenLock is held across the call to QueueFile, which takes it again, so it has to be
// recursive.
void TAudioDevice::ReopenQueued()
{
    std::lock_guard open(OpenLock());
    DWORD stream = 0;
    QString name;
    {
        std::lock_guard guard(lock_);
        std::swap(stream, queuedStream_);
        // The name stays in place, yet QueueFile does not turn it away as a duplicate, because
        // that test also needs a nonzero queuedStream_.
        name = queuedName_;
        if (queuedDecoder_ == stream)
            queuedDecoder_ = 0;
    }
    if (stream != 0)
        BASS_StreamFree(stream);
    if (!name.isEmpty())
        QueueFile(name);
}

void TAudioDevice::CancelQueued(bool freeStream)
{
    std::lock_guard open(OpenLock());
    DWORD stream = 0;
    {
        std::lock_guard guard(lock_);
        std::swap(stream, queuedStream_);
        if (queuedDecoder_ == stream)
            queuedDecoder_ = 0;
        queuedName_.clear();
    }
    switching_.store(false);
    // With freeStream false the deck merely forgets the handle, and the stream is left to the
    // caller.
    if (freeStream && stream != 0)
        BASS_StreamFree(stream);
}

// Makes a queued stream the deck's file. In single-buffer mode just the handles change, since the
// output stream keeps playing. Otherwise the new stream is started and the old one freed. False
// tells HandleEndOfFile not to report a switch.
bool TAudioDevice::AdoptStream(DWORD stream, DWORD replaced)
{
    if (EngineClosing())
        return false;
    const bool single = singleBuffer_.load();
    bool replacedMeanwhile = false;
    DWORD previous = 0;
    {
        std::lock_guard guard(lock_);
        // An open between the file's end and this step made its own file current; the queue
        // taken at the end belonged to the file it replaced.
        replacedMeanwhile = !single && fileStream_ != replaced;
        if (!replacedMeanwhile) {
            if (!single && fileStream_ != stream)
                previous = fileStream_;
            fileStream_ = stream;
            if (single)
                queuedDecoder_ = stream;
        }
    }
    if (replacedMeanwhile) {
        switching_.store(false);
        BASS_StreamFree(stream);
        return false;
    }
    if (!single) {
        // The end sync is set before play starts, so that even a very short file reports its end.
        // The equalizer is cleared from the old stream before the effects go to the new one, which
        // then gets its own band handles. The old stream is freed last.
        PlaceEndSync(stream);
        ClearEqualizer(previous, true);
        ApplyChannelEffects(stream);
        BASS_ChannelPlay(stream, false);
    }
    if (previous != 0)
        BASS_StreamFree(previous);
    return true;
}

// Runs when a stream ends outside single-buffer mode: moves to the queued file, or reports the end
// if there is none. A stream that is no longer current is ignored.
void TAudioDevice::HandleEndOfFile(DWORD stream)
{
    if (singleBuffer_.load() || EngineClosing())
        return;
    DWORD queued = 0;
    QString name;
    {
        std::lock_guard guard(lock_);
        if (stream != fileStream_)
            return;
        // Taking the queue under the lock makes this thread its owner; a CancelQueued that comes
        // later finds 0 and cannot free the stream being started.
        std::swap(queued, queuedStream_);
        if (queued != 0) {
            std::swap(name, queuedName_);
            switching_.store(true);
            currentFileName_ = name;
            reportStream_ = queued;
        }
    }
    const bool engine = gAudioManager != nullptr;
    if (queued != 0) {
        if (AdoptStream(queued, stream) && engine)
            PostCheckState(this, kCheckSwitched, queued, name);
    } else if (engine) {
        PostCheckState(this, kCheckEnded, stream, {});
    }
}

// Announces the move to the queued file at once. A move that must wait for its sound is split: the
// name is taken first, and Announce calls AnnounceSwitch when the report falls due.
void TAudioDevice::NotifySwitched(DWORD stream)
{
    QString name;
    std::uint32_t opens = 0;
    if (TakeQueuedName(stream, name, opens))
        AnnounceSwitch(stream, name, opens);
}

bool TAudioDevice::TakeQueuedName(DWORD stream, QString& name, std::uint32_t& opens)
{
    std::lock_guard guard(lock_);
    // A queue changed meanwhile, or an open that replaced the decoder, leaves it unannounced.
    if (stream == 0 || stream != queuedStream_ || stream != currentDecoder_)
        return false;
    queuedStream_ = 0;
    // The swap puts the caller's string into the queue, so name must come in empty.
    std::swap(name, queuedName_);
    opens = openCount_;
    return true;
}

void TAudioDevice::AnnounceSwitch(DWORD stream, const QString& name, std::uint32_t opens)
{
    {
        std::lock_guard guard(lock_);
        // The count was noted when the name was taken. If it was 7 then and is 8 now, another file
        // has been opened and the late announcement is dropped.
        if (opens != openCount_)
            return;
        currentFileName_ = name;
        reportStream_ = stream;
        switching_.store(true);
    }
    if (gAudioManager != nullptr)
        PostCheckState(this, kCheckSwitched, stream, name);
}

void TAudioDevice::EndSyncProc(HSYNC, DWORD channel, DWORD, void* user)
{
    static_cast<TAudioDevice*>(user)->HandleEndOfFile(channel);
}

void TAudioDevice::NearEndSyncProc(HSYNC, DWORD channel, DWORD, void* user)
{
    auto* deck = static_cast<TAudioDevice*>(user);
    if (EngineClosing())
        return;
    // Read by the output procedure: the byte two seconds before the end is heard later.
    if (deck->reading_.decoder.load() == channel) {
        const QWORD at = BASS_ChannelSeconds2Bytes(channel, LengthSeconds(channel) - kNearEndSeconds);
        // Translates a byte of the decoder into a byte of the output: the distance from the start
        // of this read is added to the output byte where the read lands. With from 1000000, at
        // 1004000 and reading_.at 5000000, the report waits for byte 5004000. A point before the
        // read counts as distance 0.
        const QWORD from = deck->reading_.from;
        deck->ReportWhenHeard(deck->reading_.output, deck->reading_.at + (at > from ? at - from : 0),
                              {0, 0, kCheckNearEnd, channel, 0, {}});
        return;
    }
    if (gAudioManager != nullptr && deck->GetFileStream() != 0)
        PostCheckState(deck, kCheckNearEnd, channel, {});
}

void TAudioDevice::TrimSyncProc(HSYNC, DWORD channel, DWORD, void* user)
{
    auto* deck = static_cast<TAudioDevice*>(user);
    if (EngineClosing())
        return;
    // Queued files carry this sync too. Comparing and arming under one lock keeps the current
    // decoder from changing in between, so another file is not armed by mistake.
    std::lock_guard guard(deck->lock_);
    if (channel == deck->currentDecoder_)
        deck->trimArmed_.store(true);
}

// The stream is not compared with the current one here; its handle goes along with the report.
void TAudioDevice::FadeSyncProc(HSYNC, DWORD channel, DWORD, void* user)
{
    if (!EngineClosing() && gAudioManager != nullptr)
        PostCheckState(static_cast<TAudioDevice*>(user), kCheckFadePoint, channel, {});
}
