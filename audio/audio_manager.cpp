// The engine's life cycle, its update thread, the deck-state items and the reports.

#include "audio/audio_manager.h"

#include <QElapsedTimer>

#include <exception>

#include "audio/bass_setup.h"
#include "audio/engine_state.h"
#include "audio/playback_manager.h"
#include "audio/theater_host.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "foundation/threads/list_thread.h"
#include "platform/bass/bass.h"

// Brings the engine up and down, drives the sound library from one thread and turns deck events
// into play-state reports. The update thread calls BASS_Update and posts position checks;
// HandleCheckState receives the posted items, drops stale ones and passes the rest to the Notify
// methods or to SwitchToQueuedSong. The Notify methods change the deck's song record under the
// song lock, then leave the lock and call Fire. Construction must finish the decks before the
// thread starts, and Shutdown must end the thread before it stops the decks.
std::atomic<TAudioManager*> gAudioManager {nullptr};

namespace {

constexpr std::uint32_t kUpdateMs = 20;
constexpr std::uint32_t kPollMs = 500;
constexpr int kShutdownWaitMs = 3000;

}  // namespace

TAudioManager::TAudioManager(win::HWND ownerWindow, int bufferMs, int defaultDeck)
{
    gEngineState.store(kEngineStarting);
    defaultDeck_ = defaultDeck;
    bufferMs_ = std::clamp(bufferMs, 200, 5000);
    gAudioManager = this;
    // An instance that already exists is reused, but the destructor deletes it either way.
    if (gPlaybackManager == nullptr)
        gPlaybackManager = new TPlaybackManager;
    updateThread_ = std::make_unique<TkxListThreadIF>();
    updateThread_->Name = QStringLiteral("Audio update");
    updateThread_->CreateSuspended = true;
    updateThread_->Synchronized = false;
    updateThread_->Priority = TThreadPriority::tpTimeCritical;
    // The handler returns only when the update loop ends, so a single list item keeps the thread
    // occupied for the whole life of the engine.
    updateThread_->OnProcessItem = [this](TkxListThread*, void*, bool& ok) {
        UpdateThreadProc();
        ok = true;
    };
    InitBass(ownerWindow, bufferMs_);
    for (auto& deck : decks_)
        deck = std::make_unique<TAudioDevice>();
    ReadWaveVolume(true);
    for (auto& song : songs_)
        song = std::make_unique<TSongInPlay>();
    // Adding the item sets the loop going. It comes after the decks are made because the loop's
    // position poll uses decks_ without a null check.
    updateThread_->GetThread()->Add(this, true);
    gEngineState.store(kEngineRunning);
}

TAudioManager::~TAudioManager()
{
    // Shutdown leaves this pointer null, so after it nothing is freed here a second time.
    if (updateThread_)
        updateThread_->FreeThread();
    delete gPlaybackManager;
    gPlaybackManager = nullptr;
    for (auto& deck : decks_)
        deck.reset();
    FreeBassPlugins();
    TAudioManager* self = this;
    // Clears the global only while it still points to this object, so an engine published since
    // then stays reachable. The exchange needs a variable of its own because it overwrites the
    // expected value on failure.
    gAudioManager.compare_exchange_strong(self, nullptr);
}

void TAudioManager::UpdateThreadProc()
{
    // Set one interval back so that the first pass updates at once.
    std::uint32_t lastUpdate = GetTimeMs() - kUpdateMs;
    std::uint32_t lastPoll = GetTimeMs();
    for (;;) {
        if (GetTimeMs() - lastUpdate >= kUpdateMs) {
            bass::BASS_Update();
            // Taken after the update, so a slow BASS_Update postpones the next one instead of
            // causing a burst.
            lastUpdate = GetTimeMs();
        }
        if (gEngineState.load() >= kEngineClosing || HostAppState() >= 2)
            break;
        if (GetTimeMs() - lastPoll >= kPollMs) {
            lastPoll = GetTimeMs();
            for (int i = 0; i < kDeckCount; ++i) {
                // PlaySong and SwitchToQueuedSong mark a deck busy while its record and its stream
                // may name different songs; a position read then could land on the wrong one.
                if (!busy_[static_cast<std::size_t>(i)].load()
                    && decks_[static_cast<std::size_t>(i)]->GetState() == TAudioDevice::kPlaying)
                    PostCheckState(decks_[static_cast<std::size_t>(i)].get(), kCheckPosition, 0, {});
            }
        }
        std::unique_lock lock(eventsLock_);
        // Serves as the loop's sleep, which a stop signal cuts short.
        if (eventsChanged_.wait_for(lock, std::chrono::milliseconds(kUpdateMs),
                                    [this] { return stopSignalled_; }))
            break;
    }
    // The lock taken inside the loop was released by the break, so taking it again cannot
    // deadlock. The done flag stays set, so Shutdown does not wait if the loop ended earlier by
    // itself.
    std::lock_guard lock(eventsLock_);
    stopSignalled_ = false;
    doneSignalled_ = true;
    eventsChanged_.notify_all();
}

