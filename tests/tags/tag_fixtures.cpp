/*
 * Builds ID3v1, ID3v2, Lyrics3, APE and MPEG byte images in memory and parses written ID3v2 tags
 * back into frames. The builders return plain byte arrays and share no state, so a test joins them
 * in file order: ID3v2 tag, audio frames, then trailing tags. Size fields are computed from the
 * data passed in, whereas versions, flags, encodings and MPEG headers go in unchecked, which lets
 * callers build unusual input. The integer helpers at the top supply the byte order each format
 * needs.
 */
#include "tests/tags/tag_fixtures.h"

namespace tagfix {

QByteArray BigEndian32(uint32_t v)
{
    QByteArray b(4, '\0');
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

QByteArray LittleEndian32(uint32_t v)
{
    QByteArray b(4, '\0');
    b[0] = char(v);
    b[1] = char(v >> 8);
    b[2] = char(v >> 16);
    b[3] = char(v >> 24);
    return b;
}

QByteArray SynchSafe32(uint32_t v)
{
    // Seven bits go in each byte, so the top bit stays clear and bits above the 28th are dropped:
    // 300 becomes 00 00 02 2C.
    QByteArray b(4, '\0');
    b[0] = char((v >> 21) & 0x7F);
    b[1] = char((v >> 14) & 0x7F);
    b[2] = char((v >> 7) & 0x7F);
    b[3] = char(v & 0x7F);
    return b;
}

QByteArray Id3v2Tag(int version, const QByteArray& body, uint8_t flags)
{
    QByteArray tag("ID3");
    tag.append(char(version));
    tag.append('\0');
    tag.append(char(flags));
    // The stored size leaves out the 10 header bytes, which TagLength adds back.
    tag.append(SynchSafe32(uint32_t(body.size())));
    return tag + body;
}

QByteArray Id3v2Frame(int version, const char* id, const QByteArray& data, uint8_t flags2)
{
    QByteArray frame(id);
    // A 2.2 header is six bytes, a three-letter id and a 24-bit size, so flags2 is ignored here.
    if (version == 2) {
        frame.append(char(data.size() >> 16));
        frame.append(char(data.size() >> 8));
        frame.append(char(data.size()));
        return frame + data;
    }
    frame.append(version == 4 ? SynchSafe32(uint32_t(data.size())) : BigEndian32(uint32_t(data.size())));
    frame.append('\0');
    frame.append(char(flags2));
    return frame + data;
}

int64_t TagLength(const QByteArray& file)
{
    if (!file.startsWith("ID3") || file.size() < 10)
        return 0;
    int64_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = (size << 7) | (uint8_t(file[i]) & 0x7F);
    return 10 + size;
}

std::vector<Frame> WrittenFrames(const QByteArray& file)
{
    std::vector<Frame> frames;
    const int64_t end = TagLength(file);
    const bool v22 = file.size() > 3 && file[3] == 2;
    const int headerLength = v22 ? 6 : 10;
    int64_t pos = 10;
    // Padding is zero bytes, so the first byte outside A to Z ends the walk.
    while (pos + headerLength <= end && file[pos] >= 'A' && file[pos] <= 'Z') {
        Frame f;
        f.id = file.mid(pos, v22 ? 3 : 4);
        int64_t size = 0;
        for (int i = v22 ? 3 : 4; i < (v22 ? 6 : 8); ++i)
            size = (size << 8) | uint8_t(file[pos + i]);
        if (!v22) {
            f.flags1 = uint8_t(file[pos + 8]);
            f.flags2 = uint8_t(file[pos + 9]);
        }
        // A frame reaching past the tag's end is dropped, not returned cut short.
        if (pos + headerLength + size > end)
            break;
        f.data = file.mid(pos + headerLength, size);
        frames.push_back(f);
        pos += headerLength + size;
    }
    return frames;
}

QByteArray TextData(uint8_t encoding, const QByteArray& text)
{
    return QByteArray(1, char(encoding)) + text;
}

namespace {

QByteArray Field(const QByteArray& text, int length)
{
    // Cutting first keeps the padding count from going negative.
    QByteArray f = text.left(length);
    f.append(QByteArray(length - f.size(), '\0'));
    return f;
}

}  // namespace

QByteArray Id3v1Record(const QByteArray& title, const QByteArray& artist, const QByteArray& album,
                       const QByteArray& year, const QByteArray& comment, uint8_t track, uint8_t genre)
{
    QByteArray r("TAG");
    r += Field(title, 30) + Field(artist, 30) + Field(album, 30) + Field(year, 4);
    // A track number takes the comment's last two bytes, a zero and the number, so the record
    // stays 128 bytes either way.
    if (track != 0)
        r += Field(comment, 28) + QByteArray(1, '\0') + QByteArray(1, char(track));
    else
        r += Field(comment, 30);
    r.append(char(genre));
    return r;
}

QByteArray Lyrics3Block(std::initializer_list<Item> fields)
{
    QByteArray block("LYRICSBEGIN");
    for (const auto& [id, value] : fields)
        block += id + QByteArray::number(value.size()).rightJustified(5, '0') + value;
    // The six-digit size counts from LYRICSBEGIN through the last field, not itself or the end
    // mark: one IND field of "10" gives 11 + 3 + 5 + 2 = 21, written 000021.
    return block + QByteArray::number(block.size()).rightJustified(6, '0') + "LYRICS200";
}

QByteArray ApeTag(std::initializer_list<Item> items)
{
    QByteArray body;
    for (const auto& [key, value] : items)
        body
            += LittleEndian32(uint32_t(value.size())) + LittleEndian32(0) + key + QByteArray(1, '\0') + value;
    QByteArray footer("APETAGEX");
    // The size covers the items plus this 32-byte footer; the item count lands 16 bytes before the
    // tag's end.
    footer += LittleEndian32(2000) + LittleEndian32(uint32_t(body.size() + 32))
        + LittleEndian32(uint32_t(items.size())) + LittleEndian32(0) + QByteArray(8, '\0');
    return body + footer;
}

QByteArray MpegFrames(uint32_t header, int count, int frameLength)
{
    QByteArray frame = BigEndian32(header) + QByteArray(frameLength - 4, '\0');
    QByteArray out;
    out.reserve(frame.size() * count);
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

QByteArray XingFrame(uint32_t header, int frameLength, int sideInfoOffset, uint32_t frames, uint32_t bytes,
                     bool vbri)
{
    QByteArray frame = BigEndian32(header) + QByteArray(frameLength - 4, '\0');
    const int at = sideInfoOffset;
    if (vbri) {
        // Each replacement swaps four bytes for four, so the frame keeps its length. Here the byte
        // count comes before the frame count, the reverse of the Xing layout.
        frame.replace(at, 4, "VBRI");
        frame.replace(at + 10, 4, BigEndian32(bytes));
        frame.replace(at + 14, 4, BigEndian32(frames));
    } else {
        frame.replace(at, 4, "Xing");
        // Flag bits 1 and 2 announce that the frame count and the byte count follow.
        frame.replace(at + 4, 4, BigEndian32(3));
        frame.replace(at + 8, 4, BigEndian32(frames));
        frame.replace(at + 12, 4, BigEndian32(bytes));
    }
    return frame;
}

}  // namespace tagfix
