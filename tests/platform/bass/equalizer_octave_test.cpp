// The equalizer's response an octave from its centre: the gain of the peaking filter its
// header names, computed here from the filter's formula, for two bandwidths.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

#include "platform/bass/bass.h"
#include "tests/platform/bass/audio_fixtures.h"

using namespace bass;

namespace {

constexpr double kRate = 44100;
constexpr float kCentre = 1000;
constexpr float kGain = -12;

// Gain in dB at frequency of a peaking biquad with the width in octaves.
double PeakingGainDb(double centre, double octaves, double gainDb, double frequency)
{
    const double w0 = 2 * std::numbers::pi * centre / kRate;
    const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2 * octaves * w0 / std::sin(w0));
    const double a = std::pow(10.0, gainDb / 40);
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * frequency / kRate);
    const std::complex<double> z2 = z1 * z1;
    const std::complex<double> h = (1 + alpha * a - 2 * std::cos(w0) * z1 + (1 - alpha * a) * z2)
        / (1 + alpha / a - 2 * std::cos(w0) * z1 + (1 - alpha / a) * z2);
    return 20 * std::log10(std::abs(h));
}

struct OctaveCase {
    const char* name;
    float semitones;
    double frequency;  // an octave below or above the centre
};

void PrintTo(const OctaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class EqualizerOctaveTest : public ::testing::TestWithParam<OctaveCase> {};

TEST_P(EqualizerOctaveTest, GainAnOctaveAwayIsThePeakingFiltersGain)
{
    const OctaveCase& c = GetParam();
    // The tone's left side is at the frequency, amplitude 0.5.
    const QString wav
        = zv::test::WriteToneWav(QString::fromLatin1(c.name) + ".wav", 44100, 44100, 2, 16, c.frequency);
    const QByteArray path = wav.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, path.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    const HFX fx = BASS_ChannelSetFX(stream, BASS_FX_DX8_PARAMEQ, 1);
    ASSERT_NE(fx, 0u);
    const BASS_DX8_PARAMEQ params {kCentre, c.semitones, kGain};
    ASSERT_TRUE(BASS_FXSetParameters(fx, &params));
    const std::vector<std::int16_t> out = zv::test::AsSamples(zv::test::DecodeAll(stream));
    ASSERT_EQ(out.size(), 2u * 44100);
    // Past the filter's settling time (a fifth of a second), against the input's RMS.
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 2 * 8820; i < out.size(); i += 2, ++count)
        sum += double(out[i]) * out[i];
    const double db = 20 * std::log10(std::sqrt(sum / double(count)) / (0.5 * 32767 / std::numbers::sqrt2));
    EXPECT_NEAR(db, PeakingGainDb(kCentre, c.semitones / 12.0, kGain, c.frequency), 0.1);
    BASS_StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(TwoWidths, EqualizerOctaveTest,
                         ::testing::Values(OctaveCase {"FourSemitonesBelow", 4, 500},
                                           OctaveCase {"FourSemitonesAbove", 4, 2000},
                                           OctaveCase {"TwelveSemitonesBelow", 12, 500},
                                           OctaveCase {"TwelveSemitonesAbove", 12, 2000}),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
