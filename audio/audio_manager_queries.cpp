// The engine's queries, its volume and its effects on all decks.

#include "audio/audio_manager.h"

#include <algorithm>
#include <utility>

#include "audio/engine_state.h"
#include "audio/playback_manager.h"
#include "foundation/system/wave_out_volume.h"

namespace {

// The wave-out volume's full scale per volume point (0..100 <-> 0..65535).
constexpr double kWavePerPoint = 655.35;

// A null song or an absent song model gives null, so the album getters below can pass on whatever
// song they found without checking it.
TAlbum* AlbumOf(const TSong* song)
{
    return song != nullptr && SongModel() != nullptr ? SongModel()->Album(song) : nullptr;
}

}  // namespace

int TAudioManager::ResolveDeck(int deck) const
{
    // The result can still be -1 while no deck is current, so a caller has to check it with
    // ValidDeck before indexing, as IsDeckIdle does.
    return deck == -1 ? currentDeck_ : deck;
}

int TAudioManager::GetCurrentDeckIndex()
{
    std::lock_guard guard(SongLock());
    // Asking has a lasting effect: when no deck is current, the default deck becomes the current
    // one for later readers of currentDeck_ too.
    if (currentDeck_ == -1)
        currentDeck_ = defaultDeck_;
    return currentDeck_;
}

void TAudioManager::SetCurrentDeckIndex(int deck)
{
    // -1 is ignored, so this call cannot clear the current deck. Other values are stored
    // unchecked, and readers that index by them test with ValidDeck first.
    if (deck == -1)
        return;
    std::lock_guard guard(SongLock());
    currentDeck_ = deck;
}

TAudioDevice* TAudioManager::GetCurrentDeck()
{
    return GetDeckByIndex(GetCurrentDeckIndex());
}

TAudioDevice* TAudioManager::GetDeck(int index) const
{
    return GetDeckByIndex(index);
}

TAudioDevice* TAudioManager::GetDeckByIndex(int index) const
{
    // The pointer is borrowed: the deck stays owned by decks_.
    return ValidDeck(index) ? decks_[static_cast<std::size_t>(index)].get() : nullptr;
}

int TAudioManager::IndexOfDeck(const TAudioDevice* deck) const
{
    for (int i = 0; i < kDeckCount; ++i) {
        if (decks_[static_cast<std::size_t>(i)].get() == deck)
            return i;
    }
    return -1;
}

TSongInPlay* TAudioManager::GetSongInPlay(int index) const
{
    return ValidDeck(index) ? songs_[static_cast<std::size_t>(index)].get() : nullptr;
}

TSong* TAudioManager::GetDeckSong(int index) const
{
    std::lock_guard guard(SongLock());
    const TSongInPlay* sip = GetSongInPlay(index);
    return sip != nullptr ? sip->Song : nullptr;
}

TAlbum* TAudioManager::GetDeckAlbum(int deck) const
{
    return AlbumOf(GetDeckSong(deck));
}

bool TAudioManager::IsAlbumOnDeck(const TAlbum* album, int deck) const
{
    return album != nullptr && GetDeckAlbum(deck) == album;
}

TSongInPlay* TAudioManager::GetCurrentSongInPlay()
{
    std::lock_guard guard(SongLock());
    // A stopped deck counts as having no current song, even when its entry in songs_ still holds
    // one. The index is tested first because currentDeck_ may be -1.
    if (!ValidDeck(currentDeck_) || decks_[static_cast<std::size_t>(currentDeck_)]->IsStopped())
        return nullptr;
    return songs_[static_cast<std::size_t>(currentDeck_)].get();
}

TSong* TAudioManager::GetCurrentSong()
{
    // The song lock is re-entrant, so the nested call can take it again. Holding it here keeps
    // finding the entry and reading its Song one step for other holders of the lock.
    std::lock_guard guard(SongLock());
    const TSongInPlay* sip = GetCurrentSongInPlay();
    return sip != nullptr ? sip->Song : nullptr;
}

TSong* TAudioManager::GetPlayingSong()
{
    return GetCurrentSong();
}

TAlbum* TAudioManager::GetPlayingAlbum()
{
    return AlbumOf(GetPlayingSong());
}

QString TAudioManager::GetPlayingArtist()
{
    TSong* song = GetPlayingSong();
    return song != nullptr && SongModel() != nullptr && SongModel()->HasTag(song) ? SongModel()->Artist(song)
                                                                                  : QString();
}

TSong* TAudioManager::GetLatestSong()
{
    std::lock_guard guard(SongLock());
    TSong* current = GetCurrentSong();
    return current != nullptr ? current : LatestSong;
}

TAlbum* TAudioManager::GetLatestAlbum()
{
    return AlbumOf(GetLatestSong());
}

