// Playing songs on the decks: opening, pausing, stopping, fading, queueing and the gapless
// move to a queued song.

#include "audio/audio_manager.h"
#include "audio/engine_state.h"
#include "audio/external_player.h"
#include "audio/playback_manager.h"
#include "audio/theater_host.h"
#include "tags/facade/mp3_tag.h"

namespace {

// A song started by PlaySong in single-buffer mode fades in over this time; a deck 2 or 3
// that another deck replaces fades out over this time.
constexpr int kSingleBufferFadeInMs = 200;
constexpr int kLeaveDeckFadeMs = 100;

// Gives an empty name for a null song or when there is no song model, so callers need no check of
// their own.
QString FileOf(const TSong* song)
{
    const TSongModel* model = SongModel();
    return song != nullptr && model != nullptr ? model->FileName(song) : QString();
}

}  // namespace

bool TAudioManager::OpenOnDeck(int deck, const QString& fileName, int fadeMs, bool fade, bool paused,
                               int startSeconds)
{
    if (EngineClosing() || !ValidDeck(deck))
        return false;
    // No fade-in while muted, because sliding up to the volume would make the deck audible.
    const bool fadeIn = fade && !muted_.load();
    // With the system's wave volume in use, the decks run at full level and the system does the
    // attenuation.
    const int volume = useWaveVolume_.load() ? 100 : volume_.load();
    std::lock_guard open(OpenLock());
    const bool result = decks_[static_cast<std::size_t>(deck)]->Open(fileName, paused, startSeconds, fadeIn,
                                                                     fadeMs, volume);
    // Dropped even when the open failed. A switch item that still arrives then finds no queued
    // song, and SwitchToQueuedSong reports the end of the song instead.
    queuedSong_ = nullptr;
    return result;
}

// Expects the file already open and paused on the deck. The program is started first, then the
// deck runs during the wait, and the seek to 0 takes back what it played meanwhile. The wait time
// is clamped, so a setting of 0 waits 10. If the host's wait returns true, the seek is skipped and
// PlaySong returns false.
bool TAudioManager::HandOverToExternalPlayer(int deck, const QString& fileName)
{
    TAudioDevice* d = decks_[static_cast<std::size_t>(deck)].get();
    OpenWithExternalPlayer(gPlaybackManager->Program, fileName);
    d->Resume();
    if (HostWaitAppEvent(std::clamp(gPlaybackManager->WaitTime, 10, 6000)))
        return false;
    d->SeekSeconds(0);
    return true;
}

