#pragma once

#include "library/model/model_item.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TCompilation;
class TFilter;
class TMP3Tag;
class TSong;
class TSongList;
class TSongListIterator;

// One album of the library, as a rule the audio files of one folder. It owns its songs in a song
// list and derives its title, artist, genre and year from them by a majority analysis
// (AnalyseAlbum) that recognises albums of various artists, folders of several albums, unknown
// artists and titles and multi-disc titles. TCompilation derives from it.
//
// No locking: albums are built and analysed on the scanner's thread and then used by the window
// thread only; the analysis reads gMultiAlbumSettings without a lock.
class TAlbum : public TModelItem {
public:
    explicit TAlbum(const QString& folder = QString());
    // Fires OnDestroy, then frees every song of the list (a compilation empties its list first).
    ~TAlbum() override;

    // An album filled from one audio file: the file's times, its track record (FillFromTag);
    // with `withSong` the record becomes the first song. Null path: an empty album.
    static TAlbum* CreateFromFile(const QString& path, bool withSong);
    // A new album read from the folder's audio files (LoadFromFolder).
    static TAlbum* CreateFromFolder(const QString& folder, bool withRatings);
    static TAlbum* CreateForFolder(const QString& folder) { return CreateFromFolder(folder, false); }

    // The defaults: SongOrder -1, Rating -2, flags false, texts, times, keys and statistics
    // empty, no group and no OnDestroy. The song list is kept.
    void Reset();

    // --- virtual operations (TCompilation overrides most) ---------------------------------
    // The album rating from the ratings store (once; with `withSongs` the songs' too).
    virtual int LoadRating(bool withSongs);
    virtual bool EnsureLoaded();
    // The album key: decimal CRC-32 of folder, artist and title; "0" when all are empty.
    virtual QString GetKey() const;
    virtual QString GetThumbnailName() const;
    // No effect (false) when `compare` is the song list's; else sets it, SongOrder follows,
    // re-sorts with `resort`, marks the album cache modified, true.
    virtual bool SetSongCompare(int order, bool resort);
    // When the album is no playlist and lies in oldFolder: folder and song paths move below
    // newFolder.
    virtual void RenameFolder(const QString& oldFolder, const QString& newFolder);
    virtual bool IsSpecial() const { return false; }
    // The song joins in unique mode and gets this album; its index.
    virtual int AddSong(TSong* song);
    // The album's own song iterator moved to the first song.
    virtual TSongListIterator* GetSongIterator();
    // Index of the first song whose title equals `title` (ASCII case ignored); -1.
    virtual int IndexOfTitle(const QString& title) const;
    virtual int IndexOfSong(const TSong* song) const;
    // A new album with the same folder and nothing else (the caller owns it).
    virtual TAlbum* CreateEmptyCopy() const;
    // "m3u" in the folder or the title, ignoring case.
    virtual bool IsPlaylist() const;
    virtual QString GetThumbnailPath() const;

    // --- filling --------------------------------------------------------------------------
    // Sets the folder; an album with songs answers their count. Otherwise reads the folder's
    // audio files (no subfolders) and re-analyses; with `withRatings` loads the ratings at the
    // end in every case.
    int LoadFromFolder(const QString& folder, bool withRatings);
    // Verified, rating no longer loaded; with songs: AnalyseAlbum and a sort of the songs.
    void Reanalyse();
    // Artist, title, year, folder, genre and the file times from a track record. With
    // `addAsSong` a new song over the record (taken) joins; without it the record stays the
    // caller's. With `loadRatings` LoadRating(addAsSong).
    void FillFromTag(std::unique_ptr<TMP3Tag>& track, bool loadRatings, bool addAsSong);
    // Copies every field except OnDestroy into target; with `withSongs` the target's songs are
    // replaced by clones of these.
    void CopyTo(TAlbum& target, bool withSongs) const;
    TAlbum* Copy(bool withSongs) const;

    // --- songs ----------------------------------------------------------------------------
    // The song of the path, or a new song read from the file; null when the file has no
    // usable record (or when it existed and `returnExisting` is false).
    TSong* AddSongFile(const QString& path, bool returnExisting);
    // By path: the first song with that full path. By name: from one place after the previous
    // hit (one hint for all albums), wrapping once. -1 when none.
    int FindSongIndex(const QString& text, bool byPath) const;
    bool HasSongNamed(QStringView name) const;
    bool ReplaceSongPath(const QString& oldPath, const QString& newPath);
    // Removes the last song of that path (to the pending list), re-analyses; a playlist artist
    // group loses it too. False without songs or match.
    bool RemoveSongFile(const QString& path);
    // Hands the record to the song of its path (TSong::AssignTag); re-analyses when found.
    TSong* UpdateSongTag(std::unique_ptr<TMP3Tag>& track, bool& changed);
    // Merges the record into the song of its path or adds a new song; re-analyses.
    TSong* MergeSongTag(std::unique_ptr<TMP3Tag>& track, bool& changed);
    // Each song of the list becomes this album's (unique).
    void AdoptSongs(const TSongList& songs);
    bool PlaytimeReaches(int seconds, TFilter* filter);
    int GetPlaytime(TFilter* filter);

