// The play adapter's answers to the playback commands and the play-state handler: the engine,
// and the song-list panel of the engine's current deck.

#include "theater/window/adapters/play_adapter.h"

#include "audio/audio_manager.h"
#include "audio/engine_state.h"
#include "audio/song_in_play.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "platform/win/messages.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/picture/painter.h"
#include "theater/window/picture/timing.h"
#include "theater/window/playback/command_protocol.h"
#include "theater/window/upkeep/background_timers.h"

#include <QProcess>

TPlayAdapter::TPlayAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                           const TTheaterSettings& settings, const TRenderers& renderers,
                           TWindowPart<TAudioManager> audio, TWindowPart<TPlayerControls> playerControls,
                           TWindowPart<TNowPlaying> nowPlaying, TWindowPart<TCommandProtocol> protocol,
                           TWindowPart<TBackgroundTimers> timers,
                           TWindowPart<TMainPicturePainter> mainPainter,
                           TWindowPart<TScrobSubNotifier> scrobSub, TWindowPart<TScrobbler> scrobbler,
                           TWindowPart<TCDArtLink> cdArt, TWindowPart<TPauseFadeOut> pauseFade,
                           TWindowPart<TLyricsSearch> lyricsSearch)
    : window_(window), common_(common), views_(views), settings_(settings), renderers_(renderers),
      audio_(audio), playerControls_(playerControls), nowPlaying_(nowPlaying), protocol_(protocol),
      timers_(timers), mainPainter_(mainPainter), scrobSub_(scrobSub), scrobbler_(scrobbler), cdArt_(cdArt),
      pauseFade_(pauseFade), lyricsSearch_(lyricsSearch)
{}

TCompilationRenderer* TPlayAdapter::current() const
{
    const int deck = audio_->GetCurrentDeckIndex();
    return deck >= 0 && deck < int(renderers_.size()) ? renderers_[std::size_t(deck)].get() : nullptr;
}

bool TPlayAdapter::Closing() const
{
    return common_.Closing();
}

void TPlayAdapter::SetRedrawNeeded()
{
    window_.MarkRedrawNeeded();
}

void TPlayAdapter::UpdateNowPlaying()
{
    window_.UpdateNowPlaying();
}

void TPlayAdapter::StopPlayback(int deck)
{
    views_.StopPlayback(deck);
}

// ---- playback commands ---------------------------------------------------------------------

int TPlayAdapter::CurrentDeck() const
{
    return audio_->GetCurrentDeckIndex();
}

bool TPlayAdapter::DeckIdle(int deck) const
{
    return audio_->IsDeckIdle(deck);
}

// A pause fading out counts as paused: pressed again, play/pause resumes.
bool TPlayAdapter::Paused() const
{
    return audio_->IsPaused() || (pauseFade_ && pauseFade_->Running());
}

bool TPlayAdapter::DeckOpenFailed(int deck) const
{
    std::lock_guard guard(SongLock());
    const TSongInPlay* song = audio_->GetSongInPlay(deck);
    return song && song->Song && !song->Valid;
}

TSong* TPlayAdapter::LatestSong() const
{
    return audio_->GetLatestSong();
}

TSong* TPlayAdapter::PreviewSong() const
{
    return audio_->GetPreviewSong();
}

void TPlayAdapter::ResumeWithFadeIn(int fadeMs)
{
    if (pauseFade_)
        pauseFade_->Cancel();
    audio_->ResumeWithFadeIn(fadeMs);
}

void TPlayAdapter::FadeOutAndPause(int fadeMs)
{
    const int volume = audio_->GetVolume();
    audio_->FadeOutCurrent(fadeMs);
    if (pauseFade_)
        pauseFade_->Start(fadeMs, volume);
}

void TPlayAdapter::PauseCurrentDeck()
{
    if (!common_.Closing())
        audio_->PauseDeck(audio_->GetCurrentDeckIndex(), false);
}

void TPlayAdapter::EndPreview()
{
    audio_->RestorePlayback();
}

void TPlayAdapter::StopDeck(int deck, int fadeMs)
{
    audio_->StopDeck(deck, true, fadeMs, false);
}

// The theater plays nothing on the engine's preview deck: a song previewed from the browser
// opens its album in the artist playlist, on the albums' deck (PreviewAlbum). So the preview
// deck is never current here, and the "Song Preview" renderer has no previewed song to be told of.
void TPlayAdapter::SetPreviewedSong(TSong*)
{}

// As above: with the preview deck never current there is no previewed song to start again.
void TPlayAdapter::RestartPreviewedSong()
{}

bool TPlayAdapter::PlaySongIn(TRendererId renderer, TSong* song)
{
    TCompilationRenderer* r = window_.Renderer(renderer);
    return r != nullptr && r->PlaySong(song, -1, true, true, false, false);
}

