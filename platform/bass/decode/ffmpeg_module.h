#pragma once

// The FFmpeg decoder (every format but Ogg Vorbis and plain PCM WAV), loaded on first use:
// it lives in a module of its own, libzv_bass_ffmpeg.so, opened with dlopen when such a file
// is first opened, so that a program that never opens one (a tag reader on MP3s) never
// loads FFmpeg. The module is looked for beside the program (the installed programs'
// folder), then, for programs run from the build tree, in the build tree.
// Any thread may call these.

#include <QString>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/bass/decode/decoder.h"
#include "platform/bass/ffmpeg/ffmpeg_entry.h"

namespace bass::detail {

// A decoder module, loaded once, on the first Open, from the first of its paths that loads
// and has the entry. It stays loaded for the life of the process, as decoders it made may
// still be in use.
class FfmpegModule {
public:
    explicit FfmpegModule(std::vector<std::string> paths);
    FfmpegModule(const FfmpegModule&) = delete;
    FfmpegModule& operator=(const FfmpegModule&) = delete;

    // nullptr with a BASS error code in error when the file is none of the module's formats,
    // or with BASS_ERROR_FILEFORM when no path gave a usable module.
    std::unique_ptr<Decoder> Open(const QString& fileName, int& error);

private:
    FfmpegOpenEntry Entry();

    const std::vector<std::string> paths_;
    std::once_flag loaded_;
    FfmpegOpenEntry entry_ = nullptr;
};

// The places the program's module is looked for, in order.
std::vector<std::string> FfmpegModulePaths();

// Opens the file through the program's module (FfmpegModulePaths).
std::unique_ptr<Decoder> OpenFfmpegDecoder(const QString& fileName, int& error);

}  // namespace bass::detail