    // --- merging, renaming ----------------------------------------------------------------
    // Takes a rescan of the same folder into this album; true when anything changed. The
    // rescanned songs merged into songs of this album are freed, or with `spent` given, appended
    // to it for the caller to free.
    bool MergeFrom(TAlbum& rescanned, bool tagsOnly, std::vector<TSong*>* spent = nullptr);
    // After this rescan was merged into another album: the songs the other album took leave
    // this one's list, so that freeing this album frees only the songs still its own.
    void ReleaseTakenSongs();
    // Carries the album rating to the new names in the store; true when they differ.
    bool SetTitleAndArtist(const QString& artist, const QString& title);
    void SetTitle(const QString& title) { Title = title; }
    void SetRating(int value) { Rating = value; }
    // TitleKey and ArtistKey made from Title and Artist; kept as they are while both texts are
    // still those they were made from (a library's albums are indexed again on every merge).
    void UpdateMatchKeys();
    // The earlier of the two newest file times.
    uint64_t GetDateAdded() const;
    uint64_t GetCreationTime64() const { return NewestCreationTime; }
    uint64_t GetWriteTime64() const { return NewestWriteTime; }
    void SetCreationTime64(uint64_t time) { NewestCreationTime = time; }
    void SetWriteTime64(uint64_t time) { NewestWriteTime = time; }

    // --- texts for display, keys and picture folders (album_texts.cpp) --------------------
    QString GetArtistText() const;
    QString GetTitleText() const;
    QString GetArtistOrFolder() const;
    QString GetTitleOrFolder() const;
    QString GetRatingText() const;
    QString GetYearText() const { return QString::number(Year); }
    QString GetParentFolder() const;
    QString FormatPlaytime(TFilter* filter);
    // AgeText of the days since GetDateAdded (`now` a FILETIME); empty when not earlier.
    QString GetAgeText(uint64_t now) const;
    QString GetDateAddedText() const;
    double GetAverageRating() const;
    QString GetAverageRatingText() const;
    // The best MatchScore of `text` in the song titles and the songs' own artists.
    double GetMatchScore(const QString& text) const;
    // The best MatchScore of `term` in the song titles alone; 0 without songs.
    double BestSongTitleScore(const QString& term) const;
    int64_t GetTotalSize() const;
    int GetAverageBitrate() const;
    // `dateTime` in days since 1899-12-30 (UTC), as the charts keep it.
    bool IsNewerThan(double dateTime) const;
    QString GetImageStoreFolder() const;
    QString GetArtistKey() const;
    QString GetPictureFolder() const;
    QString GetCoverFileName(const QString& pattern, const QString& extension) const;

    int32_t Year = 0;
    QString Title;
    QString Artist;
    QString Genre;
    bool RatingLoaded = false;
    int32_t SongOrder = -1;  // -1 automatic, else an index of gSongCompareModes
    bool IsSplit = false;
    TCompilation* ArtistGroup = nullptr;  // not owned
    bool UnknownArtist = false;
    bool UnknownTitle = false;
    bool VariousArtists = false;
    bool MultiAlbum = false;
    uint64_t NewestCreationTime = 0;  // FILETIME
    uint64_t NewestWriteTime = 0;
    QString Folder;
    std::function<void(TAlbum* sender)> OnDestroy;
    std::unique_ptr<TSongList> Songs;
    int32_t Rating = -2;
    std::unique_ptr<TSongListIterator> SongIterator;
    bool Verified = false;
    int32_t PlayedSeconds = 0;
    int32_t PlayCount = 0;
    double LastPlayed = 0;
    QString TitleKey;
    QString ArtistKey;
    double SearchScore = 0;

private:
    // The texts the match keys were made from.
    QString keyedTitle_;
    QString keyedArtist_;
    bool keysMade_ = false;
};

// The album analysis over the songs in their current order; true when a flag or a derived
// field changed. See album_analysis.cpp.
bool AnalyseAlbum(TAlbum& album);

// The comparator number an album's song list uses, -1 when it has none (null included).
int SongCompareOfAlbum(const TModelItem* item);
