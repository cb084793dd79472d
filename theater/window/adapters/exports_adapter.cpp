// The exports adapter's answers to the scrobble worker and the cover-art display program.

#include "theater/window/adapters/exports_adapter.h"

#include "audio/audio_manager.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/process/environment.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "library/model/album.h"
#include "library/model/cover_services.h"
#include "library/model/song.h"
#include "platform/win/owned_post.h"
#include "tags/facade/mp3_tag.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/common.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/menus/item_rating.h"
#include "theater/window/options/scrobbler_page.h"

#include <algorithm>

namespace {

// The cover kind of the picture store: the album's front cover.
constexpr int kCoverPictureKind = 2;

}  // namespace

// Only stores what it is handed and reads no part yet. The settings are kept by reference, so
// later changes to them are seen without telling the adapter.
TExportsAdapter::TExportsAdapter(TTheaterWindow& window, TWindowCommon& common, TTheaterViewServices& views,
                                 const TTheaterSettings& settings, TWindowPart<TAudioManager> audio,
                                 TWindowPart<TScrobblerPage> scrobblerPage)
    : window_(window), common_(common), views_(views), settings_(settings), audio_(audio),
      scrobblerPage_(scrobblerPage)
{}

// ---- the scrobble worker ---------------------------------------------------------------------

bool TExportsAdapter::Closing() const
{
    return common_.Closing();
}

bool TExportsAdapter::ExternalPlayerKeepsSongs() const
{
    // Both must hold: an external player is in use and the user's setting keeps its songs back.
    // With the built-in player the setting has no effect. The audio part must exist by the time
    // this is called.
    return audio_->UsesExternalPlayer() && settings_.ExtPlayer.ExtPlayerDisableLastFM;
}

void TExportsAdapter::PostScrobblerResult(std::unique_ptr<TScrobbleResult> result)
{
    // Ownership moves into the call, so the worker must not touch the result afterwards.
    win::PostOwnedMessage(NotifyWindow(), kResultMessage, kScrobblerResult, std::move(result));
}

// A result shows on the page at once, not only at its next second.
void TExportsAdapter::RefreshScrobblerPage()
{
    if (scrobblerPage_)
        scrobblerPage_->tmScrobblerUpdateTimer();
}

// ---- the cover-art display program -----------------------------------------------------------

bool TExportsAdapter::SongInPlay(TCDCInfo& info)
{
    TSong* song = audio_->GetLatestSong();
    if (!song)
        return false;
    info.Song = song;
    info.Album = song->Album;
    // A paused song counts as not playing, even while the audio part still reports it as playing.
    info.Playing = audio_->IsPlaying() && !audio_->IsPaused();
    info.SongRating = song->Rating;
    // A song without an album reports an album rating of 0.
    info.AlbumRating = song->Album ? song->Album->Rating : 0;
    return true;
}

// The pointer is only compared with the current song's album, never followed, so one kept from an
// earlier song does no harm: it no longer matches and the answer is an empty string. The file is
// looked up through the song's own album.
QString TExportsAdapter::CoverFile(const void* album)
{
    TSong* song = audio_->GetLatestSong();
    return song && song->Album == album ? GetFirstPictureFile(song->Album, kCoverPictureKind) : QString();
}

// Fills in as much as the song has. No song gives a default TTrackInfo, a missing tag leaves out
// the genre, and a missing album leaves out the album texts and the new cover's path.
TTrackInfo TExportsAdapter::TrackTexts()
{
    TTrackInfo info;
    TSong* song = audio_->GetLatestSong();
    if (!song)
        return info;
    info.Track = song->Title();
    info.TrackArtist = song->Artist();
    info.TrackNr = QString::number(song->TrackNumber());
    info.TrackFile = song->FullPath();
    info.TrackLength = song->Duration();
    if (song->Tag)
        info.Genre = song->Tag->GetGenreText();
    if (const TAlbum* album = song->Album) {
        info.Artist = album->Artist;
        info.Album = album->Title;
        info.Year = album->GetYearText();
        QString name;
        // The first cover template names the file. With no templates, or an empty first one, the
        // pattern is "folder", passed on with the extension ".jpg". The name is then joined to the
        // album's folder; nothing here checks that such a file exists.
        const QString pattern = gCoverFileTemplates.Count() > 0 ? gCoverFileTemplates.Get(0) : QString();
        BuildCoverFileName(album->Artist, album->Title,
                           pattern.isEmpty() ? QStringLiteral("folder") : pattern, QStringLiteral(".jpg"),
                           name);
        info.NewCover = JoinPath(album->Folder, name);
    }
    return info;
}

int TExportsAdapter::PlayPositionSeconds()
{
    const TSongInPlay* song = audio_->GetCurrentSongInPlay();
    // -1 stands for no song, because 0 is a real position at the start of one.
    return song && song->Song ? song->Position : -1;
}

QString TExportsAdapter::TrackInfoPath()
{
    return gTrackInfoFile;
}

void TExportsAdapter::PlayPause()
{
    // Playback commands go through the views' seam, while the questions above read the audio part
    // directly.
    views_.PlayPause();
}

void TExportsAdapter::StopCurrentDeck()
{
    views_.StopPlayback(-1);
}

void TExportsAdapter::NextSong()
{
    views_.PlayNext(QStringLiteral("CD Art Display"));
}

void TExportsAdapter::PreviousSong()
{
    views_.PlayPrevious();
}

void TExportsAdapter::ShowAndActivate()
{
    window_.Form().BringToFront();
}

// Rates the playing song or, when album is true, its album. The song is looked up again here, so
// the rating goes to what plays now, which may differ from what SongInPlay last reported. With
// nothing playing the call does nothing.
void TExportsAdapter::SetPlayingRating(bool album, int rating)
{
    TSong* song = audio_->GetPlayingSong();
    if (!song)
        return;
    // Kept in the store too: a rating given from the display outlives the theater like any other.
    if (!album)
        RateItem(song, rating);
    else if (song->Album)
        RateItem(song->Album, rating);
    // The redraw makes the new rating visible in the window. It also runs when the song has no
    // album and nothing was rated.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TExportsAdapter::ChangeVolume(int step)
{
    // The step is signed and added to the current volume, then held within 0 to 100: 95 with a
    // step of 10 ends at 100, and 3 with a step of -5 at 0.
    audio_->SetVolume(std::clamp(audio_->GetVolume() + step, 0, 100));
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
