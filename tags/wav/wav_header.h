#pragma once

#include <cstdint>

class TByteStream;

// The length of a RIFF WAVE file of plain integer PCM, read from its "fmt " and "data" chunks
// alone: such a file's length is its sample bytes over the block size and the sample rate, so
// the scan needs no decoder for it. Any thread; the stream is the caller's.

// The length in seconds (fractional) of the sound in `stream`. False when the file is no
// RIFF WAVE of integer PCM (format 1, or the extensible format with the PCM sub-format) of 8,
// 16, 24 or 32 bits with a consistent block size, when its "data" chunk comes before its
// "fmt " chunk or has no size filled in (0 or all ones), or when the chunks cannot be read:
// such files are left to the decoder. A "data" chunk that claims more than the file holds
// counts what is there.
bool ReadPcmWavSeconds(TByteStream& stream, double& seconds);
