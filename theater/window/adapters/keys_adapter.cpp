// TKeysAdapter: the shortcuts' and hotkeys' functions and the media keys answered from the
// command protocol, the engine, the current deck's playlist renderer and the main picture.

#include "theater/window/adapters/keys_adapter.h"

#include "audio/audio_manager.h"
#include "audio/song_in_play.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/window.h"
#include "theater/window/exports/cd_art_link.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/keys/keys.h"
#include "theater/window/picture/painter.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/playback/commands.h"

// The protocol, the playback commands and the engine are used without a test, so they must be
// present before a shortcut runs. The painter and the keys part may be missing: their methods then
// answer false or do nothing.
TKeysAdapter::TKeysAdapter(TTheaterWindow& window, TTheaterViewServices& views, TTheaterCommandHost& commands,
                           TPlaybackHost& playbackHost, TTheaterMouseHost& mouseHost, TCDArtHost& cdArtHost,
                           TWindowPart<TCommandProtocol> protocol, TWindowPart<TPlaybackCommands> playback,
                           TWindowPart<TAudioManager> audio, TWindowPart<TMainPicturePainter> mainPainter,
                           TWindowPart<TWindowKeys> keys)
    : window_(window), views_(views), commands_(commands), playbackHost_(playbackHost), mouseHost_(mouseHost),
      cdArtHost_(cdArtHost), protocol_(protocol), playback_(playback), audio_(audio),
      mainPainter_(mainPainter), keys_(keys)
{}

TCompilationRenderer* TKeysAdapter::currentRenderer() const
{
    // Looked up at each call and not kept, so a shortcut acts on the renderer that is current at
    // that moment. The result can be null, and each caller here tests it.
    return window_.Renderer(playback_->CurrentRenderer());
}

bool TKeysAdapter::KeyEditorTakes(int hotKey)
{
    return window_.KeyPageTakes(hotKey);
}

void TKeysAdapter::HandleCommand(std::uint32_t code, std::int32_t argument)
{
    protocol_->HandleCommand(code, argument);
}

void TKeysAdapter::PlayNext(const QString& caller)
{
    commands_.PlayNext(caller);
}

void TKeysAdapter::PlayPrevious()
{
    commands_.PlayPrevious();
}

void TKeysAdapter::PlayPause()
{
    commands_.PlayPause();
}

void TKeysAdapter::PauseTheater()
{
    playback_->Pause();
}

void TKeysAdapter::PlayPlaylistSong(int n)
{
    // With no current renderer the key does nothing; otherwise n is passed on as it came.
    if (TCompilationRenderer* r = currentRenderer())
        r->PlayTrackNumber(n);
}

int TKeysAdapter::CurrentDeck() const
{
    return playbackHost_.CurrentDeck();
}

void TKeysAdapter::StartDeck(int deck)
{
    // The deck becomes current before it starts, so anything that asks for the current deck during
    // the start gets this one.
    audio_->SetCurrentDeckIndex(deck);
    audio_->StartDeck(deck, false);
}

bool TKeysAdapter::Shuffle() const
{
    const TCompilationRenderer* r = currentRenderer();
    // No renderer reads the same as shuffle off.
    return r != nullptr && r->Shuffle;
}

void TKeysAdapter::SetShuffle(bool on)
{
    // Goes through the renderer's setter and not straight to the Shuffle field, so that whatever
    // else the setter does isn't skipped.
    if (TCompilationRenderer* r = currentRenderer())
        r->SetShuffle(on);
}

bool TKeysAdapter::Repeat() const
{
    const TCompilationRenderer* r = currentRenderer();
    return r != nullptr && r->RepeatAll;
}

void TKeysAdapter::SetRepeat(bool on)
{
    // A plain field, unlike shuffle: only the flag changes here, and no repaint is asked for.
    if (TCompilationRenderer* r = currentRenderer())
        r->RepeatAll = on;
}

bool TKeysAdapter::RatePlayingSong(int rating)
{
    return commands_.RatePlayingSong(rating);
}