void TAudioManager::Shutdown()
{
    gEngineState.store(kEngineClosing);
    if (updateThread_) {
        std::unique_lock lock(eventsLock_);
        stopSignalled_ = true;
        eventsChanged_.notify_all();
        // The wait gives up the lock, which the update thread needs to set the done flag. After
        // the time limit the shutdown goes on regardless.
        eventsChanged_.wait_for(lock, std::chrono::milliseconds(kShutdownWaitMs),
                                [this] { return doneSignalled_; });
        doneSignalled_ = false;
        // Unlocked before the thread is freed, since a thread that overran the wait still takes
        // this lock on its way out.
        lock.unlock();
        updateThread_->FreeThread();
        updateThread_.reset();
    }
    for (int i = 0; i < kDeckCount; ++i)
        StopDeck(i, true, 0, true);
    StopBassOutput();
}

void TAudioManager::HandleCheckState(TCheckStateInfo* item)
{
    // Takes ownership before the first check, so every return and every exception frees the item.
    const std::unique_ptr<TCheckStateInfo> owned(item);
    try {
        if (item == nullptr || gEngineState.load() >= kEngineClosing || HostAppState() >= 2)
            return;
        const int deck = IndexOfDeck(item->Deck);
        if (deck < 0)
            return;
        // An item about a stream the deck has left (a song the user just replaced) is stale.
        if (item->Kind != kCheckPosition && !item->Deck->IsCurrentStream(item->Stream))
            return;
        switch (item->Kind) {
        case kCheckFadePoint:
        case kCheckNearEnd:
        case kCheckEnded:
            NotifyDeckState(deck, item->Kind);
            break;
        case kCheckSwitched:
            SwitchToQueuedSong(item);
            break;
        case kCheckPosition:
            // While the deck is switching, its record still names the previous song;
            // SwitchToQueuedSong clears the mark once the record is up to date.
            if (!item->Deck->IsSwitching())
                NotifyPosition(deck);
            break;
        default:
            break;
        }
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in TAudioManager.HandleCheckState: ")
                 + QString::fromLocal8Bit(e.what()));
    }
}

void TAudioManager::Fire(int deck, int flags, int code)
{
    // Callers leave their song-lock scope first, so the handler may call queries that take the
    // lock. The handler is empty while playback is suspended, and reports are then dropped.
    if (OnPlayStateChange)
        OnPlayStateChange(this, deck, flags, code, GetSongInPlay(deck));
}

void TAudioManager::NotifyDeckState(int deck, int type)
{
    // The type numbers differ from the reported codes: type 3 is reported as kPlayStateEnded (4),
    // type 6 as kPlayStateFadePoint (8), and type 0 falls to the default, stopped.
    if (EngineClosing() || !ValidDeck(deck))
        return;
    int code = kPlayStateStopped;
    int flags = 0;
    {
        std::lock_guard guard(SongLock());
        lastDeckStateType_ = type;
        TSongInPlay* sip = songs_[static_cast<std::size_t>(deck)].get();
        if (type == kCheckEnded) {
            sip->Playing = false;
            sip->Position = sip->Length;
        }
        switch (type) {
        case 1:
            code = kPlayStatePlaying;
            break;
        case 2:
            code = kPlayStatePaused;
            break;
        case 3:
            code = kPlayStateEnded;
            break;
        case 4:
            code = kPlayStateNearEnd;
            break;
        case 6:
            code = kPlayStateFadePoint;
            break;
        default:
            code = kPlayStateStopped;
            break;
        }
        if (code == kPlayStatePlaying) {
            // Compared before LatestSong and lastDeck_ are overwritten. Another song (2) on
            // another deck (1) gives 3. Pauses and stops leave both fields alone, so resuming the
            // same song on the same deck counts as no change.
            flags = CompareSongsInPlay(LatestSong, sip->Song) + (deck != lastDeck_ ? 1 : 0);
            LatestSong = sip->Song;
            lastDeck_ = deck;
        }
    }
    Fire(deck, flags, code);
}

void TAudioManager::NotifySongLength(int deck, int seconds)
{
    {
        std::lock_guard guard(SongLock());
        songs_[static_cast<std::size_t>(deck)]->Length = seconds;
        // Resets the position too, so a start position must be reported after the length, as
        // PlaySong does.
        songs_[static_cast<std::size_t>(deck)]->Position = 0;
    }
    Fire(deck, 0, kPlayStateLength);
}

void TAudioManager::NotifyPosition(int deck)
{
    {
        std::lock_guard guard(SongLock());
        songs_[static_cast<std::size_t>(deck)]->Position
            = decks_[static_cast<std::size_t>(deck)]->GetPositionSeconds();
    }
    Fire(deck, 0, kPlayStatePosition);
}
