// The play adapter's answers to the now-playing snapshot and the mini player's snapshot, and
// the play's exports it tells as the play state moves: the play charts, the scrobbling
// service's desktop library, the messenger's now-playing line and the cover-art display program;
// and the information search of a new artist.

#include "theater/window/adapters/play_adapter.h"

#include "audio/audio_manager.h"
#include "covers/manager/pic_info.h"
#include "foundation/process/instance_lookup.h"
#include "foundation/process/program_globals.h"
#include "library/files/chart_manager.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "library/model/cover_services.h"
#include "library/model/song.h"
#include "online/services/scrobbler.h"
#include "theater/views/player_controls.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/exports/cd_art_link.h"
#include "theater/window/exports/msn_now_playing.h"
#include "theater/window/exports/scrobsub_notifier.h"
#include "theater/window/picture/lyrics_search.h"

#include <QWidget>

namespace {

// The decks whose plays count: the custom playlist (0) and the artist playlist (1).
constexpr int kChartedDecks = 2;

}  // namespace

// ---- now playing ---------------------------------------------------------------------------

bool TPlayAdapter::CanRefresh() const
{
    return gAppState == 1 && window_.FirstShowDone() && audio_ != nullptr && !window_.MiniPlayer();
}

TNowPlayingState TPlayAdapter::NowPlayingState() const
{
    TAudioManager& audio = *audio_;
    TNowPlayingState state;
    state.Playing = audio.IsPlaying();
    state.Silent = audio.IsMuted();
    state.Equalizer = audio.IsEqualizerOnCurrentDeck();
    state.AutoGain = audio.GetAutoGainEnabled();
    state.Volume = audio.GetVolume();
    state.StartingUp = window_.StartingUp();
    if (TSong* song = audio.GetLatestSong()) {
        TNowPlayingSong latest;
        latest.Id = song;
        latest.Title = song->Title();
        latest.Artist = song->Artist();
        latest.Album = song->AlbumTitle();
        // The song's own artist: in a compilation each song's artist is another one to search.
        latest.ArtistKey = TArtist::MakeKey(song->Artist());
        if (song->Album) {
            latest.AlbumKey = song->Album->GetKey();
            latest.CoverFile = GetFirstPictureFile(song->Album, pkAlbum);
        }
        latest.TrackNumber = song->TrackNumber();
        latest.Rating = song->Rating;
        latest.File = song->FullPath();
        state.Latest = latest;
    }
    if (const TSongInPlay* inPlay = audio.GetCurrentSongInPlay(); inPlay && inPlay->Song) {
        state.SongInPlay = true;
        state.LengthSeconds = inPlay->Length;
        state.PositionSeconds = inPlay->Position;
    }
    const TColorPair info = settings_.Colors[clrArtistAlbumInfo];
    state.InfoColors = info;
    const QWidget* window = window_.Form().Widget();
    state.InFront = window->isVisible() && window->isActiveWindow();
    state.WindowState = !window->isVisible() ? kWindowHidden
        : window->isMinimized()              ? kWindowMinimized
        : window->isMaximized()              ? kWindowMaximized
                                             : kWindowNormal;
    return state;
}

void TPlayAdapter::NewSongInPlay(bool artistChanged)
{
    TSong* song = audio_->GetLatestSong();
    if (!song)
        return;
    if (settings_.MSNShowNowPlaying)
        SendMsnNowPlaying(song->Artist(), song->AlbumTitle(), song->Title());
    // The automatic search fetches an artist once: a text already stored is not asked again.
    if (artistChanged && settings_.ArtistInfoAutoSearch && lyricsSearch_)
        lyricsSearch_->QueueArtistInfo(song, false);
}

void TPlayAdapter::SongInPlayRefreshed()
{
    if (cdArt_)
        cdArt_->Update(false);
}

// ---- the play state's exports ----------------------------------------------------------------

void TPlayAdapter::ReportToCharts(const TChartReport& report)
{
    if (!gChartManager || !report.Song)
        return;
    gChartManager->PlayStateChanged(report.Song->Song, report.Code, report.UserChange, report.Repeat,
                                    report.Shuffle, report.PlaylistDeck, report.RandomAlbumPlay);
}

void TPlayAdapter::NotifyScrobSub(int code, TSongInPlay* song)
{
    if (!scrobSub_ || !song)
        return;
    int deck = -1;
    for (int d = 0; d < kChartedDecks && deck < 0; ++d)
        if (audio_->GetSongInPlay(d) == song)
            deck = d;
    TScrobSubSong info;
    if (TSong* played = song->Song) {
        info.Id = played;
        info.HasTag = played->Tag != nullptr;
        info.Artist = played->Artist();
        info.Title = played->Title();
        info.Album = played->AlbumTitle();
        info.LengthSeconds = song->Length;
        info.Path = played->FullPath();
    }
    scrobSub_->Notify(scrobbler_->Enabled.load(), code, song->Song ? &info : nullptr, deck);
}

// ---- the mini player's snapshot ----------------------------------------------------------------

bool TPlayAdapter::TheaterRunning() const
{
    return FindTheaterWindow() != 0;
}

void TPlayAdapter::LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning)
{
    playerControls_->LoadNowPlaying(snapshot, theaterRunning);
}

int TPlayAdapter::EngineVolume() const
{
    return audio_->GetVolume();
}

void TPlayAdapter::SetEngineVolume(int volume)
{
    audio_->SetVolumeEx(volume);
}

void TPlayAdapter::Repaint()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