// Leaves the current deck, stops the old song, writes the new song into the record, opens the file
// and reports the outcome. A null song throws, except while the engine is closing, when the result
// is false before the check.
bool TAudioManager::PlaySong(int deck, TSong* song, int startSeconds, bool paused, int endPosition)
{
    if (EngineClosing())
        return false;
    if (song == nullptr)
        throw EMP3("invalid param in playsong");
    if (!ValidDeck(deck))
        return false;
    const int current = GetCurrentDeckIndex();
    if (current != deck) {
        // Decks 0 and 1 keep their stream so that they can be resumed later; the others are given
        // up, with a short fade in single-buffer mode.
        if (current == 0 || current == 1)
            PauseDeck(current, false);
        else if (decks_[static_cast<std::size_t>(current)]->GetSingleBuffer())
            FadeOutDeck(kLeaveDeckFadeMs, current, true, true);
        else
            StopDeck(current, true, 0, true);
    }
    TAudioDevice* d = decks_[static_cast<std::size_t>(deck)].get();
    // Asking for the song the deck already holds works as a toggle: a paused song resumes, a
    // playing one pauses. The start and end positions are not applied then. With paused set,
    // nothing changes and the result is true.
    if (GetDeckSong(deck) == song && !IsDeckIdle(deck)) {
        const bool playing = GetSongInPlay(deck)->Playing;
        if (!playing && !paused)
            StartDeck(deck, false);
        else if (playing && !paused)
            PauseDeck(deck, false);
        return true;
    }
    const bool external = UsesExternalPlayer();
    const bool askedPaused = paused;
    // For an external player the file is always opened paused, and HandOverToExternalPlayer
    // resumes it. The caller's own wish is kept in askedPaused, which decides below whether the
    // hand-over happens at all.
    paused = paused || external;
    const bool single = d->GetSingleBuffer();
    // A cross-fade needs the new song on the deck that is already current, and the setting that
    // matches the kind of change. With UserChange set and only UseTrackFadeOverAuto on, the song
    // changes without a fade.
    const bool fade = !external && !single && !muted_.load() && current == deck
        && ((UseTrackFadeOverAuto && !UserChange) || (UseTrackFadeOverUser && UserChange));
    // With the default settings this is 800 ms for a user's change and 5000 ms for an automatic
    // one.
    int fadeMs = UserChange ? FadeOverDurationUser : FadeOverDurationAuto.load();
    // Holds off the update thread's position checks until the record and the stream agree again.
    // Both ways out of the block below clear it.
    busy_[static_cast<std::size_t>(deck)].store(true);
    bool result = false;
    try {
        // The old song has to stop before the record is rewritten, because the stop report hands
        // out that record, which must still name the old song.
        if (fade) {
            FadeOutDeck(fadeMs, deck, false, false);
        } else if (single) {
            StopDeck(deck, false, 0, true);
        } else {
            StopDeck(deck, false, 0, true);
        }
        const bool fadeIn = fade || (single && !external);
        if (single && !fade)
            fadeMs = kSingleBufferFadeInMs;
        {
            std::lock_guard guard(SongLock());
            TSongInPlay* sip = songs_[static_cast<std::size_t>(deck)].get();
            sip->Song = song;
            // A first value from the tag; after a successful open NotifySongLength replaces it
            // with the length the deck measures.
            sip->Length = SongModel() != nullptr ? SongModel()->TagLengthSeconds(song) : 0;
            sip->Playing = !paused;
            sip->Position = 0;
            sip->EndPosition = endPosition;
            // The deck becomes current before the open, and stays current if the open fails.
            currentDeck_ = deck;
        }
        if (OpenOnDeck(deck, FileOf(song), fadeMs, fadeIn, paused, startSeconds)) {
            {
                std::lock_guard guard(SongLock());
                songs_[static_cast<std::size_t>(deck)]->Valid = true;
            }
            // The order matters: the length report sets the position to 0, so the start position
            // follows it. A song opened paused is reported as playing and then as paused, and the
            // first report is what updates LatestSong and the change flags.
            NotifySongLength(deck, d->GetLengthSeconds());
            NotifyDeckState(deck, 1);
            if (startSeconds != 0)
                NotifyPosition(deck);
            if (paused)
                NotifyDeckState(deck, 2);
            // Uses the automatic duration even when the change itself was made by the user and
            // faded over the user's duration.
            if (!single && !external)
                d->PlaceFadeSync(FadeOverDurationAuto.load());
            // A song the caller wants paused is not handed over and counts as a success.
            result = askedPaused || !external || HandOverToExternalPlayer(deck, FileOf(song));
        } else {
            {
                std::lock_guard guard(SongLock());
                TSongInPlay* sip = songs_[static_cast<std::size_t>(deck)].get();
                sip->Playing = false;
                // With Valid false, startDeck refuses to resume this deck until another open
                // succeeds. The song itself stays in the record.
                sip->Valid = false;
                sip->Length = 1;
            }
            // What played on the deck stopped with the failed open.
            NotifyDeckState(deck, 0);
        }
    } catch (...) {
        // Cleared before rethrowing, as a deck left busy would get no more position checks.
        busy_[static_cast<std::size_t>(deck)].store(false);
        throw;
    }
    busy_[static_cast<std::size_t>(deck)].store(false);
    return result;
}

void TAudioManager::StartDeck(int deck, bool keepState)
{
    startDeck(deck, keepState, 0);
}

