#pragma once

#include <cstddef>
#include <cstdint>

#include "tags/toolkit/byte_order.h"

// Length of an ID3v2 tag at the start of a file, from its first 10 bytes: the synch-safe size
// of bytes 6 to 9 plus the 10-byte header, plus 10 for a footer (flag 0x10 of byte 5).
// 0 when the bytes do not start with "ID3" or the tag would not fit in fileSize: formats
// that may carry such a tag in front of their own data (Ogg, FLAC, AAC) skip it this way.
inline uint64_t Id3v2PrefixLength(const uint8_t* head, size_t available, uint64_t fileSize)
{
    if (available < 10 || head[0] != 'I' || head[1] != 'D' || head[2] != '3')
        return 0;
    const uint64_t size = tagbytes::SynchSafe32(head + 6);
    uint64_t total = size + 10;
    if (head[5] & 0x10)
        total += 10;
    return total > fileSize ? 0 : total;
}
