/*
 * Finds, reads and writes the cover picture and lyrics stored in an audio file's tags. Reading a
 * picture scans the first bytes for a frame id, then looks just behind it for a PNG or JPEG start
 * and copies the image into the caller's record. Lyrics come from the Windows Media reader, then
 * the ID3v2 frames, then an APE item, the first non-empty text winning. Saving and reading back
 * the front cover test the file's first four bytes and take either the Windows Media or the ID3v2
 * route.
 */
#include "tags/pictures/embedded_pictures.h"

#include "foundation/files/digests.h"
#include "foundation/files/stream_base.h"
#include "foundation/text/log.h"
#include "platform/wmf/asf_editor.h"
#include "tags/ape/ape_tag.h"
#include "tags/id3v2/id3v2_encoding.h"
#include "tags/id3v2/id3v2_old_frames.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

// HasPics gives up on a file shorter than this, so FindPictureFrame can index the head without
// checking for a tiny buffer.
constexpr int64_t kSearchBytes = 8192;
constexpr uint32_t kMaxFrameSize = 2 * 1024 * 1024;
// Positions after a frame's first byte searched for the start of its picture.
constexpr int kPictureSearch = 101;
constexpr uint8_t kFrontCover = 3;
const QByteArray kPngSignature("\x89PNG\r\n\x1A\n", 8);

// The picture frame found in the first bytes: its position and data size (-1 for a 2.2 frame,
// whose size is not looked at).
struct FoundFrame {
    int64_t Pos = -1;
    int64_t Size = -1;
};

// Scans the head for "APIC" with a size, else "PIC"; false for a frame announcing more than
// 2 MiB.
bool FindPictureFrame(const QByteArray& head, FoundFrame& found)
{
    // 2.4 frame sizes are synch-safe.
    const bool synchSafe = head.startsWith("ID3") && head[3] == 4;
    // This is a plain byte search, not a walk over frames, so the first match in the head wins
    // wherever it lies.
    for (qsizetype i = 0; i + 3 <= head.size(); ++i) {
        if (head.mid(i, 4) == "APIC" && i + 8 <= head.size()) {
            ByteCursor in(head.constData() + i + 4, 4);
            // The wrong reading would give a wrong frame end: the bytes 00 01 00 00 mean 16,384 as
            // synch-safe but 65,536 as plain big-endian.
            const uint32_t size = synchSafe ? in.U32SynchSafe() : in.U32BE();
            // An oversized frame ends the whole search, so a later picture frame is not tried.
            if (size > kMaxFrameSize)
                return false;
            if (size > 0) {
                found = {i, size};
                return true;
            }
        }
        if (head.mid(i, 3) == "PIC") {
            found = {i, -1};
            return true;
        }
    }
    return false;
}

// The length of the PNG at `start`, walked chunk by chunk to IEND within [start, limit).
int64_t PngLength(TByteStream& file, int64_t start, int64_t limit)
{
    // Chunks begin after the 8-byte signature, which the caller has already matched.
    int64_t pos = start + 8;
    // Besides its data, a chunk takes 12 bytes: length, type and checksum, 4 each. Every pass
    // therefore moves forward by at least 12, and the loop must end.
    while (pos + 12 <= limit) {
        unsigned char chunk[8];
        if (!file.ReadExact(pos, chunk, 8))
            break;
        ByteCursor in(chunk, 8);
        const int64_t length = in.U32BE();
        // The data must fit in what is left: with limit 100 and pos 60, at most 28 bytes. The
        // 64-bit arithmetic keeps a huge announced length from wrapping.
        if (length > limit - pos - 12)
            break;
        pos += 12 + length;
        if (std::memcmp(chunk + 4, "IEND", 4) == 0)
            return pos - start;
    }
    // Reached after a short read, an overlong chunk or a missing end; ReadPng catches it and logs
    // the text.
    throw std::runtime_error("no IEND chunk within the frame");
}

void ReadPng(const QString& fileName, TByteStream& file, int64_t start, int64_t limit, TWMATagData& data)
{
    try {
        const int64_t length = PngLength(file, start, limit);
        data.PictureData = file.Read(start, length);
        data.PictureSize = uint32_t(length);
        data.PictureKind = 3;
        data.HasPicture = true;
    } catch (const std::exception& e) {
        // Failure leaves the record without a picture but is not passed on, so HasPics still
        // reports the frame as found.
        LogError(QStringLiteral("exception reading png image:") + QString::fromUtf8(e.what())
                 + QLatin1Char(' ') + fileName);
        data.PictureData.clear();
        data.PictureSize = 0;
        data.HasPicture = false;
    }
}