void TKeysAdapter::ToggleMute()
{
    commands_.ToggleMute();
}

int TKeysAdapter::Volume() const
{
    // Read straight from the engine, while SetVolume goes through the command host. A change to
    // how volume is handled has to consider both paths.
    return audio_->GetVolume();
}

void TKeysAdapter::SetVolume(int volume)
{
    commands_.SetVolume(volume);
}

bool TKeysAdapter::ShowsArtistPicture() const
{
    // Without a painter no picture is shown, so the answer is false.
    return mainPainter_ && mainPainter_->Mode() == 2;
}

void TKeysAdapter::ShowAlbumPicture()
{
    commands_.ShowAlbumPicture();
}

void TKeysAdapter::ShowArtistPicture()
{
    commands_.ShowArtistPicture();
}

// The shortcut's caller repaints with the overlay's flags.
bool TKeysAdapter::ToggleLyricsOverlay()
{
    return mainPainter_ && mainPainter_->ToggleLyrics();
}

bool TKeysAdapter::ToggleArtistInfoOverlay()
{
    // False covers both a missing painter and a toggle that answered false; the caller can't tell
    // them apart.
    return mainPainter_ && mainPainter_->ToggleArtistInfo();
}

void TKeysAdapter::ToggleRealFullscreen()
{
    mouseHost_.ToggleRealFullscreen();
}

bool TKeysAdapter::TheaterStarted() const
{
    return window_.FirstShowDone();
}

void TKeysAdapter::LaunchMiniPlayer()
{
    ShowMiniPlayer(0);
}

void TKeysAdapter::ShowTrackNotification()
{
    PostToTray(gWmMessage, 50, 8);
}

void TKeysAdapter::BringApplicationToFront()
{
    commands_.BringApplicationToFront();
}

void TKeysAdapter::HideInTray()
{
    commands_.HideInTray();
}

void TKeysAdapter::SetRedrawNeeded()
{
    // Only marks the window, where RedrawScreenWith asks the views for a repaint of a given kind.
    window_.MarkRedrawNeeded();
}

void TKeysAdapter::RedrawScreenWith(int kind)
{
    views_.RedrawScreen(kind, nullptr);
}

void TKeysAdapter::ExecuteWindowCommand(int command)
{
    // Without the keys part there is no dispatcher, and the command is dropped.
    if (keys_)
        keys_->Dispatcher().ExecuteWindowCommand(command);
}

void TKeysAdapter::StopCurrentDeck()
{
    cdArtHost_.StopCurrentDeck();
}

void TKeysAdapter::Play()
{
    commands_.Play();
}

int TKeysAdapter::SongLengthSeconds() const
{
    const TSongInPlay* song = audio_->GetCurrentSongInPlay();
    // Two tests, because an entry in play can exist without a song; its Length is then ignored and
    // 0 returned.
    return song && song->Song ? song->Length : 0;
}

int TKeysAdapter::SongPositionSeconds() const
{
    const TSongInPlay* song = audio_->GetCurrentSongInPlay();
    // 0 means either the start of a song or no song at all. SongLengthSeconds tells them apart,
    // being 0 when there is none.
    return song && song->Song ? song->Position : 0;
}

// As the play bar seeks; the snapshot follows at once, so the desktop hears of the new position.
void TKeysAdapter::SeekSong(int seconds)
{
    const int length = SongLengthSeconds();
    // Covers no song as well as a song of unknown length, and keeps the division below from having
    // a zero divisor.
    if (length <= 0)
        return;
    // The engine takes a fraction of the song, not seconds: 90 of 240 gives 0.375. Without the
    // casts integer division would give 0 for every position before the end. The fraction lies in
    // 0 to 1 only if seconds lies in 0 to length.
    audio_->SeekToFraction(audio_->GetCurrentDeckIndex(), double(seconds) / double(length));
    // Both calls follow the seek, so that what they refresh is read after the position has
    // changed.
    window_.MarkRedrawNeeded();
    window_.UpdateNowPlaying();
}
