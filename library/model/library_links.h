#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class TAlbum;
class TAlbumList;
class TCompilation;
class TSong;

// The model's calls into the library units built on it: the album cache (TAlbumDiskCache), the
// artist groups (gArtistCompilations, a TCompilationList) and the M3U playlist files. Each unit
// sets its hooks when it starts; an unset hook does nothing and answers "nothing found", so the
// model works alone (and in tests, where the hooks record calls). Window thread only.
struct TLibraryLinks {
    // TAlbumDiskCache.SetModified(true) on gAlbumDiskCache.
    std::function<void()> AlbumDiskCacheSetModified;
    // TCompilationList.AddAlbum / AddAlbums (from Start to the end) / RemoveAlbum on the artist
    // groups of the library.
    std::function<void(TAlbum* album)> ArtistCompilationsAddAlbum;
    std::function<void(TAlbumList* albums, int start)> ArtistCompilationsAddAlbums;
    std::function<void(TAlbum* album)> ArtistCompilationsRemoveAlbum;
    // True when the compilation is one of the artist groups (those are freed by their list).
    std::function<bool(const TCompilation* compilation)> ArtistCompilationsHolds;
    // The entry paths of an M3U file (the playlist reader); `relative` tells whether any entry
    // was relative.
    std::function<QStringList(const QString& file, bool& relative)> ReadPlaylist;
    // Writes the full paths as an M3U file, relative to its folder when asked; true when written.
    std::function<bool(const QString& file, const QStringList& paths, bool relative)> WritePlaylist;
};

extern TLibraryLinks gLibraryLinks;

// AlbumDiskCacheSetModified when set.
void MarkAlbumCacheModified();
