/*
 * Drives the audio engine's album player for the studio window and translates its albums and songs
 * into plain structs and indexes. Queries read the player's current album afresh each time,
 * whether it came from LoadAlbum or from a folder the player opened itself. Albums made from files
 * belong to this object: album_ holds the latest, and replaced ones wait in retired_ until no deck
 * holds a song of theirs. LoadAlbum and PlaySong are the points where those are freed.
 */
#include "studio/player/studio_audio_player.h"

#include "audio/album_player.h"
#include "audio/audio_manager.h"
#include "audio/history_info.h"
#include "audio/song_in_play.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"

#include <QFileInfo>

namespace {

QString studioSongTitle(const TSong& song)
{
    // A song without a tag falls back to its own title, without the track text.
    return song.Tag ? song.Tag->GetNumberedTitle() : song.Title();
}

QString studioAlbumCaption(const TAlbum& album)
{
    return album.Artist + QStringLiteral(" - ") + album.Title;
}

}  // namespace

TStudioAudioPlayer::TStudioAudioPlayer(TAlbumPlayer& player) : player_(player)
{
    player_.OnPlayStateChange = [this](TAudioManager*, int, int, int code, TSongInPlay* inPlay) {
        if (!OnPlayStateChange)
            return;
        // Events without a song are still passed on, since the window needs the code for its
        // buttons.
        if (!inPlay || !inPlay->Song) {
            OnPlayStateChange(code, nullptr);
            return;
        }
        const TSong& song = *inPlay->Song;
        // The event lives on this stack frame, so a listener must copy what it wants to keep after
        // the call.
        TStudioPlayEvent event;
        event.Path = song.FullPath();
        const TAlbum* album = player_.GetCurrentAlbum();
        // -1 when the song is not in the current album, as when a deck still holds a song of a
        // replaced one.
        event.Index = album ? album->IndexOfSong(&song) : -1;
        event.Position = inPlay->Position;
        event.Length = inPlay->Length;
        event.ArtistAlbum = song.Tag ? song.Tag->GetArtistAlbumText() : QString();
        event.Rating = song.Rating;
        OnPlayStateChange(code, &event);
    };
}

TStudioAudioPlayer::~TStudioAudioPlayer()
{
    // Unhooked before the unloading below, so that no state event it raises reaches an object
    // being destroyed.
    player_.OnPlayStateChange = nullptr;
    // The compilation refers to the album's songs: it lets go of them first.
    if (album_)
        player_.LoadAlbum(nullptr, false);
}

void TStudioAudioPlayer::LoadAlbum(const QStringList& files)
{
    std::unique_ptr<TAlbum> album;
    // An empty list, or a first file that makes no album, leaves album null; the player is then
    // given null and has no album from here.
    if (!files.isEmpty()) {
        album.reset(TAlbum::CreateFromFile(files.front(), true));
        for (qsizetype i = 1; album && i < files.size(); ++i)
            album->AddSongFile(files[i], false);
    }
    // The player takes the new album's songs before the old album goes.
    player_.LoadAlbum(album.get(), false);
    // Retired instead of freed, because a deck may still hold a pointer to one of its songs.
    if (album_)
        retired_.push_back(std::move(album_));
    album_ = std::move(album);
    releaseRetiredAlbums();
}

void TStudioAudioPlayer::releaseRetiredAlbums()
{
    const TAudioManager* engine = player_.GetAudioManager();
    // Returning false keeps the album. Without an engine the loop does not run, so every retired
    // album is freed.
    std::erase_if(retired_, [engine](const std::unique_ptr<TAlbum>& album) {
        for (int deck = 0; engine && deck < TAudioManager::kDeckCount; ++deck)
            if (const TSong* song = engine->GetDeckSong(deck); song && album->IndexOfSong(song) >= 0)
                return false;
        return true;
    });
}

bool TStudioAudioPlayer::OpenFolder(const QString& folder)
{
    player_.OpenFolder(folder, false);
    const TAlbum* album = player_.GetCurrentAlbum();
    // Success is read from the player's current album after the call: it must exist and hold at
    // least one song.
    return album && album->Songs && album->Songs->Count() > 0;
}

