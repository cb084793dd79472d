#pragma once

#include "tags/toolkit/tag_texts.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// WMA attributes: reading all of a file's attributes into one record on a short-lived worker
// thread that is given 2,000 ms, and writing attributes back, through the metadata editor of
// platform/wmf (our stand-in for the Windows Media Format runtime). The tag facade reads and
// writes WMA tags here. Every operation may be called from any thread; none raises.

struct TWMATagData {
    QString EncodedBy, SdkVersion, Genre, Author, Title, AlbumTitle, AlbumArtist, Composer, Url, Year,
        Copyright, Description, Lyrics;
    int32_t UserRating = 0;  // shared user rating 0..99
    int32_t TrackNumber = 0;
    uint32_t Bitrate = 0;  // bit/s while reading, kbit/s after reading
    uint32_t FileSize = 0;  // low half of the "FileSize" attribute
    uint32_t Duration = 0;  // seconds
    bool IsVBR = false;
    bool HasPicture = false;
    QByteArray PictureData;  // the picture bytes (the record owns them)
    uint32_t PictureSize = 0;
    uint32_t PictureKind = 0;  // 1 BMP, 2 JPEG, 3 PNG
    QString PictureDescription;  // written only
};

void ClearWMATagData(TWMATagData& data);

// The record's texts for the tag facade: the artist is Author (which reading fills from the
// album artist when empty), the comment the "Description" the writer stores it as.
TagTexts WMATagTexts(const TWMATagData& data);

// Shared user rating to stars: 1-24 -> 1, 25-49 -> 2, 50-74 -> 3, 75-98 -> 4, 99 -> 5, else 0.
int WMARatingToStars(int rating);

// The runtime's major version (0 when unknown) and its "major.minor.release.build" text.
int GetWMVVersion();
QString GetWMVVersionStr();

// True when the runtime is usable; the first success logs "WM-API version: ...". A failure
// is never retried during the process.
bool LoadWMRuntime();

// Reads the attributes of the file on a worker thread, waiting at most 2,000 ms; the record
// and the count of main attributes found are filled only when the thread finished in time.
// A file whose opening costs the reading thread more than 200 ms of processor time (300 ms
// when writing) is refused; the machine's load, which only delays the thread, never is.
bool OpenWMAFile(const QString& fileName, TWMATagData& data, int& foundCount, bool readPicture);
bool OpenWMAFile(const QString& fileName, TWMATagData& data, bool readPicture);
// The same over a descriptor already open on the file `fileName` (the tag reader's), read from
// the file's start, so that the file is not opened a second time. The worker reads a duplicate
// of it: the caller's descriptor stays its own, also when the read does not end in time.
bool OpenWMAFile(const QString& fileName, int fd, TWMATagData& data, bool readPicture);

// Reads the attributes (no picture) of several files ahead, in one hand-over to the calling
// thread's worker, so that a folder's files do not each wait for the worker. Each file is
// given 2,000 ms from the end of the one before; one that hangs the reader is logged as a single
// read would be and not tried again, and a fresh worker reads the files after it. While the
// object lives, the descriptor form of OpenWMAFile on this thread takes a file's record from here
// (once, by name, without a picture); any other read is made as usual. A file changed since was
// changed after the caller listed it all the same, as with a read made later. One per thread at
// a time; the object belongs to the thread that made it.
class TWMAReadAhead {
public:
    explicit TWMAReadAhead(const QStringList& fileNames);
    ~TWMAReadAhead();
    TWMAReadAhead(const TWMAReadAhead&) = delete;
    TWMAReadAhead& operator=(const TWMAReadAhead&) = delete;

private:
    friend bool TakeWMAReadAhead(const QString& fileName, TWMATagData& data, bool& result, int64_t& fileSize);
    struct Records;
    std::unique_ptr<Records> records_;
    TWMAReadAhead* previous_;
};

// The answer the calling thread's read-ahead holds for the file (taken once, as the descriptor
// form of OpenWMAFile would take it), so that a reader that finds one need not open the file:
// false when there is none. Otherwise `result` is the read's answer and, when it is true, `data`
// the record and `fileSize` the size of the file the read opened.
bool TakeWMAReadAhead(const QString& fileName, TWMATagData& data, bool& result, int64_t& fileSize);

// For tests: called on the worker thread before each file is read (nullptr: none), so that a
// test can make the reader hang on a file. Set it while no read runs.
void SetWMABeforeReadForTests(std::function<void(const QString& fileName)> hook);

// The attribute reader the worker thread runs (directly callable; it does not time out); with
// a descriptor (not -1) it reads the file through that rather than opening `fileName`.
bool ShowTags(const QString& fileName, TWMATagData& data, int& foundCount, bool readPicture, int fd = -1);

// Attribute names with their texts, in writing order; "WM/Picture" entries take their value
// from the picture argument of SaveTags.
using TWMAAttributeList = std::vector<std::pair<QString, QString>>;

// Writes text attributes (empty values write nothing; a value replaces every attribute of its
// name) and, when given, the picture as "WM/Picture". A name containing "tracknumber" first
// deletes "WM/Track". The file is changed only when the whole write succeeds.
bool SaveTags(const QString& fileName, const TWMAAttributeList& attributes,
              const TWMATagData* picture = nullptr);

// Builds the list from the record's non-empty fields and saves it.
bool WriteWMATagData(const QString& fileName, const TWMATagData& data);
