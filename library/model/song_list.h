#pragma once

#include "foundation/text/string_list.h"
#include "library/model/iterator_pool.h"
#include "library/model/x_list.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TAlbum;
class TAlbumList;
class TFilter;
class TMP3Tag;
class TSong;
class TSongListIterator;

// The song comparators: numbers 0..7 are gSongCompareModes (song_orders.h); the compilation
// comparator orders songs of different albums by their albums.
constexpr int kCompilationSongCompare = 8;

// The songs of an album or a compilation. The list never frees its songs (an album frees its
// own; compilations refer to other albums' songs); songs released from it go to the pending
// list, freed when the model shuts down. Paths compare exactly (names differing in case are
// different files here).
class TSongList : public TXList {
public:
    explicit TSongList(TAlbum* album = nullptr);
    ~TSongList() override;

    std::unique_ptr<TListIterator> CreateIterator() override;

    TSong* GetSong(int index) const;
    void PutSong(int index, TSong* song);
    // A pooled copy of the own iterator moved to the first song.
    TPooled<TSongListIterator> NewIterator();

    // -1 for null; with `unique` a listed song gives its index. With `insertByTrack` the song
    // goes among the songs of its album by track number, else it is appended. A compilation's
    // list marks the compilation modified.
    int AddSong(TSong* song, bool unique, bool insertByTrack);
    void AddSongs(const TSongList& other, bool unique, TFilter* filter);
    void AddAlbumsSongs(const TAlbumList& albums, bool unique);
    // The listed song of the path (given only with `returnExisting`, `existed` true), or a new
    // song of this list's album read from the file.
    TSong* AddFile(const QString& path, bool returnExisting, bool& existed);
    // The same with a ready record; a new song takes it (moved from `track`).
    TSong* AddTag(std::unique_ptr<TMP3Tag>& track, bool returnExisting, bool& existed);
    // Reads the folder's audio files into new songs of this list's album, then sorts; the
    // number added.
    int ReadFolder(const QString& folder, bool withSubfolders);
    void LoadRatings();
    void ReleaseSong(TSong* song);
    void ReleaseAll();
    void RemoveSongsOfAlbum(const TAlbum* album);
    // Sets the comparator and sorts when it differs.
    void SetCompare(int compare);
    // Sorts with the comparator unless it is order 7 (no order).
    void Sort();
    // Each song of `other` that matches a song of this list (by path, else by album and title)
    // leaves `other`, its record merged in with `mergeTags`: freed here, or with `spent` given,
    // appended to it for the caller to free. The songs left in `other` join this list.
    bool MergeSongs(TSongList& other, bool keepMissing, bool syncCompilation, bool mergeTags, bool onlyAlbum,
                    std::vector<TSong*>* spent = nullptr);

    int IndexOfPath(QStringView path) const;
    int IndexOfName(const QString& fileName) const;
    TSong* FindTitle(bool fuzzy, bool normalize, int track, const QString& title) const;
    int FindTitleFuzzy(const QString& title, int track, bool byTrack, double closeness) const;
    int IndexOfAlbumAndTitle(const QString& albumTitle, const QString& title, double closeness) const;

    bool ReplaceSongPath(const QString& oldPath, const QString& newPath);
    // Releases and deletes the last song of the path and gives it; null when none.
    TSong* RemovePath(const QString& path);
    // The first song of the record's path takes it (TSong::AssignTag).
    TSong* UpdateTag(std::unique_ptr<TMP3Tag>& track, bool& changed);
    TSong* MergeTagOrAdd(std::unique_ptr<TMP3Tag>& track, bool& changed);
    double AverageRating(double unratedValue) const;
    // A new list (the caller owns it and the cloned songs).
    TSongList* Clone() const;
    double BestMatchScore(const QString& text) const;
    bool AnyAccepted(TFilter* filter) const;

    int Compare = 2;
    bool RatingsLoaded = false;
    TAlbum* Album = nullptr;  // the owning album or compilation; not owned

private:
    int insertPositionByTrack(const TSong* song) const;
    std::unique_ptr<TSongListIterator> ownIterator_;
};

// Songs released from song lists while other objects may still point to them; freed by
// FreePendingSongs at the model's shutdown.
void AddPendingSongFree(TSong* song);
int PendingSongFreeCount();
void FreePendingSongs();

// The full paths of the songs an iterator yields from where it stands, each carrying its song.
std::unique_ptr<TXStringList> SongPathList(TSongListIterator& iterator);