bool TPlayAdapter::StartList(TRendererId renderer)
{
    TCompilationRenderer* r = window_.Renderer(renderer);
    return r != nullptr && r->StartPlayback(false, false, true, true);
}

void TPlayAdapter::PrepareFirstSong(TRendererId renderer)
{
    if (TCompilationRenderer* r = window_.Renderer(renderer))
        r->StartPlayback(false, true, true, true);
}

bool TPlayAdapter::PlayNextSong(TRendererId renderer)
{
    TCompilationRenderer* r = window_.Renderer(renderer);
    return r != nullptr && r->PlayNextSong(false);
}

bool TPlayAdapter::PlayPreviousSong(TRendererId renderer)
{
    TCompilationRenderer* r = window_.Renderer(renderer);
    return r != nullptr && r->PlayPreviousSong(true);
}

bool TPlayAdapter::PostToTheater(int code)
{
    const win::HWND theater = FindTheaterWindow();
    return theater != 0 && win::PostMessage(theater, gWmMessage, win::WPARAM(code), 0);
}

void TPlayAdapter::StartTheaterPlaying()
{
    QProcess::startDetached(gMainExePath, {QStringLiteral("/Theater"), QStringLiteral("/Play")});
}

// ---- play state ----------------------------------------------------------------------------

void TPlayAdapter::SetLastPlayStateCode(int code)
{
    if (nowPlaying_)
        nowPlaying_->SetLastPlayStateCode(code);
}

bool TPlayAdapter::RedrawNeeded() const
{
    return window_.IsRedrawNeeded();
}

void TPlayAdapter::RepaintNow(TPlayRepaint area)
{
    // The song lists and the play bar show the new state at once; the browser below them did not
    // change with it.
    if (area == TPlayRepaint::SongLists)
        window_.RepaintOneShot(gRedrawSongListsOnly, true, true);
    else if (area == TPlayRepaint::UpToPlayBar)
        window_.RepaintOneShot(gRedrawUpToPlayBar, true, true);
    else
        views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TPlayAdapter::RepaintPosition()
{
    if (common_.Closing() || !window_.CanPaintNow() || !playerControls_)
        return;
    window_.RepaintQuick();
}

void TPlayAdapter::RequestRepaint(int level)
{
    if (level == 2) {
        window_.RepaintOneShot(gRedrawSongListsOnly, true, false);
        return;
    }
    window_.MarkRedrawNeeded();
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// A new song of the album already shown: the picture may be the same, but the next repaint
// still fades it in and lays the overlay out for the new song's lyrics.
void TPlayAdapter::MarkNewSongPicture()
{
    if (mainPainter_)
        mainPainter_->MarkRepaint(MainPicFlags::kNewPicture);
}

// The overlay and the caption texts are composed again over the picture shown.
void TPlayAdapter::MarkMainPictureRepaint()
{
    if (mainPainter_)
        mainPainter_->MarkRepaint(MainPicFlags::kCaption);
}

void TPlayAdapter::NotifyPlayState(int kind)
{
    protocol_->NotifyPlayState(kind);
}

void TPlayAdapter::RestartChartTimer()
{
    timers_->RestartChartUpdate();
}

void TPlayAdapter::SetUserChangeMark(bool set)
{
    if (audio_)
        audio_->UserChange = set;
}

bool TPlayAdapter::FadeOverOnAutoChange() const
{
    return settings_.Audio.UseTrackFadeOverAuto && !settings_.Audio.SingleBuffer;
}

bool TPlayAdapter::SingleBuffer() const
{
    return audio_->GetSingleBuffer();
}

bool TPlayAdapter::QueueNextSong(int deck, TSong* song)
{
    return audio_->QueueNextSong(deck, song);
}

bool TPlayAdapter::HasCurrentRenderer() const
{
    return current() != nullptr;
}

TRendererModes TPlayAdapter::RendererModes() const
{
    const TCompilationRenderer* r = current();
    TRendererModes modes;
    modes.Repeat = r->RepeatAll;
    modes.Shuffle = r->RandomPlay;
    modes.RandomAlbumPlay = r->Shuffle;
    return modes;
}

int TPlayAdapter::RendererDeck() const
{
    return audio_->GetCurrentDeckIndex();
}

TSong* TPlayAdapter::RendererPlayingSong() const
{
    return audio_->GetCurrentSong();
}

TSong* TPlayAdapter::SongAfterPlaying(bool orFirst)
{
    return current()->GetSongAfterPlaying(orFirst);
}

bool TPlayAdapter::PlayNextSong(bool atEnd)
{
    return current()->PlayNextSong(atEnd);
}

void TPlayAdapter::AddPlayedSong(TSongInPlay* song)
{
    current()->AddPlayedSong(song);
}

void TPlayAdapter::ShowPosition(TSongInPlay* song)
{
    current()->RecordPlayPosition(song, song->Position);
    RepaintPosition();
}