// With keepState only the sound is started: the volume, the current deck, the record and the
// reports stay as they are. Without it the deck becomes current and is reported as playing.
void TAudioManager::startDeck(int deck, bool keepState, int fadeInMs)
{
    if (!ValidDeck(deck) || GetSongInPlay(deck) == nullptr)
        return;
    {
        // A song whose file could not be opened left nothing on the deck to resume: reporting
        // it as started would show it playing at 0:00 and hand it to the charts.
        std::lock_guard guard(SongLock());
        if (!GetSongInPlay(deck)->Valid)
            return;
    }
    if (!keepState) {
        SetVolumeEx(volume_.load());
        const int current = GetCurrentDeckIndex();
        if (current != deck && ValidDeck(current)) {
            decks_[static_cast<std::size_t>(current)]->Pause();
            NotifyDeckState(current, 2);
        }
    }
    TAudioDevice* d = decks_[static_cast<std::size_t>(deck)].get();
    bool worked = true;
    if (d->GetState() == TAudioDevice::kPlaying) {
        // Starting a deck that already plays opens its file again from the beginning.
        // ResumeWithFadeIn returns before reaching this when the sound should only come back up.
        worked = OpenOnDeck(deck, FileOf(GetDeckSong(deck)), fadeInMs, fadeInMs > 0, false, 0);
    } else {
        // Silent before the first sound: the volume applied above would be heard for a
        // moment if it were lowered only after the deck has started.
        if (fadeInMs > 0)
            d->SetVolume(0);
        d->Resume();
        if (fadeInMs > 0)
            d->SlideVolume(fadeInMs, GetDeckVolume());
        if (UsesExternalPlayer())
            SendExternalPlayerCommand(gPlaybackManager->Program, {});
    }
    if (worked && !keepState) {
        {
            std::lock_guard guard(SongLock());
            currentDeck_ = deck;
            songs_[static_cast<std::size_t>(deck)]->Playing = true;
        }
        NotifyDeckState(deck, 1);
    }
}

void TAudioManager::PauseDeck(int deck, bool keepState)
{
    if (!ValidDeck(deck))
        return;
    decks_[static_cast<std::size_t>(deck)]->Pause();
    // With keepState only the sound pauses; the record still says playing and nothing is reported.
    if (keepState)
        return;
    {
        std::lock_guard guard(SongLock());
        songs_[static_cast<std::size_t>(deck)]->Playing = false;
    }
    NotifyDeckState(deck, 2);
    if (UsesExternalPlayer())
        SendExternalPlayerCommand(gPlaybackManager->Program, QStringLiteral("/PAUSE"));
}

// An immediate stop takes precedence over fadeMs. With immediate false and fadeMs 0 the sound is
// not touched, and only the record and the report change. Nothing happens for a deck without a
// song, or while no deck is current.
void TAudioManager::StopDeck(int deck, bool notifyThroughState, int fadeMs, bool immediate)
{
    int i = 0;
    {
        std::lock_guard guard(SongLock());
        if (currentDeck_ == -1)
            return;
        i = ResolveDeck(deck);
        if (!ValidDeck(i) || songs_[static_cast<std::size_t>(i)]->Song == nullptr)
            return;
    }
    TAudioDevice* d = decks_[static_cast<std::size_t>(i)].get();
    if (immediate)
        d->StopChannel(0);
    else if (fadeMs != 0)
        d->FadeOut(fadeMs, true);
    {
        std::lock_guard guard(SongLock());
        songs_[static_cast<std::size_t>(i)]->Playing = false;
    }
    // Both ways report kPlayStateStopped with flags 0, but only NotifyDeckState also records the
    // type in lastDeckStateType_.
    if (notifyThroughState)
        NotifyDeckState(i, 0);
    else if (!EngineClosing())
        Fire(i, 0, kPlayStateStopped);
}

void TAudioManager::ReleaseDeck(int deck)
{
    if (!ValidDeck(deck))
        return;
    // Comes first so that the stop report still carries the song.
    StopDeck(deck, false, 0, true);
    std::lock_guard guard(SongLock());
    TSongInPlay* sip = songs_[static_cast<std::size_t>(deck)].get();
    // Cleared because the next playing report compares its song with LatestSong, which would point
    // to freed memory. A latest song that differs from this deck's is kept.
    if (LatestSong == sip->Song)
        LatestSong = nullptr;
    if (queuedSong_ == sip->Song)
        queuedSong_ = nullptr;
    sip->Song = nullptr;
    sip->Playing = false;
    sip->Valid = false;
}

// The record says not playing as soon as the fade has been requested, even if the deck can still
// be heard. useOutputChannel picks what fades: the deck's output channel or only the stream of the
// file.
void TAudioManager::FadeOutDeck(int fadeMs, int deck, bool useOutputChannel, bool notifyThroughState)
{
    int i = 0;
    {
        std::lock_guard guard(SongLock());
        if (currentDeck_ == -1)
            return;
        i = ResolveDeck(deck);
        if (!ValidDeck(i) || songs_[static_cast<std::size_t>(i)]->Song == nullptr)
            return;
    }
    TAudioDevice* d = decks_[static_cast<std::size_t>(i)].get();
    d->FadeOutAndStop(fadeMs, useOutputChannel ? d->GetOutputChannel() : d->GetFileStream());
    {
        std::lock_guard guard(SongLock());
        songs_[static_cast<std::size_t>(i)]->Playing = false;
    }
    if (HostAppState() >= 2)
        return;
    if (notifyThroughState)
        NotifyDeckState(i, 0);
    else if (!EngineClosing())
        Fire(i, 0, kPlayStateStopped);
}

