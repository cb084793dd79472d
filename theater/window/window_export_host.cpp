// The window's answers to the exports of what it plays: the play charts, the scrobble worker,
// the scrobbling service's desktop library, the messenger's now-playing line and the cover-art
// display program.

#include "audio/audio_manager.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/process/environment.h"
#include "foundation/text/string_list.h"
#include "foundation/threads/list_thread.h"
#include "library/files/chart_manager.h"
#include "library/model/album.h"
#include "library/model/cover_services.h"
#include "library/model/song.h"
#include "online/services/scrobbler.h"
#include "platform/win/owned_post.h"
#include "tags/facade/mp3_tag.h"
#include "theater/window/frm_images.h"
#include "theater/window/msn_now_playing.h"
#include "theater/window/scrobsub_notifier.h"
#include "theater/window/window_hosts.h"

namespace {

// The cover kind of the picture store: the album's front cover.
constexpr int kCoverPictureKind = 2;
// The decks whose plays count: the custom playlist (0) and the artist playlist (1).
constexpr int kChartedDecks = 2;

}  // namespace

// ---- play-state exports ----------------------------------------------------------------------

void TWindowHosts::ReportToCharts(const TChartReport& report)
{
    // Reports are dropped while there is no chart manager, or when they name no song in play.
    if (!gChartManager || !report.Song)
        return;
    gChartManager->PlayStateChanged(report.Song->Song, report.Code, report.UserChange, report.Repeat,
                                    report.Shuffle, report.PlaylistDeck, report.RandomAlbumPlay);
}

void TWindowHosts::NotifyScrobSub(int code, TSongInPlay* song)
{
    if (!w_.scrobSub_ || !song)
        return;
    // Finds the deck by comparing the song-in-play object itself, not the library song, which
    // could be on both decks. The loop stops at the first match; -1 is left when the object
    // belongs to neither charted deck.
    int deck = -1;
    for (int d = 0; d < kChartedDecks && deck < 0; ++d)
        if (w_.audio_->GetSongInPlay(d) == song)
            deck = d;
    TScrobSubSong info;
    if (TSong* played = song->Song) {
        // The song's address serves as its id, so two songs with equal texts still differ.
        info.Id = played;
        info.HasTag = played->Tag != nullptr;
        info.Artist = played->Artist();
        info.Title = played->Title();
        info.Album = played->AlbumTitle();
        // The length comes from the entry in play, while the texts and the path come from the
        // library song.
        info.LengthSeconds = song->Length;
        info.Path = played->FullPath();
    }
    // An entry without a library song is reported with null instead of empty texts. The info is a
    // local of this call, so the pointer must not be kept after Notify returns.
    w_.scrobSub_->Notify(w_.scrobbler_->Enabled.load(), code, song->Song ? &info : nullptr, deck);
}

// The argument is ignored: each call sends the latest song's texts, provided the setting is on and
// there is such a song.
void TWindowHosts::NewSongInPlay(bool)
{
    if (!w_.settings_.MSNShowNowPlaying)
        return;
    if (TSong* song = w_.audio_->GetLatestSong())
        SendMsnNowPlaying(song->Artist(), song->AlbumTitle(), song->Title());
}

void TWindowHosts::SongInPlayRefreshed()
{
    if (w_.cdArt_)
        w_.cdArt_->Update(false);
}

// ---- the scrobble worker ---------------------------------------------------------------------

bool TWindowHosts::ExternalPlayerKeepsSongs() const
{
    // Both must hold: an external player is in use, and the setting keeps its songs from being
    // reported.
    return w_.audio_->UsesExternalPlayer() && w_.settings_.ExtPlayer.ExtPlayerDisableLastFM;
}

// The result leaves through the window's message queue and not by a direct call, so it is handled
// on the window thread, where WMWorkerResult takes it over again as a unique_ptr. The caller no
// longer owns it after this.
void TWindowHosts::PostScrobblerResult(std::unique_ptr<TScrobbleResult> result)
{
    win::PostOwnedMessage(NotifyWindow(), kResultMessage, kScrobblerResult, std::move(result));
}

// ---- the cover-art display program -----------------------------------------------------------

bool TWindowHosts::SongInPlay(TCDCInfo& info)
{
    // On false the info is left as it was, so the caller must check the result before reading it.
    TSong* song = w_.audio_->GetLatestSong();
    if (!song)
        return false;
    info.Song = song;
    info.Album = song->Album;
    // A paused song counts as not playing, though its song, album and ratings are still filled in.
    info.Playing = w_.audio_->IsPlaying() && !w_.audio_->IsPaused();
    info.SongRating = song->Rating;
    info.AlbumRating = song->Album ? song->Album->Rating : 0;
    return true;
}

// The album is only an identity to compare: it is never dereferenced, and the file is looked up
// through the latest song's own album. Any album other than that one gives an empty text.
QString TWindowHosts::CoverFile(const void* album)
{
    TSong* song = w_.audio_->GetLatestSong();
    return song && song->Album == album ? GetFirstPictureFile(song->Album, kCoverPictureKind) : QString();
}

// With no latest song all fields keep their defaults. A song without a tag lacks only the genre;
// one without an album lacks the album's artist, title, year and the cover path.
TTrackInfo TWindowHosts::TrackTexts()
{
    TTrackInfo info;
    TSong* song = w_.audio_->GetLatestSong();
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
        // The album's artist, kept apart from TrackArtist because the two can differ, as on a
        // compilation.
        info.Artist = album->Artist;
        info.Album = album->Title;
        info.Year = album->GetYearText();
        QString name;
        // Only the first template counts; with none, or an empty one, the pattern is "folder".
        const QString pattern = gCoverFileTemplates.Count() > 0 ? gCoverFileTemplates.Get(0) : QString();
        BuildCoverFileName(album->Artist, album->Title,
                           pattern.isEmpty() ? QStringLiteral("folder") : pattern, QStringLiteral(".jpg"),
                           name);
        // The path where a new cover would go, inside the album's folder. Whether a file is there
        // already is not checked here.
        info.NewCover = JoinPath(album->Folder, name);
    }
    return info;
}

// -1 means that no song is in play, which keeps it apart from 0, the very start of a song.
int TWindowHosts::PlayPositionSeconds()
{
    const TSongInPlay* song = w_.audio_->GetCurrentSongInPlay();
    return song && song->Song ? song->Position : -1;
}

QString TWindowHosts::TrackInfoPath()
{
    return gTrackInfoFile;
}

void TWindowHosts::StopCurrentDeck()
{
    w_.StopPlayback(-1);
}

void TWindowHosts::NextSong()
{
    w_.PlayNext(QStringLiteral("CD Art Display"));
}

void TWindowHosts::PreviousSong()
{
    w_.PlayPrevious();
}

// Rates what is playing now, not merely the latest song. When the album is to be rated but the
// song has none, no rating changes, yet the screen is still redrawn.
void TWindowHosts::SetPlayingRating(bool album, int rating)
{
    TSong* song = w_.audio_->GetPlayingSong();
    if (!song)
        return;
    if (!album)
        song->SetRating(rating);
    else if (song->Album)
        song->Album->SetRating(rating);
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}

// The step is relative and the sum is held within 0 to 100: from 95 a step of 10 gives 100, from 5
// a step of -10 gives 0.
void TWindowHosts::ChangeVolume(int step)
{
    w_.audio_->SetVolume(std::clamp(w_.audio_->GetVolume() + step, 0, 100));
    w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
}
