// The command adapter's answers about the form, the snapshot's clients, the playback commands,
// the engine and the mini player.

#include "theater/window/adapters/command_adapter.h"

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/song.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/commands.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/menus/item_rating.h"
#include "theater/window/menus/playlist_commands.h"
#include "theater/window/playback/mini_player_snapshot.h"
#include "theater/window/playback/now_playing.h"

#include <QApplication>
#include <QWidget>

#include <unistd.h>

// Only stores what it is given. Some parts are tested before use (now playing, snapshot, playlist
// commands). The engine and the player controls are not, so they must exist before a command that
// needs them arrives.
TCommandAdapter::TCommandAdapter(
    TTheaterWindow& window, TTheaterViewServices& views, TTheaterSettings& settings,
    TPlayStateHost& playState, TWindowPart<TAudioManager> audio, TWindowPart<TPlayerControls> playerControls,
    TWindowPart<TNowPlaying> nowPlaying, TWindowPart<TMiniPlayerSnapshot> miniSnapshot,
    TWindowPart<TMainPicture> mainPicture, TWindowPart<TMainPicturePainter> mainPainter,
    TWindowPart<TPlaylistCommands> playlistCommands)
    : window_(window), views_(views), settings_(settings), playState_(playState), audio_(audio),
      playerControls_(playerControls), nowPlaying_(nowPlaying), miniSnapshot_(miniSnapshot),
      mainPicture_(mainPicture), mainPainter_(mainPainter), playlistCommands_(playlistCommands)
{}

// ---- the window ----------------------------------------------------------------------------

win::HWND TCommandAdapter::WindowHandle() const
{
    return window_.Form().Handle();
}

// Serves both kinds of window. The theater first calls the mini player forward and then raises
// itself; a mini player skips that message and the news to the clients, and only raises and
// repaints itself.
void TCommandAdapter::ShowAndActivate()
{
    const bool theater = !window_.MiniPlayer();
    // A mini player that runs comes forward with the theater instead of staying behind it.
    if (theater)
        PostToMiniPlayer(theater_commands::cmdShowMiniPlayer);
    vcl::TForm& form = window_.Form();
    form.BringToFront();
    // Asks the desktop to point out the window, which helps where the window manager refuses to
    // raise it. Qt does nothing here if the window is already active.
    QApplication::alert(form.Widget());
    form.Widget()->setFocus();
    // A hidden window only notes what it owes: it paints it now that it is seen.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    // The clients were last told the window was hidden or minimised.
    if (theater)
        UpdateNowPlaying();
}

// The regular way out, through the window's own quit routine, in contrast to the method below.
void TCommandAdapter::CloseForm()
{
    window_.QuitZorvane();
}

// _exit skips destructors, exit handlers and the flushing of stdio buffers, and reports exit code
// 0.
void TCommandAdapter::TerminateProcessNow()
{
    ::_exit(0);  // at once: nothing is saved
}

void TCommandAdapter::MinimizeApplication()
{
    window_.Form().Widget()->showMinimized();
}

void TCommandAdapter::MaximizeApplication()
{
    window_.Form().Widget()->showMaximized();
}

// Goes through the menu item's handler, so the command and the menu entry behave alike.
void TCommandAdapter::HideInTray()
{
    window_.mnHideInTrayClick();
}

// Both tests are needed because Qt still calls a minimised window visible.
bool TCommandAdapter::FormVisible() const
{
    // Hiding without a tray minimises: a minimised theater is not shown, and a restore must
    // bring it back rather than hide it again.
    return window_.Form().Widget()->isVisible() && !window_.Form().Widget()->isMinimized();
}

// The question is put to the form's own window, not to the application as a whole.
bool TCommandAdapter::ApplicationActive() const
{
    return window_.Form().Widget()->isActiveWindow();
}

void TCommandAdapter::BringApplicationToFront()
{
    window_.Form().BringToFront();
}

void TCommandAdapter::SetRedrawNeeded()
{
    window_.MarkRedrawNeeded();
}

void TCommandAdapter::UpdateNowPlaying()
{
    window_.UpdateNowPlaying();
}

// False also when the now-playing part is absent, so a caller must not take the client as
// registered without looking at the result.
bool TCommandAdapter::AddClient(win::HWND client)
{
    return nowPlaying_ && nowPlaying_->AddClient(client);
}

void TCommandAdapter::RemoveClient(win::HWND client)
{
    if (nowPlaying_)
        nowPlaying_->RemoveClient(client);
}

void TCommandAdapter::PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    win::PostMessage(win::HWND_BROADCAST, message, wParam, lParam);
}

