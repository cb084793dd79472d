#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <vector>

// Ogg's page checksum: CRC-32 with the polynomial 04C11DB7, most significant bit first,
// initial value 0 and no final inversion (not the zip CRC of the files unit).
uint32_t OggCrc(const uint8_t* data, size_t size, uint32_t crc = 0);

// One Ogg page header: 27 fixed bytes and the lacing values.
struct OggPageHeader {
    uint8_t Version = 0;
    uint8_t Flags = 0;  // 1 continued packet, 2 first page, 4 last page
    uint64_t Granule = 0;
    uint32_t Serial = 0;
    uint32_t Sequence = 0;
    uint32_t Checksum = 0;
    std::vector<uint8_t> Lacing;

    size_t HeaderSize() const { return 27 + Lacing.size(); }
    size_t BodySize() const;
};

inline constexpr uint8_t kOggContinued = 1;
inline constexpr uint64_t kOggNoGranule = ~uint64_t(0);

// Parses a page header at data; false when "OggS" is missing or the bytes end early.
bool ParseOggPageHeader(const uint8_t* data, size_t size, OggPageHeader& header);

// A complete page (header with its checksum filled in, then body).
QByteArray BuildOggPage(const OggPageHeader& header, const QByteArray& body);

// Lays packets out on pages the way an encoder does for the header packets: a packet of n
// bytes takes n / 255 lacing values of 255 and one of n % 255; a page holds at most 255
// lacing values; pages on which no packet ends carry no granule position. Sequence numbers
// start at firstSequence; granule is the position of pages on which a packet ends.
std::vector<QByteArray> PaginateOggPackets(const std::vector<QByteArray>& packets, uint32_t serial,
                                           uint32_t firstSequence, uint64_t granule);
