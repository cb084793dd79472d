#pragma once

// Decoder for WAV files of plain 8-bit or 16-bit PCM, read straight from the file: the
// header's data chunk size and block alignment give the exact length at once, where the
// FFmpeg open probes the samples for other codecs (the library scan probes every WAV file).
// Every other WAV (24-bit, float, extensible, size-less streams) goes to the FFmpeg decoder.

#include "platform/bass/decode/decoder.h"

namespace bass::detail {

// nullptr when the file is no RIFF WAVE of 8-bit or 16-bit PCM with a sized data chunk
// (or cannot be read): the caller then opens it with the general decoder.
std::unique_ptr<Decoder> OpenPcmWavDecoder(const QString& fileName);
// The same over an open regular file of `size` bytes: the decoder takes the descriptor; on
// nullptr it stays the caller's.
std::unique_ptr<Decoder> OpenPcmWavDecoder(int fd, std::int64_t size);

}  // namespace bass::detail
