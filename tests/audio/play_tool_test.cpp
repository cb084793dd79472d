// The test player's dump holds exactly the samples of the album it played.

#include <gtest/gtest.h>

#include <cstring>

#include "tests/audio/engine_fixture.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"

namespace zv::test {
namespace {

// The samples of a WAV file of the test-support writer (a 44-byte header).
QByteArray Samples(const QString& wav)
{
    return readFile(wav).mid(44);
}

TEST(PlayTool, TheDumpOfAGaplessAlbumIsTheConcatenatedSamples)
{
    const QString first = WriteToneWav(QStringLiteral("tool-1.wav"), 30001);
    const QString second = WriteToneWav(QStringLiteral("tool-2.wav"), 20000, 44100, 2, 16, 660.0);
    const QString dump = TempPath(QStringLiteral("tool-dump.wav"));
    QByteArray output;
    ASSERT_TRUE(
        runTool(zv::test::programPath("zv-play"), {QStringLiteral("--dump"), dump, first, second}, &output))
        << output.constData();
    EXPECT_EQ(readFile(dump), wavBytes({}, Samples(first) + Samples(second)));
}


// The first frame from `from` on whose channel side passes test; -1 if none.
template <typename Test>
int FirstFrameWhere(const std::vector<std::int16_t>& samples, int side, int from, Test test)
{
    for (std::size_t f = static_cast<std::size_t>(from); 2 * f + 1 < samples.size(); ++f) {
        if (test(samples[2 * f + static_cast<std::size_t>(side)]))
            return static_cast<int>(f);
    }
    return -1;
}

// The first file on the left only, the second on the right only: the dump of the device's
// mix shows the one falling and the other rising over the cross-fade, from the same frame.
TEST(PlayTool, TheCrossFadedDumpHoldsAFallAndARiseOfTheFadesLength)
{
    constexpr std::int16_t kLevel = 16384;
    constexpr int kFadeFrames = 44100;
    const QString first = ConstantWav(QStringLiteral("tool-fade-1.wav"), 3 * 44100, kLevel, 0);
    const QString second = ConstantWav(QStringLiteral("tool-fade-2.wav"), 3 * 44100, 0, kLevel);
    const QString dump = TempPath(QStringLiteral("tool-fade-dump.wav"));
    QByteArray output;
    ASSERT_TRUE(runTool(zv::test::programPath("zv-play"),
                        {QStringLiteral("--crossfade"), QStringLiteral("1000"), QStringLiteral("--dump"),
                         dump, first, second},
                        &output))
        << output.constData();
    const QByteArray bytes = readFile(dump).mid(44);
    std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
    const int rise = FirstFrameWhere(samples, 1, 0, [](std::int16_t v) { return v != 0; });
    ASSERT_GT(rise, 0);
    EXPECT_EQ(samples[2 * static_cast<std::size_t>(rise - 1)], kLevel);
    // Halfway through the fade both stand at half. The first file may end before its fall is
    // complete: the fade-over point is reported as late as one step of the tool's loop.
    const std::size_t half = static_cast<std::size_t>(rise + kFadeFrames / 2);
    EXPECT_NEAR(samples[2 * half], kLevel / 2, 82);
    EXPECT_NEAR(samples[2 * half + 1], kLevel / 2, 82);
    EXPECT_NEAR(FirstFrameWhere(samples, 1, rise, [](std::int16_t v) { return v == kLevel; }) - rise,
                kFadeFrames, 2);
}

}  // namespace
}  // namespace zv::test
