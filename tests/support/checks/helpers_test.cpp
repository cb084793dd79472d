// The shared helpers: the tool runner, the WAV writer, the encoded tones, the file reader and
// the program runner.
#include "tests/support/files.h"
#include "tests/support/program_runner.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using namespace zv::test;

// The shell writes to both streams in turn, so the exact text also proves that merging keeps the
// order of writing. A tool that cannot be started gives false, just like one that exits with 3.
TEST(ToolRunner, GivesExitCodeAndMergedOutput)
{
    QByteArray output;
    EXPECT_TRUE(runTool(QStringLiteral("sh"),
                        {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2")}, &output));
    EXPECT_EQ(output, QByteArray("out\nerr\n"));
    EXPECT_FALSE(runTool(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")}));
    EXPECT_FALSE(runTool(QStringLiteral("/nonexistent/tool"), {}));
}

// `wc -c` counts its input until the end, so it would wait for ever on an input left open. The
// answer 0 shows that the tool meets the end at once.
TEST(ToolRunner, GivesTheToolNoInput)
{
    EXPECT_EQ(toolOutput(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("wc -c")}).trimmed(),
              QStringLiteral("0"));
}

// Copies the bytes because a header field may lie at an address unfit for a direct 32-bit read.
// The value comes out in the machine's own byte order, and `at + 4` must not pass the end of
// `bytes`.
std::uint32_t le32(const QByteArray& bytes, int at)
{
    std::uint32_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 4);
    return v;
}

std::uint16_t le16(const QByteArray& bytes, int at)
{
    std::uint16_t v = 0;
    std::memcpy(&v, bytes.constData() + at, 2);
    return v;
}

TEST(WavWriter, HeaderDescribesTheSamples)
{
    const struct {
        WavFormat format;
        int frames;
    } cases[] = {{{44100, 2, 16}, 100}, {{22050, 1, 8}, 33}, {{48000, 1, 16}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format.rate);
        const QByteArray wav = toneWav(c.frames, c.format);
        // Stereo at 16 bits takes 2 * 16 / 8 = 4 bytes a frame, so the first case makes 44 + 100 *
        // 4 = 444 bytes.
        const int frameBytes = c.format.channels * c.format.bits / 8;
        // Must end the test on a mismatch, since the reads below rely on the whole 44-byte header
        // being there.
        ASSERT_EQ(wav.size(), 44 + c.frames * frameBytes);
        EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
        // The RIFF size leaves out its own field and the four letters before it: 436 for the
        // 444-byte file.
        EXPECT_EQ(le32(wav, 4), std::uint32_t(wav.size() - 8));
        EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(le16(wav, 22), c.format.channels);
        EXPECT_EQ(le32(wav, 24), std::uint32_t(c.format.rate));
        // Bytes per second, for the first case 44100 * 4 = 176400.
        EXPECT_EQ(le32(wav, 28), std::uint32_t(c.format.rate * frameBytes));
        EXPECT_EQ(le16(wav, 32), frameBytes);
        EXPECT_EQ(le16(wav, 34), c.format.bits);
        EXPECT_EQ(wav.mid(36, 4), QByteArray("data"));
        EXPECT_EQ(le32(wav, 40), std::uint32_t(c.frames * frameBytes));
    }
}

TEST(WavWriter, ToneIsAtHalfScaleWithChannelsApart)
{
    // At 8 kHz a 1,000 Hz tone peaks at frame 2; the second channel, at 1,500 Hz, does not.
    const QByteArray wav = toneWav(8000, {8000, 2, 16}, 1000.0);
    // Skips the header, then steps 4 bytes a frame (two channels of 2 bytes) and 2 bytes a
    // channel.
    auto sample = [&](int frame, int channel) {
        std::int16_t v = 0;
        std::memcpy(&v, wav.constData() + 44 + frame * 4 + channel * 2, 2);
        return v;
    };
    EXPECT_EQ(sample(0, 0), 0);
    // A period lasts 8000 / 1000 = 8 frames, so frame 2 is a quarter of it, the peak: half of
    // 32768. The second channel is then 0.375 of a period in, at about 0.71 of its peak.
    EXPECT_EQ(sample(2, 0), 16384);
    EXPECT_NE(sample(2, 1), sample(2, 0));
}

// Two tests may pick one name for different encodings; each must get the file it asked for,
// whichever of them encodes first.
TEST(Tones, EncodingsSharingANameStayApart)
{
    using Make = std::function<QString(const QString&, int, const QStringList&)>;
    const struct {
        const char* name;
        Make make;
        int seconds[2];
        QStringList extra[2];
    } cases[] = {
        {"shared.ogg", oggTone, {1, 2}, {{}, {}}},
        {"shared.ogg",
         oggTone,
         {1, 1},
         {{QStringLiteral("-c"), QStringLiteral("TITLE=A")},
          {QStringLiteral("-c"), QStringLiteral("TITLE=B")}}},
        {"shared.flac",
         flacTone,
         {1, 1},
         {{QStringLiteral("-T"), QStringLiteral("TITLE=A")},
          {QStringLiteral("-T"), QStringLiteral("TITLE=B")}}},
        {"shared.wma",
         ffmpegTone,
         {1, 1},
         {{QStringLiteral("-metadata"), QStringLiteral("title=A")},
          {QStringLiteral("-metadata"), QStringLiteral("title=B")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        QByteArray bytes[2];
        for (int i = 0; i < 2; ++i) {
            const QString path = c.make(name, c.seconds[i], c.extra[i]);
            ASSERT_FALSE(path.isEmpty());
            bytes[i] = readFile(path);
        }
        EXPECT_NE(bytes[0], bytes[1]);
        // Asked again, the first encoding comes back as it was.
        EXPECT_EQ(readFile(c.make(name, c.seconds[0], c.extra[0])), bytes[0]);
    }
}

TEST(Files, WrittenBytesReadBackWhole)
{
    // The explicit length keeps the zero byte, at which a plain C string would end. The CR LF pair
    // would show up any translation of line ends.
    const QByteArray bytes("a\0b\r\n", 5);
    const QString path = writeFile(QStringLiteral("nested/folder/f.bin"), bytes);
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(readFile(path), bytes);
    // The newline that ends the last line must not add an empty third entry.
    EXPECT_EQ(readLines(writeFile(QStringLiteral("lines.txt"), "one\ntwo\n")),
              (QStringList {QStringLiteral("one"), QStringLiteral("two")}));
}

TEST(Files, AMissingFileFailsTheTest)
{
    // The macro catches the failure that readFile records. The readLines call after it has no such
    // cover, so it must return an empty list without recording a failure.
    EXPECT_NONFATAL_FAILURE(readFile(QStringLiteral("/nonexistent/file")), "cannot read /nonexistent/file");
    EXPECT_TRUE(readLines(QStringLiteral("/nonexistent/file")).isEmpty());
}

// The two streams are kept apart here, unlike in runTool's merged output. The exit code is read
// only after finished() holds, as it means nothing while the program runs.
TEST(ProgramRunner, WaitsForOutputAndEnd)
{
    ProgramRun run(QStringLiteral("sh"),
                   {QStringLiteral("-c"), QStringLiteral("echo ready; echo oops >&2; exit 3")});
    ASSERT_TRUE(run.started());
    EXPECT_TRUE(run.outputContains("ready"));
    EXPECT_TRUE(run.errorsContain("oops"));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.process().exitCode(), 3);
}

// The script sets neither the platform nor the folder, so both lines show what the runner handed
// to its child.
TEST(ProgramRunner, RunsOnTheOffscreenPlatformInItsFolder)
{
    ProgramRun run(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo $QT_QPA_PLATFORM; pwd")},
                   QStringLiteral("/"));
    ASSERT_TRUE(run.finished());
    EXPECT_EQ(run.output(), QByteArray("offscreen\n/\n"));
}

TEST(ProgramRunner, KillEndsAProgramThatWouldRunOn)
{
    ProgramRun run(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(run.started());
    // Running out of time only returns false; kill() is what ends the program. The state is read
    // straight after it, so kill() has to wait for the end, and QProcess reports death by a signal
    // as CrashExit.
    EXPECT_FALSE(run.finished(50));
    run.kill();
    EXPECT_EQ(run.process().state(), QProcess::NotRunning);
    EXPECT_EQ(run.process().exitStatus(), QProcess::CrashExit);
}

}  // namespace
