/*
 * Reads the stream properties and comment texts of a FLAC stream by walking its metadata blocks.
 * ReadFromFile opens the file and hands over to ReadFromStream, which resets the object, steps
 * over a leading ID3v2 tag, unpacks STREAMINFO and follows the block lengths until the last-block
 * flag. Comment blocks go to ReadComments, which fills the text fields that Texts later returns.
 * Duration and bitrate rest on the STREAMINFO values, so validity is checked before the bitrate is
 * worked out.
 */
#include "tags/flac/flac_file.h"

#include "foundation/text/formatting.h"
#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/id3v2_skip.h"
#include "tags/vorbis/vorbis_comments.h"


#include <cmath>
#include <cstring>

namespace {

constexpr int kStreamInfoEnd = 42;  // "fLaC", a block header and the 34-byte STREAMINFO
constexpr uint8_t kVorbisCommentBlock = 4;
constexpr uint8_t kInvalidBlock = 127;
constexpr int64_t kFirstRead = 16384;

}  // namespace

// Assigning a fresh object puts each field back to its in-class default, so a new field needs an
// initialiser there and no change here.
void TFLACfile::ResetData()
{
    *this = TFLACfile();
}

TagTexts TFLACfile::Texts() const
{
    // "2/10" (track of total) is common in FLAC files.
    const int track = TextToIntDef(TrackString.section(QLatin1Char('/'), 0, 0), 0, true);
    return TagTexts {Title, Artist, Album, Comment, Date, Genre, track};
}

bool TFLACfile::IsValid() const
{
    return magicFound_ && Channels > 0 && SampleRate > 0 && BitsPerSample > 0 && Samples > 0;
}

double TFLACfile::GetDuration() const
{
    return IsValid() ? double(Samples) / SampleRate : 0.0;
}

void TFLACfile::ReadComments(const uint8_t* data, size_t size)
{
    VorbisCommentList list;
    ParseVorbisComments(data, size, list);
    QString* const fields[] = {&TrackString, &Artist, &Album, &Title, &Date, &Genre, &Comment};
    const char* const names[] = {"TRACKNUMBER", "ARTIST", "ALBUM", "TITLE", "DATE", "GENRE", "COMMENT"};
    for (const QByteArray& item : list.Items) {
        QByteArray name, value;
        if (!SplitVorbisComment(item, name, value))
            continue;
        for (int i = 0; i < 7; ++i) {
            // A field is filled only while empty, so the first non-empty value wins and later
            // duplicates are dropped.
            if (name == names[i] && fields[i]->isEmpty()) {
                *fields[i] = DecodeVorbisUtf8(value);
                break;
            }
        }
    }
}

bool TFLACfile::ReadFromFile(const QString& fileName)
{
    TFileByteStream file;
    if (!file.Open(fileName)) {
        ResetData();
        return false;
    }
    return ReadFromStream(file);
}

bool TFLACfile::ReadFromStream(TByteStream& file)
{
    ResetData();
    const int64_t size = file.Size();
    FileSize = static_cast<uint32_t>(size);
    QByteArray block = file.Read(0, kFirstRead);
    ID3v2Size = static_cast<uint32_t>(Id3v2PrefixLength(reinterpret_cast<const uint8_t*>(block.constData()),
                                                        size_t(block.size()), uint64_t(size)));
    // Reads again when the tag leaves too little of the first read: with a tag of 16,350 bytes,
    // 16,350 + 42 exceeds 16,384. Either way the block then starts at ID3v2Size.
    if (ID3v2Size + kStreamInfoEnd > block.size())
        block = file.Read(ID3v2Size, kFirstRead);
    else
        block = block.mid(ID3v2Size);
    int64_t blockStart = ID3v2Size;

    // Serves [offset, offset + n) from the block read at hand, reading again when outside.
    auto bytesAt = [&](int64_t offset, int64_t n) -> QByteArray {
        const int64_t rel = offset - blockStart;
        if (rel >= 0 && rel + n <= block.size())
            return block.mid(rel, n);
        return file.Read(offset, n);
    };

    const QByteArray head = bytesAt(ID3v2Size, kStreamInfoEnd);
    if (head.size() < kStreamInfoEnd || std::memcmp(head.constData(), "fLaC", 4) != 0)
        return false;
    magicFound_ = true;
    // Behind "fLaC": the block header (last flag and type, 24-bit length), then STREAMINFO's
    // block sizes and frame sizes (10 bytes) and one 64-bit field of sample rate (20 bits),
    // channels - 1 (3), bits per sample - 1 (5) and the sample count (36).
    ByteCursor info(head.constData() + 4, size_t(head.size() - 4));
    bool last = (info.U8() & 0x80) != 0;
    const uint32_t infoLength = info.U24BE();
    info.Skip(10);
    const uint64_t packed = info.U64BE();
    // The shifts drop the lower fields: 36 + 5 + 3 = 44 for the rate, 36 + 5 = 41 for the
    // channels. Stored channels 1 and bits 15 mean 2 channels of 16 bits.
    SampleRate = uint32_t(packed >> 44);
    Channels = uint8_t(((packed >> 41) & 7) + 1);
    BitsPerSample = uint8_t(((packed >> 36) & 0x1F) + 1);
    Samples = packed & 0xFFFFFFFFFull;

    // The 8 bytes are "fLaC" and the first block header; with the usual length of 34 the next
    // block starts 42 bytes behind the ID3v2 tag.
    int64_t offset = int64_t(ID3v2Size) + 8 + infoLength;
    while (!last) {
        const QByteArray header = bytesAt(offset, 4);
        if (header.size() < 4)
            break;  // cut short: what was found still counts
        ByteCursor in(header.constData(), size_t(header.size()));
        const uint8_t flags = in.U8();
        last = (flags & 0x80) != 0;
        const uint8_t type = flags & 0x7F;
        const int64_t length = in.U24BE();
        if (type == kInvalidBlock) {
            // A zero sample count makes IsValid false, which is how the reserved type rejects the
            // file.
            Samples = 0;
            break;
        }
        if (type == kVorbisCommentBlock) {
            const QByteArray body = bytesAt(offset + 4, length);
            ReadComments(reinterpret_cast<const uint8_t*>(body.constData()), size_t(body.size()));
        }
        // Each turn moves on by at least the 4 header bytes, so even zero-length blocks cannot
        // hold the loop.
        offset += 4 + length;
    }

    if (!IsValid())
        return false;
    // A block length may point past the end of the file; the offset is then held at the file size.
    AudioOffset = static_cast<uint32_t>(offset > size ? size : offset);
    // The duration is above zero here because IsValid passed. For example, 30,000,000 audio bytes
    // over 240 seconds give 30,000 * 8 / 240 = 1000 kbit/s.
    Bitrate = static_cast<uint32_t>(
        std::nearbyint(double(int64_t(FileSize) - AudioOffset) / 1000.0 * 8.0 / GetDuration()));
    return true;
}
