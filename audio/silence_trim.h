#pragma once

// Cutting the digital silence at the end of a block of sound (the gapless output's "skip
// silence"). Each copies whole frames of 4, 2 or 1 bytes from src to dst (which may be the
// same buffer) and returns the bytes up to and including the last frame that is not all
// zero: zero frames inside the block count, the trailing run does not, and a count below
// one frame gives 0.

#include <cstdint>

std::uint32_t TrimTrailingSilence32(void* dst, const void* src, std::uint32_t byteCount);
std::uint32_t TrimTrailingSilence16(void* dst, const void* src, std::uint32_t byteCount);
std::uint32_t TrimTrailingSilence8(void* dst, const void* src, std::uint32_t byteCount);
