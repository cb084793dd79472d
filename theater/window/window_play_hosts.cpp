// The window's answers to the playback commands, the play-state handler and the now-playing
// snapshot: the engine, and the song-list panel of the engine's current deck.

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/win/messages.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/window/command_protocol.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_hosts.h"

#include <QProcess>
#include <QWidget>

// The deck's index is also the index of its renderer: deck 0 plays through renderers_[0]. An index
// outside the list, such as -1, or an empty slot gives null. HasCurrentRenderer reports exactly
// this, and it must be true before RendererModes, SongAfterPlaying, PlayNextSong(bool),
// AddPlayedSong or ShowPosition is called, because they use the result without a test.
TCompilationRenderer* TWindowHosts::current() const
{
    const int deck = w_.audio_->GetCurrentDeckIndex();
    return deck >= 0 && deck < int(w_.renderers_.size()) ? w_.renderers_[std::size_t(deck)].get() : nullptr;
}

// ---- playback commands ---------------------------------------------------------------------

int TWindowHosts::CurrentDeck() const
{
    return w_.audio_->GetCurrentDeckIndex();
}

bool TWindowHosts::DeckIdle(int deck) const
{
    return w_.audio_->IsDeckIdle(deck);
}

bool TWindowHosts::Paused() const
{
    return w_.audio_->IsPaused();
}

TSong* TWindowHosts::LatestSong() const
{
    return w_.audio_->GetLatestSong();
}

TSong* TWindowHosts::PreviewSong() const
{
    return w_.audio_->GetPreviewSong();
}

void TWindowHosts::ResumeWithFadeIn(int fadeMs)
{
    w_.audio_->ResumeWithFadeIn(fadeMs);
}

void TWindowHosts::FadeOutAndPause(int fadeMs)
{
    w_.audio_->FadeOutCurrent(fadeMs);
}

void TWindowHosts::EndPreview()
{
    w_.audio_->RestorePlayback();
}

void TWindowHosts::StopDeck(int deck, int fadeMs)
{
    w_.audio_->StopDeck(deck, true, fadeMs, false);
}

// The song preview's renderer comes with the song preview; the window plays no preview yet.
void TWindowHosts::SetPreviewedSong(TSong*)
{}

void TWindowHosts::RestartPreviewedSong()
{}

bool TWindowHosts::PlaySongIn(TRendererId renderer, TSong* song)
{
    TCompilationRenderer* r = w_.Renderer(renderer);
    // A renderer the window does not have gives false, just like a song that could not be started,
    // so the caller cannot tell the two apart.
    return r != nullptr && r->PlaySong(song, -1, true, true, false, false);
}

bool TWindowHosts::StartList(TRendererId renderer)
{
    TCompilationRenderer* r = w_.Renderer(renderer);
    return r != nullptr && r->StartPlayback(false, false, true, true);
}

void TWindowHosts::PrepareFirstSong(TRendererId renderer)
{
    // The same call as in StartList except for the second argument, which is true here. The result
    // is dropped, so a caller does not learn whether there was a song to prepare.
    if (TCompilationRenderer* r = w_.Renderer(renderer))
        r->StartPlayback(false, true, true, true);
}

bool TWindowHosts::PlayNextSong(TRendererId renderer)
{
    TCompilationRenderer* r = w_.Renderer(renderer);
    // Works on the renderer that is named, whichever deck is current; the overload taking a bool
    // works on the current deck's renderer.
    return r != nullptr && r->PlayNextSong(false);
}

bool TWindowHosts::PlayPreviousSong(TRendererId renderer)
{
    TCompilationRenderer* r = w_.Renderer(renderer);
    return r != nullptr && r->PlayPreviousSong(true);
}

bool TWindowHosts::PostToTheater(int code)
{
    const win::HWND theater = FindTheaterWindow();
    // True means only that the message was put in the other window's queue, not that the command
    // was carried out. Without a theater window the answer is false.
    return theater != 0 && win::PostMessage(theater, gWmMessage, win::WPARAM(code), 0);
}

void TWindowHosts::StartTheaterPlaying()
{
    // The new process is detached, so it lives on when this one ends. /Play is the switch
    // LaterStart looks for among the arguments to begin playing.
    QProcess::startDetached(gMainExePath, {QStringLiteral("/Theater"), QStringLiteral("/Play")});
}

// ---- play state ----------------------------------------------------------------------------

void TWindowHosts::SetLastPlayStateCode(int code)
{
    if (w_.nowPlaying_)
        w_.nowPlaying_->SetLastPlayStateCode(code);
}

bool TWindowHosts::RedrawNeeded() const
{
    return w_.RedrawNeeded;
}

void TWindowHosts::RepaintNow()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::RepaintPosition()
{
    // A position update may arrive while the window is being painted. Drawing the bar then would
    // write into the same offscreen picture, so the update is dropped. The same goes for a
    // gAppState above 1, disabled painting and missing controls.
    if (gAppState > 1 || !w_.PaintEnabled || w_.painting_ || !w_.playerControls_)
        return;
    const vcl::TRect bar = w_.layout_.PlayBarRect;
    // Only the play bar is drawn and copied to the screen, which spares a full redraw for each
    // change of position.
    w_.playerControls_->Paint(w_.Offscreen, bar, vcl::clNone, vcl::clNone, vcl::clNone, true, 0, false);
    w_.CopyToScreen(bar);
}

