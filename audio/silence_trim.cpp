/*
 * Walks the block once, frame by frame, copying each frame and holding back the length of a zero
 * run until a later non-zero frame proves that it was not the tail.
 */
#include "audio/silence_trim.h"

#include <cstring>

namespace {

template <std::uint32_t kFrame>
std::uint32_t TrimFrames(void* dst, const void* src, std::uint32_t byteCount)
{
    auto* out = static_cast<std::uint8_t*>(dst);
    const auto* in = static_cast<const std::uint8_t*>(src);
    std::uint32_t sum = 0;
    std::uint32_t run = 0;
    bool inRun = false;
    // A partial frame at the end is neither copied nor counted: 6 bytes in frames of 4 handle only
    // the first 4.
    for (std::uint32_t at = 0; at + kFrame <= byteCount; at += kFrame) {
        bool zero = true;
        for (std::uint32_t i = 0; i < kFrame; ++i)
            zero = zero && in[at + i] == 0;
        if (zero) {
            inRun = true;
            run += kFrame;
        } else if (inRun) {
            // With 4-byte frames X 0 X 0 0, the second X adds the held 4 to make 8, then itself:
            // 12. The last run of 8 is never added.
            sum += run;
            run = 0;
            inRun = false;
        }
        std::memmove(out + at, in + at, kFrame);
        if (!inRun)
            sum += kFrame;
    }
    return sum;
}

}  // namespace

std::uint32_t TrimTrailingSilence32(void* dst, const void* src, std::uint32_t byteCount)
{
    return TrimFrames<4>(dst, src, byteCount);
}

std::uint32_t TrimTrailingSilence16(void* dst, const void* src, std::uint32_t byteCount)
{
    return TrimFrames<2>(dst, src, byteCount);
}

std::uint32_t TrimTrailingSilence8(void* dst, const void* src, std::uint32_t byteCount)
{
    return TrimFrames<1>(dst, src, byteCount);
}
