#include "tags/wav/wav_header.h"

#include "tags/toolkit/byte_cursor.h"
#include "tags/toolkit/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The extensible format's sub-format GUID for integer PCM, after its leading format code.
constexpr std::uint8_t kPcmGuidTail[14]
    = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// The fixed part of "fmt " and of its extensible form (cbSize, valid bits, channel mask, GUID).
constexpr int kFormatBytes = 16;
constexpr int kExtensibleBytes = 40;
// Chunks walked before "data"; a header with more is left to the decoder, as it is by the
// player's own WAV reader.
constexpr int kMaxChunks = 64;

struct PcmFormat {
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
};

// The integer PCM format of a "fmt " chunk of `size` bytes whose body is in `body`.
bool ParseFormat(const std::uint8_t* body, std::uint32_t size, PcmFormat& format)
{
    ByteCursor cursor(body, std::min<std::uint32_t>(size, kExtensibleBytes));
    const std::uint16_t tag = cursor.U16LE();
    const std::uint32_t channels = cursor.U16LE();
    format.rate = cursor.U32LE();
    cursor.Skip(4);  // bytes per second: derived, and wrong in some writers' files
    format.blockAlign = cursor.U16LE();
    const std::uint32_t bits = cursor.U16LE();
    if (!cursor.Ok())
        return false;
    if (tag == kFormatExtensible) {
        cursor.Skip(8);  // cbSize, valid bits, channel mask
        const std::uint16_t subFormat = cursor.U16LE();
        const std::uint8_t* tail = cursor.Take(sizeof kPcmGuidTail);
        if (!tail || subFormat != kFormatPcm || std::memcmp(tail, kPcmGuidTail, sizeof kPcmGuidTail) != 0)
            return false;
    } else if (tag != kFormatPcm) {
        return false;
    }
    const bool wholeBytes = bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return wholeBytes && channels >= 1 && format.rate > 0 && format.blockAlign == channels * bits / 8;
}

}  // namespace

bool ReadPcmWavSeconds(TByteStream& stream, double& seconds)
{
    seconds = 0;
    std::uint8_t riff[12];
    if (!stream.ReadExact(0, riff, sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0
        || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return false;
    const std::int64_t fileSize = stream.Size();
    PcmFormat format;
    bool haveFormat = false;
    std::int64_t pos = sizeof riff;
    for (int i = 0; i < kMaxChunks && pos + 8 <= fileSize; ++i) {
        std::uint8_t head[8];
        if (!stream.ReadExact(pos, head, sizeof head))
            return false;
        ByteCursor cursor(head + 4, 4);
        const std::uint32_t size = cursor.U32LE();
        if (std::memcmp(head, "fmt ", 4) == 0) {
            std::uint8_t body[kExtensibleBytes] = {};
            const std::int64_t wanted = std::min<std::int64_t>(size, kExtensibleBytes);
            if (haveFormat || size < kFormatBytes || !stream.ReadExact(pos + 8, body, wanted)
                || !ParseFormat(body, static_cast<std::uint32_t>(wanted), format))
                return false;
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFormat || size == 0 || size == 0xFFFFFFFFu)
                return false;
            const std::int64_t bytes = std::min<std::int64_t>(size, fileSize - (pos + 8));
            seconds = double(bytes / format.blockAlign) / format.rate;
            return true;
        }
        // Chunks are padded to an even length.
        pos += 8 + std::int64_t(size) + (size & 1);
    }
    return false;
}
