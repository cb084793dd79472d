#pragma once

// What the batch cover and lyrics update works on, without its window: one record per song
// (TImageLyricsBatchInfo), the collecting of songs from the library or from the album browser's
// list, and the work done for one file on the worker thread (ProcessBatchFile).
//
// A record is made and freed on the window thread. While it is queued, the worker owns its
// result fields (the two statuses) and the window reads them only from the report that follows;
// everything else of it is fixed once the list is filled. The record holds a private copy of
// its album, so that the worker never reads an album of the library the window thread may be
// changing.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TAlbum;
class TAlbumListIterator;
class TLyrics;
class TMP3Tag;

// The options at the moment the list was filled.
struct TBatchOptions {
    bool UpdateImages = true;
    bool OverwriteImages = false;
    bool ConvertToJpeg = false;
    bool UpdateLyrics = true;
    // Kept with each record; no step consults it (the writer replaces the lyrics it writes).
    bool OverwriteLyrics = false;
    bool CreateID3v2 = true;
};

// A status column's result; the window shows the text of gBatchStrings for it.
enum class TBatchStatus { None, NotPossible, Saved, Failed, NoLyrics, NoImage };

// Where the record stands in a run: queued by the window, taken by the worker (its report is on
// the way), or neither.
enum class TBatchRunState { Idle, Queued, InHand };

class TImageLyricsBatchInfo {
public:
    TImageLyricsBatchInfo();
    ~TImageLyricsBatchInfo();
    TImageLyricsBatchInfo(const TImageLyricsBatchInfo&) = delete;
    TImageLyricsBatchInfo& operator=(const TImageLyricsBatchInfo&) = delete;

    std::unique_ptr<TMP3Tag> Tag;  // a copy of the song's tag; its path is the file written
    int Index = 0;  // the row's position in the list
    std::shared_ptr<TAlbum> Album;  // a copy of the song's album, shared by its songs' records
    QString Lyrics;  // the stored lyrics when "Update Lyrics" was on, else empty
    TBatchStatus ImageStatus = TBatchStatus::None;
    TBatchStatus LyricsStatus = TBatchStatus::None;
    TBatchOptions Options;
    std::atomic<TBatchRunState> RunState {TBatchRunState::Idle};
};

// The songs of every album of the list (the library when the iterator is null, else the
// iterator's list from its first album on), in album order, as records with the options and,
// with "Update Lyrics", the lyrics of the store (which may be null). A path met again is left
// out. The walk stops when the iterator gives no album, comes back to its first one, or has
// made as many steps as its list has entries. The iterator itself does not move. Window thread.
std::vector<std::unique_ptr<TImageLyricsBatchInfo>>
CollectBatchSongs(TAlbumListIterator* iterator, const TBatchOptions& options, TLyrics* lyricsStore);

// Only MP3 and WMA files can take a picture and lyrics (by the lower-case extension).
bool CanWritePictureAndLyrics(const QString& path);

// The picture-and-lyrics writer: (audio file, picture file or empty, convert to JPEG, create an
// ID3v2 tag, lyrics or empty) → success. The program's is TMP3Tag::WritePictureAndLyrics.
using TBatchWriter = std::function<bool(const QString& file, const QString& picture, bool convertToJpeg,
                                        bool createID3v2, const QString& lyrics)>;
TBatchWriter DefaultBatchWriter();

// The work for one record on the worker thread. Without "Update Images" and without lyrics both
// statuses stay None and nothing is written. Otherwise the picture is, with "Update Images", the
// first of the album's pictures; the writer runs when there is a picture or lyrics to write.
// Lyrics status: "no lyrics" without lyrics, else saved or failed by the writer's answer; image
// status: "no image" without "Update Images" or without a picture, else saved or failed by the
// same answer. Any thread; nothing raises.
void ProcessBatchFile(TImageLyricsBatchInfo& item, const TBatchWriter& write);

// The text of a status from the window's texts "gBatchStrings" (entries 2, 4, 5, 6, 7); empty
// for None.
QString BatchStatusText(TBatchStatus status, const QStringList& texts);

// The built-in English "gBatchStrings": "Cancel", "Start", "not possible", "%d of %d files
// processed", "saved", "failed", "no lyrics", "no image".
QStringList BuiltInBatchStrings();