bool TAudioManager::QueueNextSong(int deck, TSong* song)
{
    // These refusals leave an earlier queued song in place, whereas a file the deck refuses clears
    // it below.
    if (song == nullptr || !ValidDeck(deck) || SongModel() == nullptr || !SongModel()->HasTag(song))
        return false;
    const bool queued = decks_[static_cast<std::size_t>(deck)]->QueueFile(FileOf(song));
    queuedSong_ = queued ? song : nullptr;
    return queued;
}

// Brings the record in line with a deck that has moved to its next file by itself.
// HandleCheckState has already made sure that the item's deck is one of the engine's and that its
// stream is current.
void TAudioManager::SwitchToQueuedSong(TCheckStateInfo* item)
{
    if (EngineClosing())
        return;
    // The change came from the engine, so the automatic fade settings apply to it.
    UserChange = false;
    const int deck = IndexOfDeck(item->Deck);
    // Read now, because the record is about to name the new song.
    const QString previousFile = FileOf(GetDeckSong(deck));
    TAudioDevice* d = item->Deck;
    // If the song queued now is not the file the deck moved to, the old song is reported as ended.
    // Case is ignored, as Windows does with file names.
    if (queuedSong_ == nullptr || FileOf(queuedSong_).compare(item->FileName, Qt::CaseInsensitive) != 0) {
        NotifyDeckState(deck, 3);
        queuedSong_ = nullptr;
        d->SetSwitching(false);
        return;
    }
    TSong* song = queuedSong_;
    busy_[static_cast<std::size_t>(deck)].store(true);
    try {
        // Fired while the record still names the old song, so a handler can finish with it.
        Fire(deck, 0, kPlayStateSwitching);
        {
            std::lock_guard guard(SongLock());
            TSongInPlay* sip = songs_[static_cast<std::size_t>(deck)].get();
            sip->Song = song;
            sip->Length = d->GetLengthSeconds();
            sip->Playing = true;
            sip->Position = d->GetPositionSeconds();
            sip->EndPosition = -1;
            sip->Valid = true;
            currentDeck_ = deck;
            // Set by hand because the playing report below goes straight to Fire, with flags 0,
            // and not through NotifyDeckState, which would normally keep these fields.
            LatestSong = song;
            lastDeck_ = deck;
            queuedSong_ = nullptr;
        }
        // NotifySongLength would reset the position just read from the deck, so the event is fired
        // directly.
        Fire(deck, 0, kPlayStateLength);
        Fire(deck, 0, kPlayStatePlaying);
    } catch (...) {
        busy_[static_cast<std::size_t>(deck)].store(false);
        d->SetSwitching(false);
        throw;
    }
    busy_[static_cast<std::size_t>(deck)].store(false);
    d->SetSwitching(false);
    const QString newFile = FileOf(song);
    // A repeat of the same file is not handed to the external player again.
    if (!previousFile.isEmpty() && previousFile.compare(newFile, Qt::CaseInsensitive) != 0
        && UsesExternalPlayer())
        HandOverToExternalPlayer(deck, newFile);
}

bool TAudioManager::TogglePreview(TSong* song)
{
    const int current = GetCurrentDeckIndex();
    // Remembered only on entering the preview. Going from one preview song to another keeps the
    // deck to return to, for example deck 0.
    if (current != 2) {
        previewDeck_ = current;
        previewWasPlaying_ = IsPlaying();
    }
    // While deck 2 is current, a null song or the song already there ends the preview; another
    // song replaces it.
    if (current != 2 || (song != nullptr && song != GetCurrentSong()))
        return PlaySong(2, song, 0, false, -1);
    StopDeck(2, true, 0, true);
    if (previewWasPlaying_)
        StartDeck(previewDeck_, false);
    else
        SetCurrentDeckIndex(previewDeck_);
    previewDeck_ = -1;
    previewWasPlaying_ = false;
    return true;
}

