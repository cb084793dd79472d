#pragma once

// Decoder for Ogg Vorbis on libvorbisfile, the format's reference decoder: its length comes
// from the granule positions and its seeks are sample-exact, where FFmpeg loses the end. The
// library is opened at the first call; where it cannot be (said in the log), no file is taken
// for Ogg Vorbis.

#include "platform/bass/decode/decoder.h"

namespace bass::detail {

// True when the file starts as an Ogg stream whose first logical stream is Vorbis.
bool IsOggVorbis(const QString& fileName);

// nullptr with a BASS error code in error when the file cannot be decoded.
std::unique_ptr<Decoder> OpenVorbisDecoder(const QString& fileName, int& error);

}  // namespace bass::detail
