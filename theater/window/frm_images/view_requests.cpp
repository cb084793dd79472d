// What the play bar, the song-list panels and the options ask of the window through the views'
// seam: the lyrics icon's store and search, locating the title's song, seeking by sixths, the
// sleep timer's button, the option boxes the bar's buttons switch, the bitrate shown in the
// title line and the pause fade-out the bar's play button and volume follow.

#include "audio/audio_manager.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/player_controls.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/adapters/play_adapter.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/panel.h"
#include "theater/window/playback/commands.h"
#include "theater/window/playback/pause_fade_out.h"
#include "theater/window/playback/sleep_timer.h"

namespace {

const QString kAlbumsGainBox = QStringLiteral("cbAmplifyAlbums");
const QString kPlaylistsGainBox = QStringLiteral("cbAmplifyPlaylists");

}  // namespace

void TFrmImages::createPauseFade()
{
    parts_.pauseFade_ = new TPauseFadeOut(this, *parts_.playAdapter_);
}

void TFrmImages::LookUpLyrics(TSong* Song)
{
    if (parts_.menuHost_)
        parts_.menuHost_->LookUpLyrics(Song);
}

void TFrmImages::StoreLyrics(TSong* Song, const QString& Text, int State)
{
    if (parts_.menuHost_)
        parts_.menuHost_->StoreLyrics(Song, Text, State);
}

// Deck 0 is the playlist panel's, deck 1 the artist panel's.
void TFrmImages::LocateSong(int Deck, TSong* Song)
{
    if (Deck != 0 && Deck != 1)
        return;
    if (TCompilationRenderer* list = Renderer(Deck == 0 ? TRendererId::Playlist : TRendererId::Preview))
        list->ScrollToSong(Song, true);
}

// The song lists' wheel over the song in play seeks as the bar's own wheel does.
void TFrmImages::SeekSixths(int Delta)
{
    if (playerControls_)
        playerControls_->SeekSixths(Delta);
}

bool TFrmImages::IsSleepTimerRunning()
{
    return parts_.sleepTimer_ && parts_.sleepTimer_->Running();
}

void TFrmImages::StopSleepTimer()
{
    if (IsSleepTimerRunning())
        parts_.sleepTimer_->ToggleSleepTimer();
}

// The bar's automatic-gain button switches the current deck's gain, so it names the box of the
// current deck whichever box it asks for: the other deck's box keeps that deck's own setting.
// The preview and CD decks have no box.
void TFrmImages::SetOptionCheckBox(const QString& boxName, bool Checked)
{
    if (!parts_.options_)
        return;
    QString name = boxName;
    if (name.compare(kAlbumsGainBox, Qt::CaseInsensitive) == 0
        || name.compare(kPlaylistsGainBox, Qt::CaseInsensitive) == 0) {
        const int deck = audio_->GetCurrentDeckIndex();
        if (deck != 0 && deck != 1)
            return;
        name = deck == 1 ? kAlbumsGainBox : kPlaylistsGainBox;
    }
    vcl::TCheckBox* box = parts_.options_->FindCheckBox(name);
    if (!box || box->Checked() == Checked)
        return;
    box->SetChecked(Checked);
    // The box's own handler keeps the setting and tells the engine or the outside player.
    box->Click();
}

// The play-bar menu's "Show Bitrate" is copied into the bar at each click.
bool TFrmImages::GetShowBitrate()
{
    return playerControls_ && playerControls_->ShowBitrate;
}

bool TFrmImages::IsPauseFadeOutRunning()
{
    return parts_.pauseFade_ && parts_.pauseFade_->Running();
}

int TFrmImages::GetVolumeBeforeFadeOut()
{
    return parts_.pauseFade_ ? parts_.pauseFade_->VolumeBefore() : 0;
}

// The play-state handler repaints the whole window at its next event while this is set.
void TFrmImages::RequestRedrawOnPlayState()
{
    RedrawNeeded = true;
}
