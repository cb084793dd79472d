#include "library/scan/album_disk_cache.h"

#include "foundation/files/daily_backup.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "library/model/song_record.h"
#include "library/scan/album_cache_digest.h"
#include "library/scan/file_manager.h"
#include "platform/files/file_name_bytes.h"
#include "tags/facade/mp3_tag.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <charconv>
#include <vector>

TAlbumDiskCache* gAlbumDiskCache = nullptr;

namespace {

constexpr char kCacheFieldEnd = '\x1E';
constexpr char kRecordEnd = '\x1F';
constexpr char kCacheLineEnd[] = "\r\n";

constexpr int kMultiAlbumFlag = 1;
constexpr int kVariousArtistsFlag = 2;
constexpr int kUnknownArtistFlag = 4;
constexpr int kUnknownTitleFlag = 8;
constexpr int kSplitFlag = 16;
constexpr int kSongOrderFlag = 512;
constexpr int kSongOrderShift = 10;

qint64 fieldNumber(const char* begin, const char* end)
{
    qint64 value = 0;
    std::from_chars(begin, end, value);
    return value;
}

QString fieldText(const char* begin, const char* end)
{
    QString text = QString::fromUtf8(begin, end - begin);
    // Text that is not ASCII decodes into a block larger than itself; a record takes in only a
    // text that fills its block without a copy, and the album's songs share its title and artist.
    text.squeeze();
    return text;
}

void appendField(QByteArray& out, const QByteArray& text)
{
    out.append(text);
    out.append(kCacheFieldEnd);
}

void appendNumber(QByteArray& out, qint64 value)
{
    appendField(out, QByteArray::number(value));
}

int flagWord(const TAlbum& album)
{
    int flags = (album.MultiAlbum ? kMultiAlbumFlag : 0) | (album.VariousArtists ? kVariousArtistsFlag : 0)
        | (album.UnknownArtist ? kUnknownArtistFlag : 0) | (album.UnknownTitle ? kUnknownTitleFlag : 0)
        | (album.IsSplit ? kSplitFlag : 0);
    if (album.SongOrder != -1)
        flags |= kSongOrderFlag | ((SongCompareOfAlbum(&album) & 0x3F) << kSongOrderShift);
    return flags;
}

void applyFlagWord(TAlbum& album, int flags)
{
    if (flags == 0)
        return;
    album.MultiAlbum = flags & kMultiAlbumFlag;
    album.VariousArtists = flags & kVariousArtistsFlag;
    album.UnknownArtist = flags & kUnknownArtistFlag;
    album.UnknownTitle = flags & kUnknownTitleFlag;
    album.IsSplit = flags & kSplitFlag;
    album.SongOrder = (flags & kSongOrderFlag) ? (flags >> kSongOrderShift) & 0x3F : -1;
}

// A field whose text most often repeats from one line to the next: the file is ordered by
// folder, so an artist's albums follow each other, and most share a genre. While the bytes
// repeat, the albums share one text (and, through the album, so do their songs).
class RepeatedField {
public:
    const QString& Text(const char* begin, const char* end)
    {
        const QByteArrayView bytes(begin, end - begin);
        if (!held_ || bytes != QByteArrayView(bytes_)) {
            bytes_ = bytes.toByteArray();
            text_ = fieldText(begin, end);
            held_ = true;
        }
        return text_;
    }

private:
    bool held_ = false;
    QByteArray bytes_;
    QString text_;
};

void applyAlbumField(TAlbum& album, int index, const char* begin, const char* end)
{
    thread_local RepeatedField artist;
    thread_local RepeatedField genre;
    switch (index) {
    case 1:
        album.Title = (end - begin == 1 && *begin == ' ') ? QString() : fieldText(begin, end);
        break;
    case 2:
        album.Artist = artist.Text(begin, end);
        break;
    case 3:
        album.Year = static_cast<int32_t>(fieldNumber(begin, end));
        break;
    case 4:
        album.Genre = genre.Text(begin, end);
        break;
    case 5:
        album.Rating = static_cast<int32_t>(fieldNumber(begin, end));
        break;
    case 6:
        album.NewestCreationTime = static_cast<uint64_t>(fieldNumber(begin, end));
        break;
    case 7:
        album.NewestWriteTime = static_cast<uint64_t>(fieldNumber(begin, end));
        break;
    case 8:
        applyFlagWord(album, static_cast<int>(fieldNumber(begin, end)));
        break;
    default:
        break;
    }
}

// The library album list the cache saves.
const TAlbumList& libraryAlbums()
{
    return *gLibraryCompilation->Members;
}

// One parsed line of the file: the folder and where its album text lies.
struct CacheLine {
    const char* folderBegin;
    const char* folderEnd;
    const char* recordBegin;
    const char* end;
};

// Splits [begin, end) into its folder and record; false for a line without 0x1F.
bool splitLine(const char* begin, const char* end, CacheLine& line)
{
    const char* first = std::find(begin, end, kRecordEnd);
    if (first == end)
        return false;
    line.folderBegin = first + 1;
    line.folderEnd = std::find(line.folderBegin, end, kRecordEnd);
    line.recordBegin = line.folderEnd == end ? end : line.folderEnd + 1;
    line.end = end;
    return true;
}

}  // namespace

