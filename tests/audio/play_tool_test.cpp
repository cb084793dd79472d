// The test player's dump holds exactly the samples of the album it played.

#include <gtest/gtest.h>

#include "tests/platform/bass/audio_fixtures.h"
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
    ASSERT_TRUE(runTool(QStringLiteral(ZV_PLAY), {QStringLiteral("--dump"), dump, first, second}, &output))
        << output.constData();
    EXPECT_EQ(readFile(dump), wavBytes({}, Samples(first) + Samples(second)));
}

}  // namespace
}  // namespace zv::test
