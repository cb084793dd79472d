// TWindowHosts as the host of the key dispatcher and the media keys: the shortcuts' and hotkeys'
// functions answered from the window, its engine, its renderers and its main picture (the
// playback, volume, picture and tray calls it shares with the command protocol's host are in
// window_hosts_shared.cpp).

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/command_protocol.h"
#include "theater/window/frm_images.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_keys.h"

namespace {

TCompilationRenderer* currentRenderer(TFrmImages& window, TPlaybackCommands& playback)
{
    return window.Renderer(playback.CurrentRenderer());
}

}  // namespace

bool TWindowHosts::KeyEditorTakes(int hotKey)
{
    return w_.KeyPageTakes(hotKey);
}

void TWindowHosts::HandleCommand(std::uint32_t code, std::int32_t argument)
{
    w_.Protocol().HandleCommand(code, argument);
}

void TWindowHosts::PauseTheater()
{
    w_.playback_->Pause();
}

void TWindowHosts::PlayPlaylistSong(int n)
{
    if (TCompilationRenderer* r = currentRenderer(w_, *w_.playback_))
        r->PlayTrackNumber(n);
}

void TWindowHosts::StartDeck(int deck)
{
    w_.audio_->SetCurrentDeckIndex(deck);
    w_.audio_->StartDeck(deck, false);
}

bool TWindowHosts::Shuffle() const
{
    const TCompilationRenderer* r = currentRenderer(w_, *w_.playback_);
    return r != nullptr && r->Shuffle;
}

void TWindowHosts::SetShuffle(bool on)
{
    if (TCompilationRenderer* r = currentRenderer(w_, *w_.playback_))
        r->SetShuffle(on);
}

bool TWindowHosts::Repeat() const
{
    const TCompilationRenderer* r = currentRenderer(w_, *w_.playback_);
    return r != nullptr && r->RepeatAll;
}

void TWindowHosts::SetRepeat(bool on)
{
    if (TCompilationRenderer* r = currentRenderer(w_, *w_.playback_))
        r->RepeatAll = on;
}

int TWindowHosts::Volume() const
{
    return w_.audio_->GetVolume();
}

bool TWindowHosts::ShowsArtistPicture() const
{
    return w_.mainPainter_ && w_.mainPainter_->Mode() == 2;
}

// The shortcut's caller repaints with the overlay's flags.
bool TWindowHosts::ToggleLyricsOverlay()
{
    return w_.mainPainter_ && w_.mainPainter_->ToggleLyrics();
}

bool TWindowHosts::ToggleArtistInfoOverlay()
{
    return w_.mainPainter_ && w_.mainPainter_->ToggleArtistInfo();
}

bool TWindowHosts::TheaterStarted() const
{
    return w_.firstShowDone_;
}

void TWindowHosts::LaunchMiniPlayer()
{
    ShowMiniPlayer(0);
}

void TWindowHosts::ShowTrackNotification()
{
    PostToTray(gWmMessage, 50, 8);
}

void TWindowHosts::RedrawScreenWith(int kind)
{
    w_.RedrawScreen(kind);
}

void TWindowHosts::ExecuteWindowCommand(int command)
{
    if (w_.keys_)
        w_.keys_->Dispatcher().ExecuteWindowCommand(command);
}
