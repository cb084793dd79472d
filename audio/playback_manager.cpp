#include "audio/playback_manager.h"

#include <QDir>
#include <QFileInfo>

#include "audio/external_player.h"
#include "audio/theater_host.h"
#include "library/files/winamp_playlist.h"
#include "library/model/song_iterators.h"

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
    const QString playlist = NewPrivatePlaylistPath();
    if (playlist.isEmpty())
        return false;
    const QString folder = QFileInfo(playlist).path();
    // The writer starts at the iterator's current song; a copy on the first one leaves the
    // caller's iterator where it was.
    auto walk = songs->CloneSongIterator();
    walk->FirstSong();
    if (!TWinampPlaylist::SaveSongsAsPlaylist(playlist, *walk, true)) {
        QDir(folder).removeRecursively();
        return false;
    }
    // The player may still read the previous playlist; it is replaced only now that a new one
    // is there, as one fixed file name would have been.
    if (!playlistFolder_.isEmpty())
        QDir(playlistFolder_).removeRecursively();
    playlistFolder_ = folder;
    host->OpenPlaylistWithPlayer(enqueue, playlist);
    return true;
}