TSong* TAudioManager::GetPreviewSong()
{
    std::lock_guard guard(SongLock());
    // Deck 2 is the preview deck; its song is reported while that deck is current and not stopped.
    return currentDeck_ == 2 ? GetCurrentSong() : nullptr;
}

TAlbum* TAudioManager::GetPreviewAlbum()
{
    return AlbumOf(GetPreviewSong());
}

QString TAudioManager::GetPlayingFileName()
{
    TSong* song = GetCurrentSong();
    return song != nullptr && SongModel() != nullptr ? SongModel()->FileName(song) : QString();
}

int TAudioManager::FindDeckOfFile(const QString& fileName) const
{
    std::lock_guard guard(SongLock());
    // Decks are searched from 0 upwards, so when two hold the same file the lower index is
    // returned.
    for (int i = 0; i < kDeckCount; ++i) {
        const TSong* song = songs_[static_cast<std::size_t>(i)]->Song;
        if (song != nullptr && SongModel() != nullptr
            && SongModel()->FileName(song).compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TAudioManager::IsPlaying() const
{
    for (const auto& deck : decks_) {
        if (deck->GetState() == TAudioDevice::kPlaying)
            return true;
    }
    return false;
}

bool TAudioManager::IsPaused() const
{
    // One playing deck settles the answer as false; otherwise a single paused deck is enough.
    // Paused plus stopped gives true, paused plus playing gives false.
    bool paused = false;
    for (const auto& deck : decks_) {
        const int state = deck->GetState();
        if (state == TAudioDevice::kPlaying)
            return false;
        paused = paused || state == TAudioDevice::kPaused;
    }
    return paused;
}

bool TAudioManager::IsDeckIdle(int deck)
{
    std::lock_guard guard(SongLock());
    // While no deck is current the answer is true even for an explicitly given deck, as this test
    // comes before the index is resolved.
    if (currentDeck_ == -1)
        return true;
    const int i = ResolveDeck(deck);
    return !ValidDeck(i) || songs_[static_cast<std::size_t>(i)]->Song == nullptr
        || decks_[static_cast<std::size_t>(i)]->IsStopped();
}

bool TAudioManager::IsPreviewDeckCurrent() const
{
    std::lock_guard guard(SongLock());
    return currentDeck_ == 2;
}

int TAudioManager::GetLastDeck() const
{
    std::lock_guard guard(SongLock());
    return lastDeck_;
}

bool TAudioManager::UsesExternalPlayer() const
{
    return gPlaybackManager != nullptr && gPlaybackManager->Enabled && !gPlaybackManager->Program.isEmpty();
}

void TAudioManager::AddListener(TAudioListenerProc callback, void* object)
{
    // Callback and object are compared as a pair: the same pair added twice keeps one entry, but
    // one callback with two objects gets two.
    const std::pair<TAudioListenerProc, void*> pair {callback, object};
    if (std::find(listeners_.begin(), listeners_.end(), pair) == listeners_.end())
        listeners_.push_back(pair);
}

int TAudioManager::GetDeckVolume() const
{
    // This is the level the decks should have, not the user's volume. In wave-volume mode the
    // decks run at 100 and the wave-out level does the attenuation, so the two do not multiply.
    if (muted_.load() || UsesExternalPlayer())
        return 0;
    return useWaveVolume_.load() ? 100 : volume_.load();
}

bool TAudioManager::IsMuted() const
{
    return muted_.load() || UsesExternalPlayer();
}

void TAudioManager::ApplyVolumeToDecks(int volume)
{
    for (const auto& deck : decks_)
        deck->SetVolume(volume);
}

void TAudioManager::SetVolumeEx(int volume)
{
    // The volume is stored even while muted, so that SetMute(false) can bring it back. It must lie
    // in 0..100, because the scaled value has to fit 16 bits: 20 becomes 13107 and 100 becomes
    // 65535. In wave-volume mode the wave-out level is set while muted too, and the decks stay at
    // 0.
    volume_.store(volume);
    if (useWaveVolume_.load()) {
        ApplyVolumeToDecks(GetDeckVolume());
        SetWaveOutVolumeMono(static_cast<std::uint16_t>(static_cast<int>(volume * kWavePerPoint + 0.5)));
    } else if (!IsMuted()) {
        ApplyVolumeToDecks(volume);
    }
}

void TAudioManager::SetVolume(int volume)
{
    SetVolumeEx(volume);
}

void TAudioManager::VolumeUp(int step)
{
    // Capping here keeps the sum within the range SetVolumeEx needs: 95 with a step of 10 gives
    // 100.
    SetVolumeEx(std::min(100, volume_.load() + step));
}

void TAudioManager::VolumeDown(int step)
{
    SetVolumeEx(std::max(0, volume_.load() - step));
}

int TAudioManager::WaveVolume()
{
    const std::uint32_t left = GetWaveOutVolumePacked() >> 16;
    // Adding 0.5 before the cast rounds to the nearest point, which undoes the scaling in
    // SetVolumeEx: 6554 / 655.35 is just over 10 and gives 10.
    return static_cast<int>(left / kWavePerPoint + 0.5);
}

void TAudioManager::ReadWaveVolume(bool raiseLow)
{
    if (!useWaveVolume_.load())
        return;
    // The wave-out level replaces the stored volume. With raiseLow a level of 4 becomes 10 and is
    // written back to the wave-out device, so the engine does not start out nearly inaudible.
    volume_.store(WaveVolume());
    if (raiseLow && volume_.load() < 10)
        SetVolumeEx(10);
}

void TAudioManager::SetMute(bool on)
{
    // The flag must be stored first, since GetDeckVolume reads it. volume_ is left alone, so
    // unmuting restores the former level.
    muted_.store(on);
    ApplyVolumeToDecks(GetDeckVolume());
}

void TAudioManager::ToggleMute()
{
    SetMute(!muted_.load());
}

void TAudioManager::SetUseWaveVolume(bool on)
{
    if (on == useWaveVolume_.load())
        return;
    // The flag must change before ReadWaveVolume runs, which returns at once while it is off.
    // Switching on adopts the wave-out level as the volume; switching off hands the stored volume
    // to the decks.
    useWaveVolume_.store(on);
    if (on) {
        if (!IsMuted())
            ApplyVolumeToDecks(100);
        ReadWaveVolume(true);
    } else if (!IsMuted()) {
        ApplyVolumeToDecks(volume_.load());
    }
}

void TAudioManager::SetEqualizerBand(int index, float gainDb)
{
    for (const auto& deck : decks_)
        deck->SetEqualizerBand(index, gainDb);
}

void TAudioManager::SetEqualizerEnabled(bool on)
{
    for (const auto& deck : decks_)
        deck->SetEqualizerEnabled(on);
}

bool TAudioManager::GetEqualizerEnabled() const
{
    // Deck 0 answers for the whole engine, because SetEqualizerEnabled gives all decks the same
    // state.
    return !EngineClosing() && decks_[0]->GetEqualizerEnabled();
}

bool TAudioManager::IsEqualizerOnCurrentDeck() const
{
    // Reading currentDeck_ directly avoids making the default deck current, as GetCurrentDeck
    // would; with no current deck the answer is false.
    const TAudioDevice* deck = GetDeckByIndex(currentDeck_);
    return deck != nullptr && deck->GetEqualizerEnabled();
}

bool TAudioManager::GetAutoGainEnabled() const
{
    const TAudioDevice* deck = GetDeckByIndex(currentDeck_);
    return deck != nullptr && deck->GetAutoGain();
}

void TAudioManager::SetAutoGainEnabled(bool on)
{
    if (TAudioDevice* deck = GetCurrentDeck())
        deck->SetAutoGain(on);
}

void TAudioManager::ToggleAutoGain()
{
    SetAutoGainEnabled(!GetAutoGainEnabled());
}

void TAudioManager::SetSingleBuffer(bool on)
{
    for (const auto& deck : decks_)
        deck->SetSingleBuffer(on);
    if (UsesExternalPlayer())
        RemoveFadeSyncs();
}

bool TAudioManager::GetSingleBuffer() const
{
    // With no current deck, deck 0 answers, and currentDeck_ stays -1.
    const TAudioDevice* deck = GetDeckByIndex(currentDeck_ == -1 ? 0 : currentDeck_);
    return deck != nullptr && deck->GetSingleBuffer();
}

void TAudioManager::SetBufferLength(int ms)
{
    if (ms == bufferMs_)
        return;
    bufferMs_ = ms;
    // The library applies this length to streams created afterwards, so it has to be set before
    // the single-buffer decks rebuild their output streams.
    bass::BASS_SetConfig(bass::BASS_CONFIG_BUFFER, static_cast<bass::DWORD>(ms));
    for (const auto& deck : decks_) {
        if (deck->GetSingleBuffer())
            deck->RebuildOutputStream();
    }
}

void TAudioManager::SetFadeOverDurationAuto(int ms)
{
    if (ms == FadeOverDurationAuto.load())
        return;
    FadeOverDurationAuto.store(ms);
    for (int i = 0; i < 3; ++i)
        decks_[static_cast<std::size_t>(i)]->PlaceFadeSync(ms);
}

void TAudioManager::RemoveFadeSyncs()
{
    for (int i = 0; i < 3; ++i)
        decks_[static_cast<std::size_t>(i)]->RemoveFadeSync();
}