TAlbumDiskCache::TAlbumDiskCache(bool enabled) : Enabled(enabled)
{}

QString TAlbumDiskCache::DefaultPath()
{
    return JoinPath(gCacheDir, QStringLiteral("MusicDB.mpc"));
}

void TAlbumDiskCache::OpenGlobal(bool enabled, TAlbumList* list, const QString& path)
{
    delete gAlbumDiskCache;
    gAlbumDiskCache = new TAlbumDiskCache(enabled);
    gLibraryLinks.AlbumDiskCacheSetModified = [] {
        if (gAlbumDiskCache)
            gAlbumDiskCache->SetModified(true);
    };
    if (!enabled)
        return;
    gAlbumDiskCache->Load(list, path);
    // Only now does the library show which folders it spans.
    if (gFileManager)
        gFileManager->GuessStartDirectories();
}

void TAlbumDiskCache::CloseGlobal()
{
    if (!gAlbumDiskCache)
        return;
    if (gAlbumDiskCache->Enabled)
        gAlbumDiskCache->Save(gAlbumDiskCache->FileName);
    delete gAlbumDiskCache;
    gAlbumDiskCache = nullptr;
}

void TAlbumDiskCache::AlbumChanged(TAlbum*)
{
    if (Enabled)
        Modified = true;
}

void TAlbumDiskCache::FolderChanged(const QString&)
{
    if (Enabled)
        Modified = true;
}

bool TAlbumDiskCache::Load(TAlbumList* list, const QString& path)
{
    Count = 0;
    Damaged = false;
    if (!list || !Enabled)
        return false;
    FileName = path.isEmpty() ? DefaultPath() : path;
    QFile file(FileName);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly)) {
        // The cache of a large library is many megabytes: mapped, its pages come straight from
        // the system's file cache, where a copy would first be given fresh memory page by page
        // (the larger part of a first start's reading). The mapping lives as long as `file`; the
        // file is only ever replaced whole, never written in place.
        const qint64 size = file.size();
        if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr)
            data = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(size));
        else
            data = file.readAll();
    }
    // An empty file is checked too: a save killed after it made the new file leaves it so.
    if (file.isOpen() && !CacheMatchesDigest(FileName, data)) {
        // Flipped bits still parse as other albums: none is taken, the scan finds them all again
        // and the next save writes a sound cache.
        LogLine(QStringLiteral("MusicDB: damaged, the library is read again from its folders"));
        Modified = true;
        Damaged = true;
        return false;
    }
    if (data.isEmpty())
        return false;
    if (data.contains('\0')) {
        data.replace('\0', '\x14');
        LogLine(QStringLiteral("MusicDB: found Zero"));
    }
    LogLine(QStringLiteral("File Manager loading data begin"));
    const bool checkStartDirectories = gFileManager && gFileManager->GetStartDirectoryCount() > 0;
    QSet<QString> folders;
    const char* cursor = data.constData();
    const char* const dataEnd = cursor + data.size();
    for (;;) {
        const char* lineEnd = std::search(cursor, dataEnd, kCacheLineEnd, kCacheLineEnd + 2);
        if (lineEnd == dataEnd)
            break;
        const char* lineBegin = cursor;
        cursor = lineEnd + 2;
        CacheLine line;
        if (!splitLine(lineBegin, lineEnd, line))
            continue;
        const QString folder = DecodeFileNameBytes(
            QByteArray::fromRawData(line.folderBegin, line.folderEnd - line.folderBegin));
        if (folder.size() < 2 || (checkStartDirectories && !gFileManager->IsInStartDirectory(folder))) {
            Modified = true;
            continue;
        }
        if (folders.contains(folder)) {
            Modified = true;
            continue;
        }
        if (line.recordBegin < line.end && *line.recordBegin == kCacheFieldEnd)
            continue;
        auto album = std::make_unique<TAlbum>(folder);
        if (AlbumFromCacheRecord(*album, line.recordBegin, line.end) && album->Songs->Count() > 0) {
            folders.insert(folder);
            list->Add(album.release());
            ++Count;
        }
    }
    LogLine(QStringLiteral("File Manager loading data end"));
    return false;
}

