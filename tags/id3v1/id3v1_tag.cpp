/*
 * Reads, writes and removes the tags at the end of a file: a 128-byte ID3v1 record and, directly
 * in front of it, an optional Lyrics3 block with lyrics and texts too long for the record. Read
 * finds both from the end of the file backwards and can either load the texts or only measure what
 * is there. Saving and removing use the measuring form, so the texts held in the object survive,
 * then BuildTail makes the new bytes and Commit swaps them for the old length.
 */
#include "tags/id3v1/id3v1_tag.h"

#include "foundation/text/formatting.h"
#include "foundation/text/log.h"
#include "tags/id3v1/id3v1_genres.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/tag_file_save.h"


#include <cstring>

namespace {

constexpr int64_t kRecordSize = 128;
constexpr int64_t kLyricsTrailerSize = 15;  // 6 size digits + "LYRICS200"
constexpr int kShortTextLength = 30;
// The five digits of a Lyrics3 field's length. Seven such fields always fit the six digits of
// the block's size.
constexpr qsizetype kMaxLyricsField = 99999;

// Texts of the record end at their first zero byte; padding blanks are removed by the setters.
QString FieldText(const char* data, int length)
{
    // A field that fills its whole width has no zero byte, so the search is bounded by the length
    // and the full width is then used.
    const void* zero = std::memchr(data, 0, static_cast<size_t>(length));
    const int n = zero ? int(static_cast<const char*>(zero) - data) : length;
    return CodePageToWide(data, static_cast<int>(n), CP_WINDOWS1252);
}

QString TrimRightControls(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text[n - 1].unicode() <= 32)
        --n;
    return text.left(n);
}

// A decimal number of exactly `length` digits, -1 when any byte is not a digit.
int64_t Digits(const char* data, int length)
{
    // Strict on purpose: "00210" gives 210, but a blank-padded number gives -1, which the callers
    // treat as no size or the end of the fields.
    int64_t value = 0;
    for (int i = 0; i < length; ++i) {
        if (data[i] < '0' || data[i] > '9')
            return -1;
        value = value * 10 + (data[i] - '0');
    }
    return value;
}

void SetWithLong(QString& shortText, QString& longText, const QString& text)
{
    // The short member keeps the whole text as well; the cut to 30 happens only when the record is
    // written. The long member is set just for texts that do not fit, so a non-empty one means the
    // Lyrics3 block has something to add.
    shortText = TrimRightControls(text);
    if (shortText.size() > kShortTextLength)
        longText = shortText;
    else
        longText.clear();
}

QByteArray FixedField(const QString& text, int length)
{
    // Converts before cutting, so the limit counts bytes as stored. The zero padding keeps the
    // field at its exact width, on which the offsets of all later fields depend.
    QByteArray bytes = WideToCodePage(TrimRightControls(text), CP_WINDOWS1252).left(length);
    bytes.append(QByteArray(length - bytes.size(), '\0'));
    return bytes;
}

QString NormalizeLyrics(const QString& value)
{
    QString text = value.trimmed();
    // Turns a lone CR into CR LF. An existing CR LF first becomes CR LF LF, which the second
    // replacement brings back to CR LF; a lone LF stays as it is.
    text.replace(QStringLiteral("\r"), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n\n"), QStringLiteral("\r\n"));
    return text;
}

}  // namespace

TID3v1::TID3v1()
{
    Clear();
}

TagTexts TID3v1::Texts() const
{
    return TagTexts {GetTitle(), GetArtist(), GetAlbum(), GetComment(), Year, {}, Track, GenreID};
}

void TID3v1::Clear()
{
    Exists = false;
    VersionID = 1;
    Title.clear();
    Artist.clear();
    Album.clear();
    Year.clear();
    Comment.clear();
    Track = 0;
    // 0 is a real genre, "Blues", so no genre has to be 255.
    GenreID = 255;
    LyricsExists = false;
    LyricsSize = 0;
    LongArtist.clear();
    LongAlbum.clear();
    LongTitle.clear();
    LongComment.clear();
    ImageLink.clear();
    Author.clear();
    Lyrics.clear();
}

void TID3v1::SetTitle(const QString& text)
{
    SetWithLong(Title, LongTitle, text);
}
void TID3v1::SetArtist(const QString& text)
{
    SetWithLong(Artist, LongArtist, text);
}
void TID3v1::SetAlbum(const QString& text)
{
    SetWithLong(Album, LongAlbum, text);
}
void TID3v1::SetComment(const QString& text)
{
    SetWithLong(Comment, LongComment, text);
}

void TID3v1::SetYear(const QString& text)
{
    Year = TrimRightControls(text.left(4));
}

QString TID3v1::GetTitle() const
{
    return LongTitle.isEmpty() ? Title : LongTitle;
}
QString TID3v1::GetArtist() const
{
    return LongArtist.isEmpty() ? Artist : LongArtist;
}
QString TID3v1::GetAlbum() const
{
    return LongAlbum.isEmpty() ? Album : LongAlbum;
}
QString TID3v1::GetComment() const
{
    return LongComment.isEmpty() ? Comment : LongComment;
}

