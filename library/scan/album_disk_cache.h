#pragma once

#include <QByteArray>
#include <QString>

class TAlbum;
class TAlbumList;
class TSongList;

// The album cache "MusicDB.mpc": every album of the library with its songs, one line per album,
// so that the library comes back at start without reading the folders.
//
// A line (ended by CR LF): "0", 0x1F, the folder (its bytes, UTF-8 unless the name is not),
// 0x1F, the album record (eight fields each ended by 0x1E: title or " " for none, artist,
// year, genre, rating, newest creation and write times as FILETIME decimals, the flag word),
// then one song record per song (song_record.h). Flag word: bit 0 MultiAlbum, 1
// VariousArtists, 2 UnknownArtist, 3 UnknownTitle, 4 IsSplit; with a chosen song order bit 9
// is set and bits 10 to 15 hold the comparator number. Lines are saved sorted by their bytes.
//
// Load and save run on the window thread, at window start and close; nothing is locked.
class TAlbumDiskCache {
public:
    explicit TAlbumDiskCache(bool enabled);

    // Creates gAlbumDiskCache and, when enabled, loads `path` (empty: the default path) into
    // `list`; then the folder scanner guesses start directories when it has none.
    static void OpenGlobal(bool enabled, TAlbumList* list, const QString& path = QString());
    // Saves an enabled cache to its file, then frees gAlbumDiskCache.
    static void CloseGlobal();
    // gCacheDir + "/MusicDB.mpc".
    static QString DefaultPath();

    // Appends the file's albums to `list` (Count tells how many). A file that does not match
    // the digest saved beside it ("MusicDB.mpc.crc"), an empty one included, gives no album, a
    // log line, a modified cache and Damaged: the owner has the start directories scanned to
    // build the library anew. Dropped and marked modified:
    // lines whose folder is shorter than 2 characters, lies outside every start directory of
    // gFileManager (only when it has any), or repeats an earlier line's folder. Always false.
    bool Load(TAlbumList* list, const QString& path);
    // Writes the library's albums (members of gLibraryCompilation that are not compilations)
    // when enabled and modified: after the daily backup, through a synced temporary file renamed
    // over the old one, so the file is never missing or cut; then its digest. True when written.
    // After a load that found the file damaged, a library still without an album is not
    // written: the damaged file stays for the next start to rebuild from.
    bool Save(const QString& path = QString());

    // Modified := Modified or flag (never cleared here).
    void SetModified(bool flag) { Modified = Modified || flag; }
    void AlbumChanged(TAlbum* album);
    void FolderChanged(const QString& folder);

    int Count = 0;
    QString FileName;
    bool Modified = false;
    bool Enabled;
    // The last Load found the file damaged (its owner has the library read again).
    bool Damaged = false;
};

// The text after the folder's 0x1F: the album record and the song records.
QByteArray AlbumToCacheRecord(const TAlbum& album);
// Reads an album record and its songs from [cursor, end) into `album`; true when exactly eight
// album fields came before the songs (or the end).
bool AlbumFromCacheRecord(TAlbum& album, const char* cursor, const char* end);
// Reads the song records after an album record ([cursor, end) starts after the first 0x1F)
// into `songs` for `album`; false for an empty text, a text starting with 0x1F, or a record
// without a track record (the songs read so far stay).
bool LoadSongsFromRecord(TSongList& songs, TAlbum* album, const char* cursor, const char* end);

// The one open cache; null while none is open.
extern TAlbumDiskCache* gAlbumDiskCache;