void TStudioAudioPlayer::PlayFolder(const QString& path)
{
    player_.PlayFolder(path);
}

TSong* TStudioAudioPlayer::songAt(int index) const
{
    const TAlbum* album = player_.GetCurrentAlbum();
    // Any index outside the album, -1 included, gives null, so callers may pass one unchecked and
    // test only the result.
    if (!album || !album->Songs || index < 0 || index >= album->Songs->Count())
        return nullptr;
    return album->Songs->GetSong(index);
}

std::vector<TStudioSong> TStudioAudioPlayer::Songs() const
{
    std::vector<TStudioSong> songs;
    const TAlbum* album = player_.GetCurrentAlbum();
    if (!album || !album->Songs)
        return songs;
    for (int i = 0; i < album->Songs->Count(); ++i)
        if (const TSong* song = album->Songs->GetSong(i))
            songs.push_back({song->FullPath(), studioSongTitle(*song), song->Rating});
    return songs;
}

QString TStudioAudioPlayer::AlbumCaption() const
{
    const TAlbum* album = player_.GetCurrentAlbum();
    return album ? studioAlbumCaption(*album) : QString();
}

int TStudioAudioPlayer::AlbumRating() const
{
    const TAlbum* album = player_.GetCurrentAlbum();
    return album ? album->Rating : -2;
}

bool TStudioAudioPlayer::PlaySong(int index, int deck, int startSeconds)
{
    TSong* song = songAt(index);
    const bool started = song && player_.PlaySong(song, deck, startSeconds);
    // Runs whether or not the song started: a deck that took a new song may have let go of the
    // last one from a retired album.
    releaseRetiredAlbums();
    return started;
}

TStudioHistoryInfo TStudioAudioPlayer::CreateFromPlayer()
{
    TStudioHistoryInfo info;
    const std::unique_ptr<THistoryInfo> history = THistoryInfo::CreateFromPlayer(player_);
    info.Caption = AlbumCaption();
    info.Index = history->Index;
    info.Position = history->Position;
    // The folder comes from the song in play, so an album made of files from several folders gives
    // that song's folder. It stays empty when the index names no song.
    if (const TSong* song = songAt(history->Index))
        info.Folder = QFileInfo(song->FullPath()).absolutePath();
    return info;
}

int TStudioAudioPlayer::State() const
{
    const TAudioManager* engine = player_.GetAudioManager();
    if (!engine)
        return 0;
    // Paused is tested first, so it wins whatever IsPlaying answers then. An engine that is
    // neither paused nor playing counts as stopped, 3; 0 is kept for no engine at all.
    if (engine->IsPaused())
        return 2;
    return engine->IsPlaying() ? 1 : 3;
}

bool TStudioAudioPlayer::IsPlaying() const
{
    return player_.IsPlaying();
}

void TStudioAudioPlayer::TogglePause()
{
    player_.TogglePause();
}

void TStudioAudioPlayer::Stop(int deck)
{
    player_.Stop(deck);
}

bool TStudioAudioPlayer::PlayNext(int n)
{
    return player_.PlayNext(n);
}

bool TStudioAudioPlayer::PlayPrevious(int n)
{
    return player_.PlayPrevious(n);
}

void TStudioAudioPlayer::SeekToFraction(double fraction)
{
    player_.SeekToFraction(fraction);
}

void TStudioAudioPlayer::MuteOutput()
{
    player_.MuteOutput();
}

void TStudioAudioPlayer::UnmuteOutput()
{
    player_.UnmuteOutput();
}

int TStudioAudioPlayer::GetVolume() const
{
    const TAudioManager* engine = player_.GetAudioManager();
    // Without an engine the volume reads as 0, and SetVolume and ReadWaveVolume do nothing.
    return engine ? engine->GetVolume() : 0;
}

void TStudioAudioPlayer::SetVolume(int volume)
{
    if (TAudioManager* engine = player_.GetAudioManager())
        engine->SetVolume(volume);
}

void TStudioAudioPlayer::ReadWaveVolume(bool raiseLow)
{
    if (TAudioManager* engine = player_.GetAudioManager())
        engine->ReadWaveVolume(raiseLow);
}