void TAudioManager::SuspendPlayback(int deck)
{
    const int i = deck == -1 ? GetCurrentDeckIndex() : deck;
    TSong* song = GetDeckSong(i);
    if (song == nullptr || SongModel() == nullptr || !SongModel()->HasTag(song) || IsDeckIdle(i))
        return;
    TAudioDevice* d = decks_[static_cast<std::size_t>(i)].get();
    suspendedEvent_ = std::move(OnPlayStateChange);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly to make
    // Fire silent.
    OnPlayStateChange = nullptr;
    suspendedFile_ = FileOf(song);
    suspendedDeck_ = i;
    suspendedPlaying_ = d->GetState() == TAudioDevice::kPlaying;
    suspendedPosition_ = d->GetPositionSeconds();
    suspended_ = true;
    // Stops the device directly and not through StopDeck, so the record keeps its song and its
    // playing mark for the time after the suspension.
    d->StopChannel(0);
}

void TAudioManager::RestorePlayback()
{
    // Opens on the device itself, since OpenOnDeck would forget the queued song. The event handler
    // comes back only afterwards, so anything fired during the reopening is not reported.
    if (suspendedDeck_ != -1)
        decks_[static_cast<std::size_t>(suspendedDeck_)]->Open(suspendedFile_, !suspendedPlaying_,
                                                               suspendedPosition_, false, 0, 100);
    DropSuspendedPlayback();
}

void TAudioManager::DropSuspendedPlayback()
{
    // suspendedDeck_ tells whether a handler is stored. Without this check, a call with nothing
    // suspended would replace the live handler with an empty one.
    if (suspendedDeck_ != -1) {
        OnPlayStateChange = std::move(suspendedEvent_);
        suspendedDeck_ = -1;
    }
    suspended_ = false;
}

// Only the sound goes down: the record still says playing and no stop is reported. Nothing happens
// while muted.
void TAudioManager::FadeOutCurrent(int fadeMs)
{
    TAudioDevice* d = GetCurrentDeck();
    if (d == nullptr || muted_.load())
        return;
    fadedVolume_ = useWaveVolume_.load() ? 100 : volume_.load();
    d->FadeOut(fadeMs, false);
}

void TAudioManager::ResumeWithFadeIn(int fadeMs)
{
    const int current = GetCurrentDeckIndex();
    TAudioDevice* d = GetDeckByIndex(current);
    if (d == nullptr)
        return;
    // A deck that still plays (a pause fading out, or no pause at all) comes back up where it
    // is: opening its file again would start the song over from its beginning.
    if (d->GetState() == TAudioDevice::kPlaying && !UsesExternalPlayer()) {
        // While muted the slide time is 0, as there is nothing to hear rising.
        d->SlideVolume(muted_.load() ? 0 : fadeMs, GetDeckVolume());
        return;
    }
    if (UsesExternalPlayer()) {
        SendExternalPlayerCommand(gPlaybackManager->Program, QStringLiteral("/PLAY"));
        StartDeck(current, false);
        return;
    }
    startDeck(current, false, muted_.load() ? 0 : fadeMs);
}

void TAudioManager::StartScan(bool forward)
{
    if (TAudioDevice* d = GetCurrentDeck())
        d->SetScan(forward, false);
}

void TAudioManager::StopScan()
{
    if (TAudioDevice* d = GetCurrentDeck())
        d->SetScan(false, true);
}

void TAudioManager::SeekToPosition(int seconds)
{
    // Sends no position report; a playing deck reports its new position with the next poll.
    if (TAudioDevice* d = GetCurrentDeck())
        d->SeekSeconds(seconds);
}

void TAudioManager::SeekToFraction(int deck, double fraction)
{
    const TSongInPlay* sip = GetSongInPlay(deck);
    // Also covers an invalid deck index, which must not reach the array access below.
    if (sip == nullptr)
        return;
    int length = 0;
    {
        std::lock_guard guard(SongLock());
        length = sip->Length;
    }
    // Adding 0.5 rounds to the nearest second: a length of 200 and a fraction of 0.333 give 67,
    // where plain truncation would give 66.
    decks_[static_cast<std::size_t>(deck)]->SeekSeconds(static_cast<int>(length * fraction + 0.5));
    NotifyPosition(deck);
}