// The JPEG starts 6 bytes before "JFIF" and runs to the frame's end.
bool ReadJpeg(const QString& fileName, TByteStream& file, const FoundFrame& frame, int64_t jfif,
              TWMATagData& data)
{
    // The length of a JPEG is taken from its frame alone, so a 2.2 frame, whose size is unknown,
    // cannot be read here.
    if (frame.Size < 0)
        return false;
    // The frame header is 10 bytes: id 4, size 4, flags 2.
    const int64_t dataStart = frame.Pos + 10;
    const int64_t frameEnd = dataStart + frame.Size;
    // Before "JFIF" stand the start marker, the APP0 marker and the segment length, 2 bytes each.
    const int64_t start = jfif - 6;
    // For a frame at 100 of size 5,000 with "JFIF" at 130, the data spans 110 to 5,110 and the
    // picture starts at 124, giving 4,986 bytes.
    if (start < dataStart || jfif + 4 > frameEnd || frameEnd > file.Size()) {
        LogError(QStringLiteral("exception reading jpeg image:") + fileName);
        return true;
    }
    data.PictureData = file.Read(start, frameEnd - start);
    data.PictureSize = uint32_t(data.PictureData.size());
    data.PictureKind = 2;
    data.HasPicture = true;
    return true;
}

bool IsAsf(TByteStream& file)
{
    static const unsigned char kHeaderGuid[4] = {0x30, 0x26, 0xB2, 0x75};
    unsigned char head[4];
    return file.ReadExact(0, head, 4) && std::memcmp(head, kHeaderGuid, 4) == 0;
}

// The frames of the file's ID3v2 tag in 2.3 form (2.2 ids for a tag that stays 2.2).
bool Id3v2Frames(const QString& fileName, Id3v2OldTag& tag)
{
    TFileByteStream file;
    return file.Open(fileName) && ReadOldTag(file, tag) && tag.Exists;
}

// Language "eng" and an empty description.
bool IsPlainEnglish(const QByteArray& data, QString* text)
{
    // The data opens with one encoding byte and three language bytes; the description, its
    // terminator and the text follow.
    if (data.size() < 4 || data.mid(1, 3).toLower() != "eng")
        return false;
    const auto encoding = uint8_t(data[0]);
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData()) + 4;
    const int64_t n = data.size() - 4;
    // The first value is the description's length, the second the offset at which the text begins.
    const auto [length, after] = Id3v2TerminatedLength(encoding, p, n);
    if (!Id3v2DecodeText(encoding, p, length).isEmpty())
        return false;
    if (text)
        *text = Id3v2DecodeText(encoding, p + after, n - after);
    return true;
}

QString Id3v2Lyrics(const QString& fileName)
{
    Id3v2OldTag tag;
    if (!Id3v2Frames(fileName, tag))
        return {};
    QString text;
    // The first matching frame decides, even when its text is empty.
    for (const Id3v2KeptFrame& frame : tag.Frames)
        if ((frame.Id == "USLT" || frame.Id == "ULT") && IsPlainEnglish(frame.Data, &text))
            return text;
    return {};
}

// The picture bytes of an APIC frame (encoding, MIME type, type, description, data) or a PIC
// frame (encoding, format, type, description, data) of type 3; false for other types.
bool FrontCoverOf(const Id3v2KeptFrame& frame, QByteArray& picture)
{
    const bool v22 = frame.Id == "PIC";
    if (!v22 && frame.Id != "APIC")
        return false;
    const QByteArray& d = frame.Data;
    // In a PIC frame the type follows one encoding byte and three format bytes. In APIC it follows
    // the MIME type's zero: "image/png" fills 1 to 9, the zero is at 10, the type at 11. A missing
    // zero gives -1 + 1 = 0, which the next test rejects.
    const qsizetype typeAt = v22 ? 4 : d.indexOf('\0', 1) + 1;
    if (d.isEmpty() || typeAt <= 0 || typeAt >= d.size() || uint8_t(d[typeAt]) != kFrontCover)
        return false;
    const auto encoding = uint8_t(d[0]);
    const auto* p = reinterpret_cast<const unsigned char*>(d.constData()) + typeAt + 1;
    const int64_t after = Id3v2TerminatedLength(encoding, p, d.size() - typeAt - 1).second;
    picture = d.mid(typeAt + 1 + after);
    return true;
}

}  // namespace

QString PictureDescription(const QByteArray& picture)
{
    TMemoryStream stream;
    stream.Write(picture.constData(), picture.size());
    return QStringLiteral("ZORV") + QString::number(CRC32OfStream(&stream));
}

