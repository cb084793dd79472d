#pragma once

#include "library/scan/file_manager.h"
#include "library/scan/known_song_records.h"

#include <QString>

#include <array>
#include <memory>
#include <mutex>

class TAlbum;
class TAlbumList;

// The kinds of the result message (kResultMessage) that the scanner posts: a request started,
// and an album found or a request finished.
inline constexpr unsigned kScanStarted = 31;
inline constexpr unsigned kScanResult = 11;

// The album lists of a scan request (TScanInfo::Albums).
inline constexpr int kLibraryAlbums = 0;  // the library's albums in the folder before the scan
inline constexpr int kFoundAlbums = 1;  // found by the scan; after the merge, those added
inline constexpr int kUpdatedAlbums = 2;  // library albums the merge changed
inline constexpr int kUnchangedAlbums = 3;  // library albums the scan found as they were
inline constexpr int kRemovedAlbums = 4;  // library albums the scan no longer found

// One scan request: a folder (with or without subfolders) or a single file.
class TScanInfo {
public:
    TScanInfo(const QString& folder, bool withSubfolders);
    static TScanInfo* CreateForFile(const QString& file);
    ~TScanInfo();
    TScanInfo(const TScanInfo&) = delete;
    TScanInfo& operator=(const TScanInfo&) = delete;

    bool IsSingleFile() const { return !SingleFile.isEmpty(); }
    // The parent folder of the single file, else the folder.
    QString GetFolder() const;
    // Adds an album the window found to Albums[1], which the scan thread counts meanwhile.
    void AddFoundAlbum(TAlbum* album);
    // The outcome of the merge in place of the found albums: the albums added, updated,
    // unchanged and removed (lists 1 to 4).
    void SetMergedAlbums(std::unique_ptr<TAlbumList> added, std::unique_ptr<TAlbumList> updated,
                         std::unique_ptr<TAlbumList> unchanged, std::unique_ptr<TAlbumList> removed);
    // The counts of Albums[1] to [4], read on the scan thread while the window adds to them.
    std::array<int, 4> CountAlbums() const;

    QString Folder;
    // Indexed by kLibraryAlbums to kRemovedAlbums; [1] to [4] are filled by the window while it
    // merges the results. The lists never own their albums.
    std::array<std::unique_ptr<TAlbumList>, 5> Albums;
    bool WithSubfolders = false;
    // The folder being read (scan thread); its text shares no buffer with the found albums.
    QString StatusFolder;
    QString SingleFile;
    // The album being filled (scan thread), not owned.
    TAlbum* CurrentAlbum = nullptr;
    // The records of the library's songs in the folder, made before the scan thread takes the
    // request and then the scan thread's alone.
    TKnownSongRecords KnownSongs;
    TScanProgressEvent AfterSong;
    TScanProgressEvent BeforeFile;

private:
    mutable std::mutex albumsLock_;  // Albums[1] to [4] while the scan runs
};

// What the scanner posts. An album-found result owns its album until the receiver takes it
// (TakeAlbum); a finished result never carries one.
class TScanResult {
public:
    TScanResult(TScanInfo* request, TAlbum* album, bool finished, bool aborted);
    ~TScanResult();
    TScanResult(const TScanResult&) = delete;
    TScanResult& operator=(const TScanResult&) = delete;

    // The album, now the caller's; null afterwards.
    TAlbum* TakeAlbum();

    bool Finished;
    bool Aborted;
    // Not owned: the window frees the request after its finished or aborted result.
    TScanInfo* Request;
    TAlbum* Album;
    bool SingleFile;
};

// Frees a result nobody will merge: a finished one takes its request along.
void DiscardScanResult(TScanResult* result);

// A status snapshot of a request, for dialogs and progress callbacks.
class TScanInfoShort {
public:
    // Copies the request when given; the current file name is the last component of path and
    // the current folder its parent.
    TScanInfoShort(const TScanInfo* request, bool aborted, bool finished, const QString& path);
    bool IsDone() const { return Finished || Aborted; }
    void Update(const TScanInfo* request, bool finished, bool aborted);

    QString Folder;
    QString CurrentFolder;
    QString CurrentFileName;
    std::array<int, 4> Counts {};
    bool Aborted = false;
    bool Finished = false;
};
