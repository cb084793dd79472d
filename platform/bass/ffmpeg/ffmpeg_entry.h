#pragma once

// The one entry of the FFmpeg decoder module (libzv_bass_ffmpeg.so), with C linkage so that
// the decode part finds it by name with dlsym. The module and the layer are built together
// by the same compiler, so the decoder it returns is used through its C++ interface.

#include "platform/bass/decode/decoder.h"

namespace bass::detail {

inline constexpr const char* kFfmpegModuleFile = "libzv_bass_ffmpeg.so";
inline constexpr const char* kFfmpegEntryName = "zv_bass_ffmpeg_open";

// The entry's type: opens fileName (UTF-8) as an audio file of the FFmpeg decoder's
// formats. The caller owns the decoder returned (and deletes it through Decoder); nullptr
// with a BASS error code in *error when the file is none of them.
using FfmpegOpenEntry = Decoder* (*)(const char* fileName, int* error);

}  // namespace bass::detail

extern "C" __attribute__((visibility("default"))) bass::detail::Decoder*
zv_bass_ffmpeg_open(const char* fileName, int* error);