// Does not clear the record, so a caller that tests HasPicture afterwards must clear it first, as
// ReadEmbeddedPicture does.
bool HasPics(const QString& fileName, TWMATagData* data)
{
    try {
        TFileByteStream file;
        if (!file.Open(fileName))
            return false;
        const QByteArray head = file.Read(0, kSearchBytes);
        FoundFrame frame;
        if (head.size() < kSearchBytes || !FindPictureFrame(head, frame))
            return false;
        // Without a record the frame id alone is enough; no picture bytes are checked.
        if (!data)
            return true;
        // The 9 extra bytes let a full 8-byte signature match at the last offset, 101, which ends
        // at 109 of the 110 bytes read.
        const QByteArray near = file.Read(frame.Pos, kPictureSearch + 9);
        const int64_t limit
            = frame.Size >= 0 ? std::min(frame.Pos + 10 + frame.Size, file.Size()) : file.Size();
        // Whichever mark comes first settles the format. When neither appears, the result is still
        // true and the record stays as it was.
        for (qsizetype k = 1; k <= kPictureSearch && k + 4 <= near.size(); ++k) {
            if (near.mid(k, 8) == kPngSignature) {
                ReadPng(fileName, file, frame.Pos + k, limit, *data);
                break;
            }
            if (near.mid(k, 4) == "JFIF") {
                if (!ReadJpeg(fileName, file, frame, frame.Pos + k, *data))
                    return false;
                break;
            }
        }
        return true;
    } catch (const std::exception&) {
        LogError(QStringLiteral("exception in HasPics") + fileName);
        return false;
    }
}

bool ReadEmbeddedPicture(const QString& fileName, TWMATagData& data)
{
    ClearWMATagData(data);
    const bool found = HasPics(fileName, &data);
    // The Windows Media reader is tried only when a frame was found but gave no picture; without a
    // frame the answer is false at once.
    if (found && !data.HasPicture)
        OpenWMAFile(fileName, data, true);
    return found && data.HasPicture;
}

bool WMExtractLyrics(const QString& fileName, TWMATagData& data)
{
    try {
        ClearWMATagData(data);
        // A failed open also leads to the ID3v2 lyrics, which overwrite whatever the attempt left
        // in the field.
        if (!OpenWMAFile(fileName, data, false) || data.Lyrics.isEmpty())
            data.Lyrics = Id3v2Lyrics(fileName);
        if (data.Lyrics.isEmpty()) {
            TAPETag ape;
            if (ape.ReadFromFile(fileName))
                data.Lyrics = ape.GetValue(QStringLiteral("lyrics"));
        }
        return !data.Lyrics.isEmpty();
    } catch (const std::exception&) {
        LogError(QStringLiteral("WM9 exception in WMExtractLyrics") + fileName);
        return false;
    }
}

bool SavePictureWithChecksum(const QString& fileName, TMemoryStream* picture, uint32_t pictureKind,
                             const QString& lyrics)
{
    QByteArray bytes;
    if (picture)
        bytes = QByteArray(picture->Memory(), qsizetype(picture->ContentSize()));
    TFileByteStream file;
    if (!file.Open(fileName))
        return false;
    const bool asf = IsAsf(file);
    // Releases this handle before either writer works on the same path.
    file.Close();
    if (asf) {
        TWMATagData data;
        // A null or empty picture becomes a record with HasPicture false, while the lyrics are
        // still passed on.
        data.HasPicture = !bytes.isEmpty();
        data.PictureData = bytes;
        data.PictureSize = uint32_t(bytes.size());
        data.PictureKind = pictureKind;
        data.PictureDescription = bytes.isEmpty() ? QString() : PictureDescription(bytes);
        data.Lyrics = lyrics;
        return WriteWMATagData(fileName, data);
    }
    // This object is not loaded from the file, so it carries only the picture and lyrics set
    // below.
    TID3v2 tag;
    tag.KeepTexts = true;
    // Any kind other than 3 is labelled as JPEG; the bytes themselves are not inspected.
    if (!bytes.isEmpty())
        tag.SetFrontCover(bytes, pictureKind == 3 ? QByteArray("image/png") : QByteArray("image/jpeg"),
                          PictureDescription(bytes));
    if (!lyrics.isEmpty())
        tag.SetLyrics(lyrics);
    return tag.SaveToFile(fileName);
}

bool ReadFrontCover(const QString& fileName, QByteArray& data)
{
    TFileByteStream file;
    if (!file.Open(fileName))
        return false;
    if (IsAsf(file)) {
        file.Close();
        auto editor = wmf::WMCreateEditor();
        if (!editor->Open(fileName))
            return false;
        // Attributes that are not pictures, do not parse or have another type are passed over;
        // `data` is assigned only on a match.
        for (int i = 0; i < editor->GetAttributeCount(0); ++i) {
            const wmf::Attribute* a = editor->GetAttributeByIndex(0, i);
            wmf::Picture picture;
            if (a->Name == QLatin1String("WM/Picture") && wmf::ParsePictureValue(a->Value, picture)
                && picture.PictureType == kFrontCover) {
                data = picture.Data;
                return true;
            }
        }
        return false;
    }
    Id3v2OldTag tag;
    if (!ReadOldTag(file, tag))
        return false;
    for (const Id3v2KeptFrame& frame : tag.Frames)
        if (FrontCoverOf(frame, data))
            return true;
    return false;
}
