// TWindowHosts' answers that several of its hosts share, and the calls its hosts share by name
// with the command protocol's, the play's and the exports' hosts: those are their adapters'.

#include "theater/window/frm_images.h"
#include "theater/window/window_command_adapter.h"
#include "theater/window/window_exports_adapter.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_play_adapter.h"

// Passes calls on and returns their results unchanged, so one override here serves every host
// interface that declares the same function. Closing is answered from the common window state,
// marking a redraw and updating the now-playing display go to the window itself, and the rest is
// split among the command, play and exports adapters. Those adapters are used without a null test,
// so they must be created before a part calls in and outlive the last call.
bool TWindowHosts::Closing() const
{
    return common_.Closing();
}

void TWindowHosts::SetRedrawNeeded()
{
    w_.MarkRedrawNeeded();
}

void TWindowHosts::UpdateNowPlaying()
{
    // The w_. prefix matters: without it the call would find this same method and recurse without
    // end.
    w_.UpdateNowPlaying();
}

// ---- the command protocol's -------------------------------------------------------------------

void TWindowHosts::BringApplicationToFront()
{
    w_.commandAdapter_->BringApplicationToFront();
}

void TWindowHosts::HideInTray()
{
    w_.commandAdapter_->HideInTray();
}

void TWindowHosts::MinimizeApplication()
{
    w_.commandAdapter_->MinimizeApplication();
}

void TWindowHosts::Play()
{
    w_.commandAdapter_->Play();
}

void TWindowHosts::PlayPause()
{
    w_.commandAdapter_->PlayPause();
}

void TWindowHosts::PlayNext(const QString& caller)
{
    w_.commandAdapter_->PlayNext(caller);
}

void TWindowHosts::PlayPrevious()
{
    w_.commandAdapter_->PlayPrevious();
}

void TWindowHosts::ToggleMute()
{
    w_.commandAdapter_->ToggleMute();
}

void TWindowHosts::SetVolume(int volume)
{
    w_.commandAdapter_->SetVolume(volume);
}

bool TWindowHosts::RatePlayingSong(int rating)
{
    // The adapter's bool is handed back as it is, so success or failure is decided there.
    return w_.commandAdapter_->RatePlayingSong(rating);
}

void TWindowHosts::ShowArtistPicture()
{
    w_.commandAdapter_->ShowArtistPicture();
}

void TWindowHosts::ShowAlbumPicture()
{
    w_.commandAdapter_->ShowAlbumPicture();
}

bool TWindowHosts::EnginePlaying() const
{
    return w_.commandAdapter_->EnginePlaying();
}

// ---- the play's ---------------------------------------------------------------------------------

int TWindowHosts::CurrentDeck() const
{
    return w_.playAdapter_->CurrentDeck();
}

TSong* TWindowHosts::LatestSong() const
{
    return w_.playAdapter_->LatestSong();
}

bool TWindowHosts::PostToTheater(int code)
{
    return w_.playAdapter_->PostToTheater(code);
}

bool TWindowHosts::RedrawNeeded() const
{
    // Asked through the play adapter, although SetRedrawNeeded marks it directly on the window: a
    // change to how the mark is kept must cover both routes.
    return w_.playAdapter_->RedrawNeeded();
}

void TWindowHosts::Repaint()
{
    w_.playAdapter_->Repaint();
}

// ---- the exports' -------------------------------------------------------------------------------

void TWindowHosts::StopCurrentDeck()
{
    // Stopping goes through the exports adapter, while CurrentDeck is answered by the play
    // adapter, so both must agree on which deck is current.
    w_.exportsAdapter_->StopCurrentDeck();
}
