/*
 * Builds WAV files in memory, so tests need no sound files. The tone function computes interleaved
 * samples and hands them to the header builder, which puts the 44 header bytes in front. Both
 * write numbers through the little-endian helpers, so the bytes are the same whatever the
 * machine's own byte order.
 */
#include "tests/support/wav_writer.h"

#include <cmath>
#include <cstdint>
#include <numbers>

namespace zv::test {
namespace {

void put16(QByteArray& out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>(value >> 8));
}

void put32(QByteArray& out, std::uint32_t value)
{
    put16(out, static_cast<std::uint16_t>(value & 0xffff));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

}  // namespace

QByteArray wavBytes(const WavFormat& format, const QByteArray& samples)
{
    const int frameBytes = format.channels * format.bits / 8;
    QByteArray wav = "RIFF";
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8 gives 36.
    put32(wav, static_cast<std::uint32_t>(36 + samples.size()));
    wav += "WAVEfmt ";
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, static_cast<std::uint16_t>(format.channels));
    put32(wav, static_cast<std::uint32_t>(format.rate));
    // Bytes per second: 44100 frames of 4 bytes (two 16-bit channels) give 176400.
    put32(wav, static_cast<std::uint32_t>(format.rate * frameBytes));
    put16(wav, static_cast<std::uint16_t>(frameBytes));
    put16(wav, static_cast<std::uint16_t>(format.bits));
    wav += "data";
    put32(wav, static_cast<std::uint32_t>(samples.size()));
    return wav + samples;
}

QByteArray toneWav(int frames, const WavFormat& format, double frequency)
{
    QByteArray samples;
    samples.reserve(frames * format.channels * format.bits / 8);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < format.channels; ++c) {
            const double f = frequency * (c == 0 ? 1.0 : 1.5);
            const double v = 0.5 * std::sin(2.0 * std::numbers::pi * f * i / format.rate);
            // Half scale peaks near 16384 in 16 bits; 8-bit samples are centred on 128, so they
            // stay within 64 to 192.
            if (format.bits == 16)
                put16(samples, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
            else
                samples.append(static_cast<char>(std::lround(v * 127) + 128));
        }
    }
    return wavBytes(format, samples);
}

}  // namespace zv::test
