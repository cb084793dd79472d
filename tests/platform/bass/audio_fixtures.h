#pragma once

// Test sounds made at run time: tones written as WAV files and encoded with the installed
// Debian tools (ffmpeg, lame, flac, oggenc), and the reference decoders' view of them
// (lame --decode, flac -d, oggdec), in the test process's temporary folder.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"

#include <gtest/gtest.h>

namespace zv::test {

// The "no sound" device on the steppable output, with no update thread: the test steps the
// device and updates the buffers itself. Base is ::testing::Test or a TestWithParam.
template <typename Base = ::testing::Test>
class SteppedDeviceTest : public Base {
protected:
    void SetUp() override
    {
        bass::UseSteppedOutput(true);
        ASSERT_TRUE(bass::BASS_Init(bass::BASS_DEVICE_NOSOUND, 44100, 0, nullptr, nullptr));
        ASSERT_TRUE(bass::BASS_SetConfig(bass::BASS_CONFIG_UPDATEPERIOD, 0));
    }
    void TearDown() override { bass::BASS_Free(); }
};

enum class Codec { Wav, Mp3, Ogg, Flac, M4a, Wma, Alac, Ac3 };

// The tone WAV of the test-support writer, frames long, written to a new file.
QString WriteToneWav(const QString& name, int frames, int rate = 44100, int channels = 2, int bits = 16,
                     double seconds0Frequency = 440.0);

// Encodes a WAV into codec; returns the new file's path (empty on failure).
QString Encode(Codec codec, const QString& wav, const QString& name);

// Samples (interleaved, 16-bit) of a file as its format's reference decoder gives them;
// for WAV and ALAC (lossless) the samples of the WAV it was made from; for M4A and AC-3
// none (no reference decoder is installed).
std::vector<std::int16_t> ReferenceSamples(Codec codec, const QString& encoded);

// Frames of an encoded stereo file by its reference decoder; for M4A the duration its
// edit list gives (ffprobe), since FFmpeg's muxer itself does not always keep the input's;
// -1 for WMA and raw AC-3, which keep no record of their encoder delay.
int ReferenceFrames(Codec codec, const QString& encoded);

// Every byte a decode-only stream gives until its end.
std::vector<std::uint8_t> DecodeAll(bass::HSTREAM stream);

// Path for a new file in the test's temporary folder.
QString TempPath(const QString& name);

// Writes bytes to a new file in the test's temporary folder and returns its path.
QString WriteBytes(const QString& name, const QByteArray& bytes);

std::vector<std::int16_t> AsSamples(const std::vector<std::uint8_t>& bytes);

}  // namespace zv::test
