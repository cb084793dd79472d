#pragma once

#include "library/model/album.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TAlbumList;
class TCompilationIterator;
class TFilterInExclude;
class TSongListIterator;

// An album made of songs of many albums: the whole library (gLibraryCompilation), the artist
// groups, playlists bound to M3U files, queues, history and chart lists. Its song list refers to
// the member albums' songs in play order (compilation comparator) and never frees them; the
// member list never frees its albums (FreeMembers does on request). Every change is told to the
// registered listeners, or collected while a playlist loads.
//
// Window thread only; listeners run inside the changing call.
class TCompilation : public TAlbum {
public:
    // Change kinds, OR-ed while loading.
    enum : unsigned char {
        kAlbumsAdded = 1,
        kContentsReplaced = 2,
        kAlbumRemoved = 4,
        kOrderChanged = 8,
        kLoadingEnded = 64,
    };
    using TChangeListener
        = std::function<void(TCompilation* sender, unsigned char kind, int index, TAlbum* album)>;

    TCompilation(const QString& title, const QString& playlistFile);
    ~TCompilation() override;

    bool EnsureLoaded() override;
    QString GetKey() const override;
    QString GetThumbnailName() const override;
    bool SetSongCompare(int order, bool resort) override;
    void RenameFolder(const QString& oldFolder, const QString& newFolder) override;
    TSongListIterator* GetSongIterator() override;
    int IndexOfTitle(const QString& title) const override;
    int IndexOfSong(const TSong* song) const override;
    bool IsPlaylist() const override { return !PlaylistFile.isEmpty(); }
    QString GetThumbnailPath() const override { return GetThumbnailName(); }

    // Empties members, exclusions and songs; nothing is notified.
    void Clear();
    // Empties songs and members; with `other`: takes it as the one member with its title,
    // folder, artist and genre; modified; kind 2.
    void CopyFrom(TAlbum* other);
    void ReplaceByFirstMember();
    // A member already: false. Else takes the album's folder, genre, artist and smaller year
    // where empty, the album (a compilation's members) and its songs join; kind 1; true.
    bool AddAlbum(TAlbum* album);
    void AddAlbumList(const TAlbumList& albums, TFilter* songFilter);
    bool InsertAlbum(TAlbum* album, int index);
    // The album's former member index, -1 for null.
    int RemoveAlbum(TAlbum* album);
    int RemoveAlbumRange(const TAlbumList& albums, int from, int count);
    void DropMember(TAlbum* album, bool byArtist);
    void DropMemberRange(const TAlbumList& albums, int from, int count);
    int IndexOfAlbum(const TAlbum* album) const;
    TAlbum* FindMember(const QString& artist, const QString& title) const;
    TCompilation* FindMemberByPath(const QString& path) const;
    TCompilation* FindMemberByTitle(const QString& title) const;
    TSong* FindSongInMembers(bool fuzzy, bool normalize, int track, const QString& title) const;
    // The first member album of that title (ignoring case) in that folder (exactly); null when
    // none.
    TAlbum* FindAlbumByTitleAndFolder(const QString& title, const QString& folder) const;
    // The first song of a member album with that file name (without its folder), title and
    // artist (all ignoring case) and track number; null when none.
    TSong* FindSong(const QString& fileName, const QString& title, const QString& artist, int track) const;
    int CollectAlbumsInFolder(const QString& folder, bool withSubfolders, TAlbumList& target);

    bool ContainsSong(const TSong* song) const;
    // The song's album joins first when it is no member; the song is added and included.
    int AddSong(TSong* song) override;
    // The song joins the song list (once) and its album the members when missing, without the
    // album's other songs; the exclusions are left as they are; modified. The song's index, -1
    // for null.
    int TakeSong(TSong* song);
    // The song of `list` before which `song` goes so that it stands among the listed songs of
    // its own album, in the album's song order: the first of them that the album orders after
    // it, else the song that follows the last of them; null when it goes at the end (also when
    // no song of its album is listed).
    static TSong* FindInsertPoint(const TSong* song, const TSongList* list);
    void IncludeSong(TSong* song, bool include, TSong* before);
    bool RemoveSong(TSong* song);
    void MoveSong(int from, int to);
    // The next song after `song` (held by `list` when given); null when none.
    TSong* NextSongAfter(TSong* song, const TSongList* list);

    // The library song of the file (its album joins the members when needed), placed before
    // `before` (the compilation itself as `before`: at the end) unless `lookOnly`; see the .cpp.
    TSong* AddSongFile(const QString& path, TModelItem* before, bool quiet, bool allowDuplicate,
                       bool lookOnly);
    TSong* AddSongFiles(const QStringList& paths, TAlbumList* albumsOut, TModelItem* before, bool lookOnly);
    TSong* AddIteratedSongs(TSongListIterator& iterator, TModelItem* before, bool lookOnly);

    // Reads the M3U file (Path, else PlaylistFile) through the playlist reader; the songs the
    // library holds join. The number of songs found; not modified afterwards.
    int LoadPlaylist(const QString& path, bool notify);
    // Writes the songs (those `filter` accepts) through the playlist writer when the target is
    // another file or the compilation is modified; see the .cpp.
    bool SaveToPlaylist(const QString& path, bool remember, TFilter* filter);
    bool SetPlaylistFile(const QString& newPath);

    // One listener per owner (a second registration of the same owner is ignored).
    void AddChangeListener(void* owner, const TChangeListener& handler);
    void RemoveChangeListener(void* owner);
    void Notify(unsigned char kind, TAlbum* album, int index);
    void EndLoading();

    void Resort(bool albums, bool songs, bool withAlbumSongs);
    void OrderAlbumsBySongs();
    int MembersFromSongs();
    int SongsFromMembers();
    int SyncAlbumSongs(TAlbum* album, bool removeOnly);

    QString GetPlaylistName() const;
    QString JoinMemberArtists(bool withTitles, const QString& separator) const;
    QString GetArtistSummary() const;
    void FreeMembers(bool really);
    void FreeMemberCompilations(bool really);

    // Loading time of every playlist read so far, in milliseconds.
    static qint64 PlaylistLoadingTime();

    QString PlaylistFile;
    bool Modified = false;
    std::unique_ptr<TAlbumList> Members;
    std::unique_ptr<TCompilationIterator> OwnIterator;
    std::unique_ptr<TFilterInExclude> Exclusions;
    bool Loading = false;
    unsigned char PendingChanges = 0;
    bool RelativePaths = false;
    bool Silent = false;

private:
    struct Listener {
        void* owner;
        TChangeListener handler;
    };
    void takeTexts(const TAlbum& album);
    std::vector<Listener> listeners_;
};
