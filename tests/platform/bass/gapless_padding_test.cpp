// Gapless trimming across a frame boundary: LAME pads MPEG-2 layer III files (576-sample
// frames) by more than one frame, so the decoder drops the whole last frame and the end of
// the one before it. The sound ends where the reference decoder's does, sample for sample.

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <vector>

#include "platform/bass/bass.h"
#include "tests/platform/bass/audio_fixtures.h"

using namespace bass;

namespace {

class GaplessPaddingTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void TearDown() override { BASS_Free(); }
};

TEST_P(GaplessPaddingTest, LastSamplesAreTheReferenceDecodersLastSamples)
{
    const QString name = QStringLiteral("mpeg2-%1").arg(GetParam());
    const QString wav = zv::test::WriteToneWav(name + ".wav", GetParam(), 22050);
    const QString mp3 = zv::test::Encode(zv::test::Codec::Mp3, wav, name + ".mp3");
    ASSERT_FALSE(mp3.isEmpty());
    const std::vector<std::int16_t> reference = zv::test::ReferenceSamples(zv::test::Codec::Mp3, mp3);
    ASSERT_EQ(reference.size(), 2u * GetParam());
    const QByteArray path = mp3.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, path.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    const std::vector<std::int16_t> decoded = zv::test::AsSamples(zv::test::DecodeAll(stream));
    ASSERT_EQ(decoded.size(), reference.size());
    // The last two frames' worth of samples; MP3 is decoded by another decoder than lame's,
    // in floating point, hence a difference of 2 at most.
    int worst = 0;
    for (std::size_t i = decoded.size() - 2 * 1152; i < decoded.size(); ++i)
        worst = std::max(worst, std::abs(decoded[i] - reference[i]));
    EXPECT_LE(worst, 2);
    BASS_StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(Lengths, GaplessPaddingTest, ::testing::Values(1300, 5000, 23457));

}  // namespace