// The window is looked up for each message, so a mini player started or closed in the meantime is
// handled. If none runs, the code is dropped. Posting does not wait: the caller cannot tell when
// the message is carried out.
void TCommandAdapter::PostToMiniPlayer(int code)
{
    const win::HWND mini = FindAppWindow(kMiniPlayerClass);
    if (mini != 0)
        win::PostMessage(mini, gWmMessage, win::WPARAM(code), 0);
}

// ---- playback commands of the window -------------------------------------------------------

void TCommandAdapter::Play()
{
    views_.Play();
}

void TCommandAdapter::PlayPause()
{
    views_.PlayPause();
}

void TCommandAdapter::StopPlayback(int deck)
{
    views_.StopPlayback(deck);
}

void TCommandAdapter::PlayNext(const QString& caller)
{
    views_.PlayNext(caller);
}

void TCommandAdapter::PlayPrevious()
{
    views_.PlayPrevious();
}

// From here on the engine is used without a test, so these commands need it to be present.
void TCommandAdapter::ToggleMute()
{
    audio_->ToggleMute();
}

void TCommandAdapter::StartScan(bool forward)
{
    audio_->StartScan(forward);
}

void TCommandAdapter::EndScan()
{
    audio_->StopScan();
}

// The direction becomes a signed count of sixths: forward is 1, backward is -1.
void TCommandAdapter::SeekSixth(bool forward)
{
    playerControls_->SeekSixths(forward ? 1 : -1);
}

// Turns the percentage into a fraction of the current deck's song: 25 gives 0.25. The divisor is
// 100.0 because a whole-number division would turn 25 into 0. The range is not checked here.
void TCommandAdapter::SeekPercent(int percent)
{
    audio_->SeekToFraction(audio_->GetCurrentDeckIndex(), percent / 100.0);
}

void TCommandAdapter::SetVolume(int volume)
{
    audio_->SetVolume(volume);
}

bool TCommandAdapter::EqualizerOn() const
{
    return audio_->GetEqualizerEnabled();
}

// The engine changes the sound and the settings record keeps the choice. Both are set together so
// that they do not drift apart.
void TCommandAdapter::SetEqualizer(bool on)
{
    audio_->SetEqualizerEnabled(on);
    settings_.FX.UseEqualizer = on;
}

bool TCommandAdapter::AutoGainOn() const
{
    return audio_->GetAutoGainEnabled();
}

// Only the engine is told; no field of the settings record is written here.
void TCommandAdapter::SetAutoGain(bool on)
{
    audio_->SetAutoGainEnabled(on);
}

// The song is fetched at the moment of the call, so the rating goes to the one that plays now, not
// to the one that played when the command was sent.
bool TCommandAdapter::RatePlayingSong(int rating)
{
    return RateItem(audio_->GetPlayingSong(), rating);
}

// The album is the views' latest one, and the mode passes through unchanged. Without the playlist
// commands nothing happens.
void TCommandAdapter::PlayMore(int mode)
{
    if (playlistCommands_)
        playlistCommands_->PlayMore(views_.GetLatestAlbum(), mode);
}

// ---- the engine, for another player of the system ------------------------------------------

bool TCommandAdapter::EnginePlaying() const
{
    return audio_->IsPlaying();
}

// The deck's index is read at the call because the current deck can change between two songs.
void TCommandAdapter::PauseCurrentDeckNow()
{
    audio_->PauseDeck(audio_->GetCurrentDeckIndex(), false);
}

// The volume is set before the deck starts, so the first sound already comes at 100 and not at
// whatever level was left. The earlier level is not kept here.
void TCommandAdapter::RestartCurrentDeck()
{
    audio_->SetVolume(100);
    audio_->StartDeck(audio_->GetCurrentDeckIndex(), true);
}

void TCommandAdapter::RereadWaveVolume()
{
    audio_->ReadWaveVolume(false);
}

// ---- the mini player -----------------------------------------------------------------------

void TCommandAdapter::ApplySnapshot()
{
    if (miniSnapshot_)
        miniSnapshot_->ShowNowPlaying(true);
}

// Sets the pace of the snapshot's update timer. Without a snapshot part the value is dropped, not
// kept for later.
void TCommandAdapter::SetMiniUpdateInterval(int milliseconds)
{
    if (miniSnapshot_)
        miniSnapshot_->tmMiniPlayerUpdate->SetInterval(milliseconds);
}

// Hides the form directly, whereas HideInTray goes through the menu handler.
void TCommandAdapter::MiniHideInTray()
{
    window_.Form().Hide();
}