void TWindowHosts::RequestRepaint(int)
{
    // The flag is raised before the redraw, so that it is already set while RedrawScreen runs. The
    // kind of repaint asked for is ignored.
    w_.RedrawNeeded = true;
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

void TWindowHosts::NotifyPlayState(int kind)
{
    w_.protocol_->NotifyPlayState(kind);
}

void TWindowHosts::RestartChartTimer()
{
    w_.timers_->RestartChartUpdate();
}

bool TWindowHosts::FadeOverOnAutoChange() const
{
    // A single buffer rules the fade out even when the option is on. This reads the settings,
    // whereas SingleBuffer asks the engine, so the two need not agree at every moment.
    return w_.settings_.Audio.UseTrackFadeOverAuto && !w_.settings_.Audio.SingleBuffer;
}

bool TWindowHosts::SingleBuffer() const
{
    return w_.audio_->GetSingleBuffer();
}

bool TWindowHosts::QueueNextSong(int deck, TSong* song)
{
    return w_.audio_->QueueNextSong(deck, song);
}

bool TWindowHosts::HasCurrentRenderer() const
{
    return current() != nullptr;
}

TRendererModes TWindowHosts::RendererModes() const
{
    const TCompilationRenderer* r = current();
    TRendererModes modes;
    modes.Repeat = r->RepeatAll;
    // The names cross over here: the snapshot's Shuffle is the renderer's RandomPlay, while the
    // renderer's Shuffle becomes RandomAlbumPlay. Matching them by name would swap the two modes.
    modes.Shuffle = r->RandomPlay;
    modes.RandomAlbumPlay = r->Shuffle;
    return modes;
}

int TWindowHosts::RendererDeck() const
{
    return w_.audio_->GetCurrentDeckIndex();
}

TSong* TWindowHosts::RendererPlayingSong() const
{
    return w_.audio_->GetCurrentSong();
}

TSong* TWindowHosts::SongAfterPlaying(bool orFirst)
{
    return current()->GetSongAfterPlaying(orFirst);
}

bool TWindowHosts::PlayNextSong(bool atEnd)
{
    return current()->PlayNextSong(atEnd);
}

void TWindowHosts::AddPlayedSong(TSongInPlay* song)
{
    current()->AddPlayedSong(song);
}

void TWindowHosts::ShowPosition(TSongInPlay* song)
{
    // The position is recorded first and in every case, even when RepaintPosition then decides not
    // to paint. The song must not be null.
    current()->RecordPlayPosition(song, song->Position);
    RepaintPosition();
}

// ---- now playing ---------------------------------------------------------------------------

bool TWindowHosts::CanRefresh() const
{
    // Covers what NowPlayingState relies on: that method uses the audio manager without testing
    // it.
    return gAppState == 1 && w_.firstShowDone_ && w_.audio_ != nullptr && !w_.miniPlayer_;
}

TNowPlayingState TWindowHosts::NowPlayingState() const
{
    TAudioManager& audio = *w_.audio_;
    TNowPlayingState state;
    state.Playing = audio.IsPlaying();
    state.Silent = audio.IsMuted();
    state.Equalizer = audio.IsEqualizerOnCurrentDeck();
    state.AutoGain = audio.GetAutoGainEnabled();
    state.Volume = audio.GetVolume();
    state.StartingUp = w_.RedrawSuppressed;
    // Without a latest song, state.Latest stays as it was constructed.
    if (TSong* song = audio.GetLatestSong()) {
        TNowPlayingSong latest;
        // The song's address serves as its id, so two songs with the same title and artist still
        // count as different.
        latest.Id = song;
        latest.Title = song->Title();
        latest.Artist = song->Artist();
        latest.Album = song->AlbumTitle();
        // A song can be without an album; both keys then keep their initial values.
        if (song->Album) {
            latest.AlbumKey = song->Album->GetKey();
            // At most the first 30 characters are kept: a key of 45 is cut to 30, a shorter one
            // stays whole.
            latest.ArtistKey = song->Album->GetArtistKey().left(30);
        }
        latest.TrackNumber = song->TrackNumber();
        latest.Rating = song->Rating;
        state.Latest = latest;
    }
    // The latest song and the song in play are separate questions: there can be a latest song with
    // nothing in play, and then length and position are not filled in.
    if (const TSongInPlay* inPlay = audio.GetCurrentSongInPlay(); inPlay && inPlay->Song) {
        state.SongInPlay = true;
        state.LengthSeconds = inPlay->Length;
        state.PositionSeconds = inPlay->Position;
    }
    const TColorPair info = w_.settings_.Colors[clrArtistAlbumInfo];
    state.InfoColors = info;
    const QWidget* window = w_.Widget();
    state.InFront = window->isVisible() && window->isActiveWindow();
    // The order of the tests decides. A hidden window can still carry the minimized or maximized
    // state, so hidden is tested first. A maximized window that is then minimized can carry both
    // states and is reported as minimized.
    state.WindowState = !window->isVisible() ? kWindowHidden
        : window->isMinimized()              ? kWindowMinimized
        : window->isMaximized()              ? kWindowMaximized
                                             : kWindowNormal;
    return state;
}
