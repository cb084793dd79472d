#pragma once

// Decoder on FFmpeg for every format but Ogg Vorbis: MP3, WMA, FLAC, AAC/M4A/ALAC, AC-3, WAV.
// The length is counted from the file's packets at open (less the encoder delay and
// padding that the packets carry, and cut to an MP4 edit list's duration), and seeks
// decode from an earlier packet up to the exact frame.

#include "platform/bass/decoder.h"

namespace bass::detail {

// nullptr with a BASS error code in error when the file is no audio file of those formats.
std::unique_ptr<Decoder> OpenFfmpegDecoder(const QString& fileName, int& error);

}  // namespace bass::detail
