/*
 * Sends songs to the external player along one path: PlayObject forwards to PlayItem, which checks
 * the settings, has IteratorFor turn the item into an iterator and passes that to PlayExternal. A
 * single song goes to the theater host directly, while several go through WritePlaylist first. The
 * folder of the latest playlist is remembered between calls, so that the next successful write or
 * the destructor can delete it.
 */
#include "audio/playback_manager.h"

#include <QDir>
#include <QFileInfo>

#include "audio/external_player.h"
#include "audio/theater_host.h"
#include "library/files/winamp_playlist.h"
#include "library/model/compilation.h"
#include "library/model/compilation_iterator.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"

TPlaybackManager* gPlaybackManager = nullptr;

TPlaybackManager::~TPlaybackManager()
{
    if (!playlistFolder_.isEmpty())
        QDir(playlistFolder_).removeRecursively();
}

bool TPlaybackManager::PlayExternal(TSongListIterator* songs, bool enqueue)
{
    TTheaterHost* host = TheaterHost();
    if (host == nullptr || songs == nullptr)
        return false;
    const auto paths = songs->PathList(false);
    if (paths->Count() == 0)
        return false;
    if (paths->Count() == 1) {
        host->OpenFileWithPlayer(paths->Get(0));
        return true;
    }
    const QString playlist = WritePlaylist(songs);
    if (playlist.isEmpty())
        return false;
    host->OpenPlaylistWithPlayer(enqueue, playlist);
    return true;
}

QString TPlaybackManager::WritePlaylist(TSongListIterator* songs)
{
    if (songs == nullptr)
        return QString();
    const QString playlist = NewPrivatePlaylistPath();
    if (playlist.isEmpty())
        return QString();
    const QString folder = QFileInfo(playlist).path();
    // The writer starts at the iterator's current song; a copy on the first one leaves the
    // caller's iterator where it was.
    auto walk = songs->CloneSongIterator();
    walk->FirstSong();
    if (!TWinampPlaylist::SaveSongsAsPlaylist(playlist, *walk, true)) {
        // Only the new folder goes; playlistFolder_ still names the previous playlist, which stays
        // usable after a failed write.
        QDir(folder).removeRecursively();
        return QString();
    }
    // The player may still read the previous playlist; it is replaced only now that a new one
    // is there, as one fixed file name would have been.
    if (!playlistFolder_.isEmpty())
        QDir(playlistFolder_).removeRecursively();
    playlistFolder_ = folder;
    return playlist;
}

bool TPlaybackManager::PlayItem(TModelItem* item, int kind)
{
    if (!Enabled || !SendSongs)
        return false;
    // The result is dropped: true means the settings send songs to the player, not that one
    // started. With kind 2 the iterator is null, PlayExternal returns false and this still returns
    // true. The temporary iterator lives until PlayExternal has returned.
    PlayExternal(IteratorFor(item, kind).get(), false);
    return true;
}

bool TPlaybackManager::PlayObject(TModelItem* item, TCompilationRenderer* /*renderer*/, int kind)
{
    return PlayItem(item, kind);
}

namespace {

std::unique_ptr<TSongListIterator> firstSongIterator(TCompilation* compilation)
{
    if (compilation->Songs->Count() > 0)
        return TSongListIterator::CreateForCompilation(compilation);
    auto members = std::make_unique<TCompilationIterator>(compilation, true, nullptr, nullptr);
    members->FirstSong();
    return members;
}

}  // namespace

std::unique_ptr<TSongListIterator> TPlaybackManager::IteratorFor(TModelItem* item, int kind)
{
    // A null item gives three null casts, so each kind below ends in null without a check of its
    // own.
    auto* compilation = dynamic_cast<TCompilation*>(item);
    auto* album = dynamic_cast<TAlbum*>(item);
    auto* song = dynamic_cast<TSong*>(item);
    switch (kind) {
    case 3:
    case 7:
        return album != nullptr ? TSongListIterator::CreateForAlbum(album) : nullptr;
    case 4:
    case 5:
        // The order decides for an item that passes more than one cast: compilation, then album,
        // then song. A plain song of kind 5 fails the first two and gets a one-song iterator; with
        // kind 6 it gets null.
        if (compilation != nullptr)
            return firstSongIterator(compilation);
        if (album != nullptr)
            return TSongListIterator::CreateForAlbum(album);
        return song != nullptr ? TSongListIterator::CreateForSong(song) : nullptr;
    case 6:
        return compilation != nullptr ? firstSongIterator(compilation) : nullptr;
    default:
        return nullptr;
    }
}
