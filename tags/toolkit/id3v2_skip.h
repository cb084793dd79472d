#pragma once

#include <cstddef>
#include <cstdint>

#include "tags/toolkit/byte_cursor.h"

// Where the frames of an ID3v2 tag end, from its first 10 bytes (which start with "ID3"): the
// synch-safe size of bytes 6 to 9 counts what follows the 10-byte header, without a footer.
inline uint64_t Id3v2BodyEnd(const uint8_t* head)
{
    return 10 + uint64_t(ByteCursor(head + 6, 4).U32SynchSafe());
}

// Length of an ID3v2 tag at the start of a file, from its first 10 bytes: Id3v2BodyEnd plus 10
// for a footer (flag 0x10 of byte 5). 0 when the bytes do not start with "ID3" or the tag would
// not fit in fileSize: formats that may carry such a tag in front of their own data (Ogg, FLAC,
// AAC) skip it this way, and the ID3v2 reader takes its tag size from it.
inline uint64_t Id3v2PrefixLength(const uint8_t* head, size_t available, uint64_t fileSize)
{
    if (available < 10 || head[0] != 'I' || head[1] != 'D' || head[2] != '3')
        return 0;
    const uint64_t total = Id3v2BodyEnd(head) + ((head[5] & 0x10) ? 10 : 0);
    return total > fileSize ? 0 : total;
}
