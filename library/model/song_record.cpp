#include "library/model/song_record.h"

#include "foundation/text/formatting.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/files/file_name_bytes.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_genres.h"

#include <algorithm>


namespace {
constexpr char kFieldEnd = 0x1E;
constexpr char kRecordStart = 0x1F;

// The song's own value of a text the album also has: empty when equal, a blank for an empty
// song text under a non-empty album text, else the text.
QByteArray differingText(const QString& songText, const QString& albumText)
{
    if (songText == albumText)
        return QByteArray();
    if (songText.isEmpty())
        return QByteArrayLiteral(" ");
    return RecordText(songText);
}

// The genre field: digits give an index, other text a name. A number outside the table (the
// writer's 255 for a song without genre among them) means no genre, so that a song keeps its
// genre through a load and a save of the cache.
void applyGenreField(TMP3Tag& tag, QByteArrayView bytes)
{
    tag.StoreGenreText(QString());
    tag.GenreIndex = 255;
    if (bytes.isEmpty())
        return;
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Most songs name a genre of the table by its number: that needs no text made.
    if (bytes.size() <= 9 && std::all_of(bytes.begin(), bytes.end(), isDigit)) {
        const int64_t number = PCharToInt64(bytes);
        if (number < kTagGenreCount)
            tag.GenreIndex = static_cast<uint32_t>(number);
        return;
    }
    const QString field = QString::fromUtf8(bytes);
    if (isDigit(bytes.front()) && TextToIntDef(field, -1) != -1) {
        const int number = TextToIntDef(field, -1);
        if (number < kTagGenreCount)
            tag.GenreIndex = static_cast<uint32_t>(number);
        return;
    }
    const int index = GenreIndexOf(field, 255);
    if (index >= 0 && index < kTagGenreCount - 1)
        tag.GenreIndex = static_cast<uint32_t>(index);
    else
        tag.StoreGenreText(field);
}

// The field's bytes lie inside the record.
void applyField(TSong& song, const TAlbum& album, int number, QByteArrayView field)
{
    TMP3Tag& tag = *song.Tag;
    // Only the text fields are made into texts: one allocation less for every number.
    const auto text = [&] { return QString::fromUtf8(field); };
    switch (number) {
    case 1:
        tag.SetFolderAndName(album.Folder,
                             DecodeFileNameBytes(QByteArray::fromRawData(field.data(), field.size())));
        break;
    case 2:
        tag.SetTrackNumber(static_cast<int>(PCharToInt64(field)));
        break;
    case 3:
        tag.SetTitle(text());
        break;
    case 4:
        tag.Duration = static_cast<uint32_t>(static_cast<int>(PCharToInt64(field)));
        break;
    case 5:
        applyGenreField(tag, field);
        break;
    case 7:
        tag.CreationTime = static_cast<uint64_t>(PCharToInt64(field));
        break;
    case 8:
        tag.LastWriteTime = static_cast<uint64_t>(PCharToInt64(field));
        break;
    case 9:
        if (!field.isEmpty()) {
            tag.SetArtist(field == QByteArrayView(" ") ? QString() : text());
            song.CacheFlags |= 1;
        }
        break;
    case 10:
        if (!field.isEmpty()) {
            tag.SetAlbum(field == QByteArrayView(" ") ? QString() : text());
            song.CacheFlags |= 2;
        }
        break;
    case 11:
        if (!field.isEmpty())
            tag.SetYear(text());
        break;
    case 12:
        if (!field.isEmpty())
            tag.FileSize = static_cast<uint32_t>(PCharToInt64(field));
        break;
    case 13:
        if (!field.isEmpty())
            tag.SetBitrate(static_cast<uint32_t>(PCharToInt64(field)));
        break;
    default:  // 6, the album rating, is not read
        break;
    }
}
}  // namespace

QByteArray RecordText(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        if (c == '\r' || c == '\n' || c == kFieldEnd || c == kRecordStart)
            c = ' ';
    }
    return bytes;
}

QByteArray SongToCacheRecord(const TSong& song, const TAlbum& album)
{
    QByteArray record(1, kRecordStart);
    const auto field = [&record](const QByteArray& value) {
        record += value;
        record += kFieldEnd;
    };
    const TMP3Tag* tag = song.Tag.get();
    if (!tag) {
        record += QByteArray(13, kFieldEnd);
        return record;
    }
    field(EncodeFileNameBytes(tag->FileName()));
    field(QByteArray::number(tag->TrackNumber));
    field(RecordText(tag->Title()));
    field(QByteArray::number(tag->Duration));
    field(RecordText(tag->GetGenreField()));
    field(QByteArray::number(album.Rating + 2));
    field(QByteArray::number(static_cast<qint64>(tag->CreationTime)));
    field(QByteArray::number(static_cast<qint64>(tag->LastWriteTime)));
    field(differingText(tag->Artist(), album.Artist));
    field(differingText(tag->Album(), album.Title));
    const int year = tag->GetYearNumber();
    field(year == album.Year ? QByteArray()
                             : (tag->Year().isEmpty() ? QByteArrayLiteral("0") : RecordText(tag->Year())));
    field(QByteArray::number(tag->FileSize));
    field(QByteArray::number(tag->Bitrate));
    return record;
}

TSong* SongFromCacheRecord(TAlbum* album, const char*& cursor, const char* end)
{
    if (cursor >= end || *cursor == kFieldEnd || *cursor == kRecordStart)
        return new TSong(album);
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetAlbum(album->Title);
    // Songs share their year text, across albums too.
    tag->SetYear(SharedNumberText(album->Year));
    tag->SetArtist(album->Artist);
    auto* song = new TSong(album);
    song->Tag = std::move(tag);
    int number = 0;
    while (cursor < end && *cursor != kRecordStart) {
        const char* fieldEnd = cursor;
        while (fieldEnd < end && *fieldEnd != kFieldEnd && *fieldEnd != kRecordStart)
            ++fieldEnd;
        if (fieldEnd == end || *fieldEnd == kRecordStart) {
            // Text after the last 0x1E is not a field.
            cursor = fieldEnd;
            break;
        }
        ++number;
        if (number <= 13)
            applyField(*song, *album, number, QByteArrayView(cursor, fieldEnd - cursor));
        cursor = fieldEnd + 1;
    }
    return song;
}
