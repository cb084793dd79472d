#pragma once

#include <QByteArray>

namespace zv::test {

// The layout of PCM samples: 16-bit signed or 8-bit unsigned, interleaved.
struct WavFormat {
    int rate = 44100;
    int channels = 2;
    int bits = 16;
};

// A plain RIFF/WAVE file: the 44-byte header of format, then samples as the data chunk.
QByteArray wavBytes(const WavFormat& format, const QByteArray& samples);

// A WAV file of a tone, frames long: frequency on the first channel, 1.5 times it on the
// others (so that channels can be told apart), at half of full scale.
QByteArray toneWav(int frames, const WavFormat& format = {}, double frequency = 440.0);

}  // namespace zv::test
