#pragma once

// The one entry of the FFmpeg decoder module (libzv_bass_ffmpeg.so), with C linkage so that
// the decode part finds it by name with dlsym. The module and the layer are built together
// by the same compiler, so the decoder it returns is used through its C++ interface.

#include "platform/bass/decode/decoder.h"

namespace bass::detail {

inline constexpr const char* kFfmpegModuleFile = "libzv_bass_ffmpeg.so";
inline constexpr const char* kFfmpegEntryName = "zv_bass_ffmpeg_open";

// The time a file's header and first packets may take to read: a crafted file (millions of
// empty atoms, say) keeps a demuxer walking for seconds, and callers open files while they hold
// the tag lock or a deck. Counting the length and decoding afterwards are not limited.
inline constexpr int kFfmpegOpenLimitMs = 3000;

// The entry's type: opens fileName (the file system's bytes of its path) as an audio file of the FFmpeg decoder's
// formats, reading its header within openLimitMs milliseconds. The caller owns the decoder
// returned (and deletes it through Decoder); nullptr with a BASS error code in *error when the
// file is none of them (BASS_ERROR_TIMEOUT when the limit ran out first).
using FfmpegOpenEntry = Decoder* (*)(const char* fileName, int openLimitMs, int* error);

}  // namespace bass::detail

extern "C" __attribute__((visibility("default"))) bass::detail::Decoder*
zv_bass_ffmpeg_open(const char* fileName, int openLimitMs, int* error);
