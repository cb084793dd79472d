#pragma once

#include "library/model/model_item.h"

#include <QString>

#include <cstdint>
#include <memory>

class TAlbum;
class TMP3Tag;

// One audio file of the library: it owns the file's track record, carries the song's rating,
// knows the album whose song list holds it and caches its lyrics state. Songs are made from a
// freshly read track record or from a song record of the album cache (song_record.h).
//
// No locking: songs are built on the scanner's thread and then used by the window thread only.
class TSong : public TModelItem {
public:
    // A new song over `tag` (not null), taking it. The rating comes from the record and the
    // ratings store (see the .cpp); a record without an owner gets this song as its owner.
    TSong(TAlbum* album, std::unique_ptr<TMP3Tag> tag);
    // A song without a track record (unrated), as a cache record that holds none gives.
    explicit TSong(TAlbum* album);
    ~TSong() override;

    // Frees the track record alone.
    void DropTag();
    // The ratings store's rating for the song, when there is a record and a store; a -2 answer
    // keeps the rating.
    void RefreshRating();
    void SetRating(int value) { Rating = value; }

    // Merges a re-read record of the same file (newTag stays the caller's); givenRating -5 means
    // no rating known. True when anything changed.
    bool MergeTag(const TMP3Tag& newTag, int givenRating);
    // False for a null or invalid record. A song with a record merges it (MergeTag, -5, whose
    // answer it gives) and leaves `newTag` with the caller; a song without one takes it (moved
    // from `newTag`), true.
    bool AssignTag(std::unique_ptr<TMP3Tag>& newTag);
    // A copy: the record copied, the same album, rating, lyrics state and cache flags. The
    // caller owns it.
    TSong* Clone() const;

    // The cached lyrics state (0 not yet asked, 3 stored, 4 instrumental, 5 none); asks the
    // lyrics store once when it exists.
    int GetLyricsState();
    // Bit 0 of CacheFlags: the song's artist differs from its album's.
    bool HasOwnArtist() const { return (CacheFlags & 1) != 0; }

    // Paths compare exactly: names that differ in case are different files here.
    bool HasPath(const QString& path) const;
    // When HasPath(oldPath): the record's path becomes newPath; true then.
    bool ReplacePath(const QString& oldPath, const QString& newPath);
    // Moves the record's path from one folder prefix to another (a renamed folder).
    void RebasePath(const QString& oldFolder, const QString& newFolder);

    // Shorthands for the record's fields; empty or 0 without a record.
    QString Title() const;
    QString Artist() const;
    QString AlbumTitle() const;
    QString FullPath() const;
    QString FileName() const;
    int TrackNumber() const;
    int Duration() const;

    // The pointers first and the four numbers together: a library holds songs by the hundred
    // thousand, and this order leaves no padding.
    std::unique_ptr<TMP3Tag> Tag;
    TAlbum* Album = nullptr;  // not owned
    int32_t PlayedSeconds = 0;
    int32_t Rating = -2;
    int32_t LyricsState = 0;
    uint32_t CacheFlags = 0;  // bit 0 own artist, bit 1 own album title (set from the cache)

private:
    void mergeRating(const TMP3Tag& newTag, int givenRating, bool namesChanged);
};

// For an album (a compilation included): the album and no song; for a song: its album and the
// song; for null or anything else both null.
void SplitAlbumOrSong(TModelItem* item, TAlbum*& album, TSong*& song);
// A song's album; any other item unchanged; null gives null.
TModelItem* OwnerAlbumOf(TModelItem* item);
// The album of an album (itself) or of a song; null for anything else.
TAlbum* AlbumOf(TModelItem* item);