QString TID3v1::GetGenreName() const
{
    return ID3v1GenreName(GenreID);
}

uint32_t TID3v1::LyricsTotalSize() const
{
    // LyricsSize is the number stored in the file, which leaves out the 15 trailer bytes. A stored
    // 210 with a record present makes EndTagsSize 210 + 15 + 128 = 353.
    return LyricsSize > 0 ? LyricsSize + kLyricsTrailerSize : 0;
}

uint32_t TID3v1::EndTagsSize() const
{
    return LyricsTotalSize() + (Exists ? kRecordSize : 0);
}

bool TID3v1::ReadFromFile(const QString& fileName)
{
    Clear();
    TFileByteStream stream;
    if (!stream.Open(fileName))
        return false;
    return Read(stream, true, false);
}

bool TID3v1::ReadFromHandle(TByteStream& stream)
{
    Clear();
    return Read(stream, true, true);
}

// True means the read ran through, not that a tag was found; Exists and LyricsExists tell that.
// Without `withFields` only presence and sizes are set. `handleVariant` accepts CRC fields and
// logs exceptions. The flags are not reset here, so callers clear them first.
bool TID3v1::Read(TByteStream& stream, bool withFields, bool handleVariant)
{
    try {
        const int64_t size = stream.Size();
        char record[kRecordSize];
        if (size >= kRecordSize && stream.ReadExact(size - kRecordSize, record, kRecordSize)
            && std::memcmp(record, "TAG", 3) == 0) {
            Exists = true;
            if (withFields) {
                const auto b125 = static_cast<unsigned char>(record[125]);
                const auto b126 = static_cast<unsigned char>(record[126]);
                // Version 1.1 keeps the track in the comment's last byte behind a zero: bytes 0
                // and 7 mean track 7 and a 28-byte comment. Blank-padded records are recognised by
                // a blank in place of the zero.
                const bool v11 = (b125 == 0 && b126 != 0) || (b125 == ' ' && b126 != ' ');
                VersionID = v11 ? 2 : 1;
                SetTitle(FieldText(record + 3, 30));
                SetArtist(FieldText(record + 33, 30));
                SetAlbum(FieldText(record + 63, 30));
                SetYear(FieldText(record + 93, 4));
                SetComment(FieldText(record + 97, v11 ? 28 : 30));
                Track = v11 ? b126 : 0;
                GenreID = static_cast<unsigned char>(record[127]);
            }
        }

        // The Lyrics3 trailer ends where the record begins, so it starts 143 bytes before the end
        // of the file with a record and 15 without.
        const int64_t tail = Exists ? kRecordSize + kLyricsTrailerSize : kLyricsTrailerSize;
        char trailer[kLyricsTrailerSize];
        if (size >= tail && stream.ReadExact(size - tail, trailer, kLyricsTrailerSize)
            && std::memcmp(trailer + 6, "LYRICS200", 9) == 0)
            LyricsSize = static_cast<uint32_t>(std::max<int64_t>(Digits(trailer, 6), 0));

        // The stored size counts from "LYRICSBEGIN" up to the trailer. In a 5,000,000-byte file
        // with a record, size 210 puts the start at 5,000,000 - 143 - 210 = 4,999,647. If the
        // marker is not there, the size is dropped so that no audio is counted as tag.
        if (LyricsSize > 11) {
            const int64_t start = size - tail - LyricsSize;
            char begin[11];
            if (start >= 0 && stream.ReadExact(start, begin, 11)
                && std::memcmp(begin, "LYRICSBEGIN", 11) == 0) {
                LyricsExists = true;
            } else {
                LyricsExists = false;
                LyricsSize = 0;
            }
        } else {
            LyricsSize = 0;  // too small to hold "LYRICSBEGIN": no block
        }
        if (!withFields || !LyricsExists)
            return true;

        // The block (at most 999,999 bytes) lies inside the file: its start was checked above.
        const QByteArray block = stream.Read(size - tail - LyricsSize, LyricsSize);
        // A short read leaves the record's texts standing and still counts as success.
        if (block.size() != int64_t(LyricsSize))
            return true;
        qsizetype pos = 11;
        // Each field is a 3-letter id, 5 length digits and the value, hence the 8. A bad, zero or
        // overlong length ends the walk; fields read before it are kept.
        while (pos + 8 <= block.size()) {
            const QByteArray id = block.mid(pos, 3);
            const int64_t length = Digits(block.constData() + pos + 3, 5);
            if (length <= 0 || pos + 8 + length > block.size())
                break;
            const QString value
                = CodePageToWide(block.constData() + pos + 8, static_cast<int>(length), CP_WINDOWS1252);
            pos += 8 + length;
            if (id == "IND") {
                continue;
            } else if (id == "LYR") {
                Lyrics = NormalizeLyrics(value);
            } else if (id == "INF") {
                // These fields come after the record was read, so they replace its 30-character
                // texts through the same setters.
                SetComment(value.trimmed());
            } else if (id == "AUT") {
                Author = value.trimmed();
            } else if (id == "EAL") {
                SetAlbum(value.trimmed());
            } else if (id == "EAR") {
                SetArtist(value.trimmed());
            } else if (id == "ETT") {
                SetTitle(value.trimmed());
            } else if (id == "IMG") {
                ImageLink = value;
            } else if (id == "CRC" && handleVariant) {
                continue;
            } else {
                // An unknown id stops the walk, so fields behind it are not read.
                break;
            }
        }
        return true;
    } catch (const std::exception& e) {
        if (handleVariant)
            LogError(QStringLiteral("Exception in ID3v1 Read: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool TID3v1::BuildTail(bool withLyrics, QByteArray& tail)
{
    tail.clear();
    const bool anyLong
        = !LongArtist.isEmpty() || !LongAlbum.isEmpty() || !LongTitle.isEmpty() || !LongComment.isEmpty();
    // Lyrics or an author are enough for a block. An image link needs a long text beside it, and
    // long texts alone do not bring one, so they are then cut to the record's width.
    if (withLyrics && (!Lyrics.isEmpty() || !Author.isEmpty() || !ImageLink.isEmpty())
        && (!Lyrics.isEmpty() || !Author.isEmpty() || anyLong)) {
        QByteArray block("LYRICSBEGIN");
        // IND has a two-character value after its length 00002; the first is 1 when lyrics follow.
        block += Lyrics.isEmpty() ? "IND0000200" : "IND0000210";
        const std::pair<const char*, const QString*> fields[]
            = {{"EAL", &LongAlbum}, {"EAR", &LongArtist}, {"ETT", &LongTitle}, {"INF", &LongComment},
               {"AUT", &Author},    {"LYR", &Lyrics},     {"IMG", &ImageLink}};
        for (const auto& [id, text] : fields) {
            if (text->trimmed().isEmpty())
                continue;
            const QByteArray value = WideToCodePage(*text, CP_WINDOWS1252);
            // A length the digits cannot hold would be read as another one.
            if (value.size() > kMaxLyricsField) {
                LogWarning(QStringLiteral("Lyrics3 field too long, tag not written: ")
                           + QString::fromLatin1(id));
                // The tail is still empty here, and both callers give up before Commit, so the
                // file keeps its old tags.
                return false;
            }
            block += QByteArray(id) + QByteArray::number(value.size()).rightJustified(5, '0') + value;
        }
        // The size is taken before the trailer is added, matching what Read expects: 11 for the
        // marker, 10 for IND and 8 + 5 for five characters of lyrics give "000034".
        block += QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
        tail = block;
        LyricsExists = true;
    }
    QByteArray record("TAG");
    record += FixedField(GetTitle(), 30) + FixedField(GetArtist(), 30) + FixedField(GetAlbum(), 30)
        + FixedField(Year, 4) + FixedField(GetComment(), 30);
    // The record has 127 bytes so far, and the track takes the comment's last two, cutting it to
    // 28. Track 0 means none and leaves the comment all 30.
    if (Track != 0) {
        record[125] = '\0';
        record[126] = char(Track);
    }
    record.append(char(GenreID));
    // The record must come last, since Read looks for it in the final 128 bytes.
    tail += record;
    return true;
}

bool TID3v1::BuildTailForFile(TByteStream& file, QByteArray& tail, int64_t& oldLength)
{
    // Presence is decided from the file as it is now, never from an earlier read: replacing
    // 128 bytes that are not a record would destroy audio.
    Exists = false;
    LyricsExists = false;
    LyricsSize = 0;
    if (!Read(file, false, false))
        return false;
    // Covers the old record and the old Lyrics3 block together, so the new tail takes the place of
    // both.
    oldLength = EndTagsSize();
    return BuildTail(true, tail);
}

bool TID3v1::RemoveFromFile(const QString& fileName, bool writeNew)
{
    TTagFileSave save;
    if (!save.Open(fileName))
        return false;
    Exists = false;
    LyricsExists = false;
    LyricsSize = 0;
    if (!Read(save.Stream(), false, false))
        return false;
    const int64_t oldLength = EndTagsSize();
    QByteArray tail;
    // With `writeNew` a plain record is written from the object's texts, without a Lyrics3 block;
    // otherwise the tail stays empty and both tags go.
    if (writeNew && !BuildTail(false, tail))
        return false;
    if (!save.Commit(0, {}, oldLength, tail))
        return false;
    // The object's state changes to the new one only after Commit succeeded.
    Exists = writeNew;
    LyricsExists = false;
    LyricsSize = 0;
    return true;
}

bool TID3v1::SaveToFile(const QString& fileName)
{
    TTagFileSave save;
    QByteArray tail;
    int64_t oldLength = 0;
    // The order matters: the stream must be open before it can be measured, and Commit runs only
    // with a complete tail and the length measured from this same stream.
    if (!save.Open(fileName) || !BuildTailForFile(save.Stream(), tail, oldLength)
        || !save.Commit(0, {}, oldLength, tail))
        return false;
    Exists = true;
    return true;
}