bool TAlbumDiskCache::Save(const QString& path)
{
    if (!Enabled || !Modified)
        return false;
    if (!path.isEmpty())
        FileName = path;
    if (FileName.isEmpty())
        FileName = DefaultPath();
    LogLine(QStringLiteral("File Manager saving data begin"));
    const TAlbumList& albums = libraryAlbums();
    std::vector<QByteArray> lines;
    lines.reserve(albums.Count());
    for (int i = 0; i < albums.Count(); ++i) {
        const TAlbum* album = albums.GetAlbum(i);
        if (!album || dynamic_cast<const TCompilation*>(album))
            continue;
        QByteArray line("0\x1F");
        line.append(EncodeFileNameBytes(album->Folder));
        line.append(kRecordEnd);
        line.append(AlbumToCacheRecord(*album));
        lines.push_back(std::move(line));
    }
    if (lines.empty() && Damaged) {
        // Nothing has come back from the folders (gone, or the scan cut short): an empty file
        // would pass for a sound empty library at every later start.
        LogLine(QStringLiteral("MusicDB: the damaged cache is kept, no album was read again"));
        return false;
    }
    // Bytes compare as unsigned values, so the file's order is the same on every system.
    std::sort(lines.begin(), lines.end());
    qsizetype size = 0;
    for (const QByteArray& line : lines)
        size += line.size() + 2;
    QByteArray content;
    content.reserve(size);
    for (const QByteArray& line : lines) {
        content.append(line);
        content.append("\r\n", 2);
    }
    if (!SaveCacheWithDigest(FileName, content, kDailyBackupMinutes))
        return false;
    Modified = false;
    LogLine(QStringLiteral("File Manager saving data end"));
    return true;
}

QByteArray AlbumToCacheRecord(const TAlbum& album)
{
    QByteArray out;
    appendField(out, album.Title.isEmpty() ? QByteArray(" ") : RecordText(album.Title));
    appendField(out, RecordText(album.Artist));
    appendNumber(out, album.Year);
    appendField(out, RecordText(album.Genre));
    appendNumber(out, album.Rating);
    appendNumber(out, static_cast<qint64>(album.NewestCreationTime));
    appendNumber(out, static_cast<qint64>(album.NewestWriteTime));
    appendNumber(out, flagWord(album));
    for (int i = 0; i < album.Songs->Count(); ++i)
        out.append(SongToCacheRecord(*album.Songs->GetSong(i), album));
    return out;
}

bool AlbumFromCacheRecord(TAlbum& album, const char* cursor, const char* end)
{
    if (cursor < end && *cursor == kCacheFieldEnd)
        return false;
    bool complete = false;
    int index = 0;
    while (cursor < end && *cursor != kRecordEnd) {
        const char* fieldEnd = cursor;
        while (fieldEnd < end && *fieldEnd != kCacheFieldEnd && *fieldEnd != kRecordEnd)
            ++fieldEnd;
        if (fieldEnd == end || *fieldEnd == kRecordEnd) {
            cursor = fieldEnd;
            break;
        }
        ++index;
        applyAlbumField(album, index, cursor, fieldEnd);
        complete = index == 8;
        cursor = fieldEnd + 1;
    }
    // The stored rating stands for the ratings store's.
    album.RatingLoaded = true;
    if (cursor < end && *cursor == kRecordEnd)
        LoadSongsFromRecord(*album.Songs, &album, cursor + 1, end);
    return complete;
}

bool LoadSongsFromRecord(TSongList& songs, TAlbum* album, const char* cursor, const char* end)
{
    songs.RatingsLoaded = true;
    songs.Album = album;
    songs.SetCompare(AutomaticSongOrder(album));
    if (cursor >= end || *cursor == kRecordEnd)
        return false;
    // Every further record starts with 0x1F: the list grows to its size at once.
    songs.Reserve(songs.Count() + 1 + int(std::count(cursor, end, kRecordEnd)));
    while (cursor < end) {
        std::unique_ptr<TSong> song(SongFromCacheRecord(album, cursor, end));
        if (!song->Tag)
            return false;
        if (song->Tag->Duration != 0 || !song->Tag->Title().isEmpty())
            songs.Add(song.release());
        while (cursor < end && *cursor == kRecordEnd)
            ++cursor;
    }
    return true;
}
