#pragma once

// One decoded audio file: interleaved PCM frames, 16-bit signed or 8-bit unsigned, at the
// file's own rate and channel count, without encoder delay or padding. Not thread-safe:
// its channel serialises every call.

#include <QString>
#include <cstdint>
#include <memory>

namespace bass::detail {

struct PcmFormat {
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bytesPerSample = 2;  // 2: signed 16-bit, 1: unsigned 8-bit
    std::uint32_t FrameBytes() const { return channels * bytesPerSample; }
};

class Decoder {
public:
    virtual ~Decoder() = default;
    virtual PcmFormat Format() const = 0;
    // BASS_CTYPE_* of the file.
    virtual std::uint32_t Type() const = 0;
    // Bits per sample of the source, 0 when the codec has none (lossy formats).
    virtual std::uint32_t SourceBits() const { return 0; }
    // Exact number of frames; never fewer than Read delivers.
    virtual std::int64_t LengthFrames() const = 0;
    // Up to frames frames into out; 0 at the end; -1 when the file turns out damaged.
    virtual std::int64_t Read(std::uint8_t* out, std::int64_t frames) = 0;
    // Moves to a frame, so that Read then gives exactly what a read from the start would.
    virtual bool Seek(std::int64_t frame) = 0;
};

// Opens a file of any supported format; nullptr with a BASS error code in error.
std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int& error);
// The same over a descriptor already open on the regular file `fileName`: a plain PCM WAV is
// read through a duplicate of it, any other format is opened by name. The descriptor stays the
// caller's.
std::unique_ptr<Decoder> OpenDecoder(const QString& fileName, int fd, int& error);

}  // namespace bass::detail
