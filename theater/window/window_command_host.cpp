// The window's answers to the command protocol and to the mini player's snapshot.

#include "audio/audio_manager.h"
#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "library/model/song.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "theater/views/player_controls.h"
#include "theater/window/frm_images.h"
#include "theater/window/window_hosts.h"

#include <QWidget>

#include <unistd.h>

bool TWindowHosts::Closing() const
{
    return common_.Closing();
}

// Only sets the flag and draws nothing itself, whereas Repaint goes through RedrawScreen.
void TWindowHosts::SetRedrawNeeded()
{
    w_.RedrawNeeded = true;
}

void TWindowHosts::UpdateNowPlaying()
{
    w_.UpdateNowPlaying();
}

void TWindowHosts::StopPlayback(int deck)
{
    w_.StopPlayback(deck);
}

win::HWND TWindowHosts::WindowHandle() const
{
    return w_.Handle();
}

void TWindowHosts::ShowAndActivate()
{
    w_.BringToFront();
}

void TWindowHosts::CloseForm()
{
    w_.QuitZorvane();
}

// _exit runs no destructors and no atexit handlers and flushes no stdio buffers; CloseForm is the
// way out that goes through the window.
void TWindowHosts::TerminateProcessNow()
{
    ::_exit(0);  // at once: nothing is saved
}

void TWindowHosts::MinimizeApplication()
{
    w_.Widget()->showMinimized();
}

void TWindowHosts::MaximizeApplication()
{
    w_.Widget()->showMaximized();
}

void TWindowHosts::HideInTray()
{
    w_.mnHideInTrayClick();
}

bool TWindowHosts::FormVisible() const
{
    // Hiding without a tray minimises: a minimised theater is not shown, and a restore must
    // bring it back rather than hide it again.
    return w_.Widget()->isVisible() && !w_.Widget()->isMinimized();
}

bool TWindowHosts::ApplicationActive() const
{
    return w_.Widget()->isActiveWindow();
}

void TWindowHosts::BringApplicationToFront()
{
    ShowAndActivate();
}

// False also when there is no now-playing object to register with, so the caller can tell that the
// client was not added.
bool TWindowHosts::AddClient(win::HWND client)
{
    return w_.nowPlaying_ && w_.nowPlaying_->AddClient(client);
}

void TWindowHosts::RemoveClient(win::HWND client)
{
    if (w_.nowPlaying_)
        w_.nowPlaying_->RemoveClient(client);
}

void TWindowHosts::PostBroadcast(win::UINT message, win::WPARAM wParam, win::LPARAM lParam)
{
    win::PostMessage(win::HWND_BROADCAST, message, wParam, lParam);
}

// The window is looked up anew for each message, so a mini player that was started or closed
// meanwhile is handled. Without one the code is dropped, and the caller is not told.
void TWindowHosts::PostToMiniPlayer(int code)
{
    const win::HWND mini = FindAppWindow(kMiniPlayerClass);
    if (mini != 0)
        win::PostMessage(mini, gWmMessage, win::WPARAM(code), 0);
}

void TWindowHosts::Play()
{
    w_.Play();
}

void TWindowHosts::PlayPause()
{
    w_.PlayPause();
}

void TWindowHosts::PlayNext(const QString& caller)
{
    w_.PlayNext(caller);
}

void TWindowHosts::PlayPrevious()
{
    w_.PlayPrevious();
}

void TWindowHosts::ToggleMute()
{
    w_.audio_->ToggleMute();
}

void TWindowHosts::StartScan(bool forward)
{
    w_.audio_->StartScan(forward);
}

void TWindowHosts::EndScan()
{
    w_.audio_->StopScan();
}

// The direction becomes a signed count of sixths: 1 forward, -1 back.
void TWindowHosts::SeekSixth(bool forward)
{
    w_.playerControls_->SeekSixths(forward ? 1 : -1);
}

void TWindowHosts::SeekPercent(int percent)
{
    w_.audio_->SeekToFraction(w_.audio_->GetCurrentDeckIndex(), percent / 100.0);
}

void TWindowHosts::SetVolume(int volume)
{
    w_.audio_->SetVolume(volume);
}

bool TWindowHosts::EqualizerOn() const
{
    return w_.audio_->GetEqualizerEnabled();
}

// The engine and the settings are changed together, so that the stored choice matches what is
// heard.
void TWindowHosts::SetEqualizer(bool on)
{
    w_.audio_->SetEqualizerEnabled(on);
    w_.settings_.FX.UseEqualizer = on;
}

bool TWindowHosts::AutoGainOn() const
{
    return w_.audio_->GetAutoGainEnabled();
}

void TWindowHosts::SetAutoGain(bool on)
{
    w_.audio_->SetAutoGainEnabled(on);
}

// False means that no song is playing and nothing was rated. The rating is passed on as given,
// with no range check here.
bool TWindowHosts::RatePlayingSong(int rating)
{
    TSong* song = w_.audio_->GetPlayingSong();
    if (song == nullptr)
        return false;
    song->SetRating(rating);
    return true;
}

bool TWindowHosts::EnginePlaying() const
{
    return w_.audio_->IsPlaying();
}

void TWindowHosts::PauseCurrentDeckNow()
{
    w_.audio_->PauseDeck(w_.audio_->GetCurrentDeckIndex(), false);
}

// The volume goes to 100 before the deck starts, so the song does not begin at the old level.
void TWindowHosts::RestartCurrentDeck()
{
    w_.audio_->SetVolume(100);
    w_.audio_->StartDeck(w_.audio_->GetCurrentDeckIndex(), true);
}

void TWindowHosts::RereadWaveVolume()
{
    w_.audio_->ReadWaveVolume(false);
}

void TWindowHosts::ApplySnapshot()
{
    if (w_.miniSnapshot_)
        w_.miniSnapshot_->ShowNowPlaying(true);
}

// Changes the interval of the snapshot's own update timer; without a snapshot the request is
// dropped and not kept for later.
void TWindowHosts::SetMiniUpdateInterval(int milliseconds)
{
    if (w_.miniSnapshot_)
        w_.miniSnapshot_->tmMiniPlayerUpdate->SetInterval(milliseconds);
}

void TWindowHosts::MiniHideInTray()
{
    w_.Hide();
}

// Asks for the theater's window, not for a process: 0 from the lookup means that none was found.
bool TWindowHosts::TheaterRunning() const
{
    return FindTheaterWindow() != 0;
}

void TWindowHosts::LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning)
{
    w_.playerControls_->LoadNowPlaying(snapshot, theaterRunning);
}

int TWindowHosts::EngineVolume() const
{
    return w_.audio_->GetVolume();
}

// Goes through SetVolumeEx, whereas SetVolume above uses the engine's plain SetVolume; the two are
// separate engine calls and should not be swapped unseen.
void TWindowHosts::SetEngineVolume(int volume)
{
    w_.audio_->SetVolumeEx(volume);
}

void TWindowHosts::Repaint()
{
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}
