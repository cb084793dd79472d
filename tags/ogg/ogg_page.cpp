/*
 * Parses and builds single Ogg pages and splits packets over new ones. PaginateOggPackets cuts the
 * packets into lacing segments, groups them into pages and hands each to BuildOggPage, which
 * serializes it and fills in the checksum from OggCrc. ParseOggPageHeader is the reading side and
 * leaves the page body to its caller.
 */
#include "tags/ogg/ogg_page.h"

#include "tags/toolkit/byte_cursor.h"

#include <algorithm>
#include <array>

namespace {

std::array<uint32_t, 256> MakeOggCrcTable()
{
    // Entry i is what byte i leaves in the register after eight shifts. For i = 1 seven shifts
    // bring the bit to the top and the eighth drops it and applies the polynomial, so table[1] is
    // 0x04C11DB7.
    std::array<uint32_t, 256> table {};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int k = 0; k < 8; ++k)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

// Filled during static initialization, so OggCrc must not be called from another file's static
// initializers.
const std::array<uint32_t, 256> kCrcTable = MakeOggCrcTable();

}  // namespace

uint32_t OggCrc(const uint8_t* data, size_t size, uint32_t crc)
{
    // Passing an earlier result as crc continues the sum over data that comes in pieces.
    for (size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ kCrcTable[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

size_t OggPageHeader::BodySize() const
{
    size_t n = 0;
    for (uint8_t v : Lacing)
        n += v;
    return n;
}

bool ParseOggPageHeader(const uint8_t* data, size_t size, OggPageHeader& header)
{
    // The fixed part is checked here, so only the lacing values can still run out below. In that
    // case the fixed fields of header are already overwritten.
    if (size < 27 || data[0] != 'O' || data[1] != 'g' || data[2] != 'g' || data[3] != 'S')
        return false;
    ByteCursor in(data + 4, size - 4);
    header.Version = in.U8();
    header.Flags = in.U8();
    header.Granule = in.U64LE();
    header.Serial = in.U32LE();
    header.Sequence = in.U32LE();
    header.Checksum = in.U32LE();
    const uint8_t count = in.U8();
    const uint8_t* lacing = in.Take(count);
    if (!lacing)
        return false;
    header.Lacing.assign(lacing, lacing + count);
    return true;
}

QByteArray BuildOggPage(const OggPageHeader& header, const QByteArray& body)
{
    QByteArray page;
    page.reserve(qsizetype(header.HeaderSize()) + body.size());
    page.append("OggS", 4);
    page.append(char(header.Version));
    page.append(char(header.Flags));
    for (int i = 0; i < 8; ++i)
        page.append(char(header.Granule >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        page.append(char(header.Serial >> (8 * i)));
    for (int i = 0; i < 4; ++i)
        page.append(char(header.Sequence >> (8 * i)));
    // The checksum is computed with its own field as zero, then stored at offset 22 (4 + 1 + 1 + 8
    // + 4 + 4). header.Checksum is not used.
    page.append(4, '\0');
    // The count is a single byte, so a caller may pass at most 255 lacing values, and they must
    // add up to the body size.
    page.append(char(header.Lacing.size()));
    page.append(reinterpret_cast<const char*>(header.Lacing.data()), qsizetype(header.Lacing.size()));
    page.append(body);
    auto* bytes = reinterpret_cast<uint8_t*>(page.data());
    WriteU32LE(bytes + 22, OggCrc(bytes, size_t(page.size())));
    return page;
}

std::vector<QByteArray> PaginateOggPackets(const std::vector<QByteArray>& packets, uint32_t serial,
                                           uint32_t firstSequence, uint64_t granule)
{
    // Lacing values of all packets in order, each marked with whether a packet ends there.
    struct Segment {
        uint8_t value;
        bool ends;
        qsizetype offset;  // into the joined packet bytes
    };
    std::vector<Segment> segments;
    QByteArray joined;
    for (const QByteArray& packet : packets) {
        const qsizetype base = joined.size();
        joined.append(packet);
        qsizetype left = packet.size();
        qsizetype offset = base;
        while (left >= 255) {
            segments.push_back({255, false, offset});
            offset += 255;
            left -= 255;
        }
        // A value below 255 is what ends a packet, so one is written even when nothing is left:
        // 510 bytes give 255, 255, 0, and an empty packet gives a single 0.
        segments.push_back({uint8_t(left), true, offset});
    }

    std::vector<QByteArray> pages;
    bool continued = false;
    size_t i = 0;
    uint32_t sequence = firstSequence;
    while (i < segments.size()) {
        OggPageHeader header;
        header.Serial = serial;
        header.Sequence = sequence++;
        // The first-page and last-page flags are not set, so these pages suit the inside of a
        // stream.
        header.Flags = continued ? kOggContinued : 0;
        const size_t end = std::min(segments.size(), i + 255);
        bool anyEnd = false;
        const qsizetype bodyStart = segments[i].offset;
        qsizetype bodySize = 0;
        for (size_t k = i; k < end; ++k) {
            header.Lacing.push_back(segments[k].value);
            bodySize += segments[k].value;
            anyEnd = anyEnd || segments[k].ends;
        }
        header.Granule = anyEnd ? granule : kOggNoGranule;
        // Packets of 100 and 70,000 bytes give 1 + 275 segments. The first page takes 255 and
        // carries the granule, as the short packet ends there; the second takes 21 and is marked
        // continued.
        continued = !segments[end - 1].ends;
        // The segments lie back to back in joined, so a page body is one slice.
        pages.push_back(BuildOggPage(header, joined.mid(bodyStart, bodySize)));
        i = end;
    }
    return pages;
}
