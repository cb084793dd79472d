// The direct PCM path for WAV files must give exactly what the FFmpeg decoder gives: the same
// format, type and source bits, the same length, and the same bytes.

#include <gtest/gtest.h>

#include <QFile>
#include <vector>

#include "platform/bass/bass.h"
#include "platform/bass/decode/ffmpeg_module.h"
#include "platform/bass/decode/pcm_wav_decoder.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/platform/bass/little_endian.h"
#include "tests/support/files.h"

using namespace bass::detail;

namespace {

constexpr int kWavFrames = 22051;  // odd, so an 8-bit mono data chunk has an odd length

using bass_test::Put32;

QByteArray Chunk(const char* id, const QByteArray& body)
{
    QByteArray chunk(id, 4);
    Put32(chunk, static_cast<std::uint32_t>(body.size()));
    chunk += body;
    if (body.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

// The tone of the fixture, rebuilt with an odd-sized chunk before the format, a chunk between
// format and data and one after the data.
QString WithExtraChunks(const QString& plain, const QString& name)
{
    const QByteArray bytes = zv::test::readFile(plain);
    const QByteArray fmt = bytes.mid(20, 16);
    const QByteArray data = bytes.mid(44);
    QByteArray body = "WAVE";
    body += Chunk("JUNK", "odd");
    body += Chunk("fmt ", fmt);
    body += Chunk("LIST", QByteArray("INFOINAM\x06\0\0\0Title\0", 18));
    body += Chunk("data", data);
    body += Chunk("id3 ", QByteArray(10, '\0'));
    QByteArray wav = "RIFF";
    Put32(wav, static_cast<std::uint32_t>(body.size()));
    return zv::test::WriteBytes(name, wav + body);
}

std::vector<std::uint8_t> readFile(Decoder& decoder)
{
    std::vector<std::uint8_t> all;
    std::vector<std::uint8_t> block(4096 * decoder.Format().FrameBytes());
    for (;;) {
        const std::int64_t got = decoder.Read(block.data(), 4096);
        EXPECT_GE(got, 0);
        if (got <= 0)
            break;
        all.insert(all.end(), block.begin(), block.begin() + got * decoder.Format().FrameBytes());
    }
    return all;
}

void ExpectSameAsFfmpeg(const QString& file, bool truncated)
{
    int error = 0;
    const auto pcm = OpenPcmWavDecoder(file);
    const auto ffmpeg = OpenFfmpegDecoder(file, error);
    ASSERT_NE(pcm, nullptr);
    ASSERT_NE(ffmpeg, nullptr);
    EXPECT_EQ(pcm->Format().rate, ffmpeg->Format().rate);
    EXPECT_EQ(pcm->Format().channels, ffmpeg->Format().channels);
    EXPECT_EQ(pcm->Format().bytesPerSample, ffmpeg->Format().bytesPerSample);
    EXPECT_EQ(pcm->Type(), ffmpeg->Type());
    EXPECT_EQ(pcm->SourceBits(), ffmpeg->SourceBits());
    const std::int64_t length = pcm->LengthFrames();
    // The header's length is exact at open; FFmpeg's is bounded by the whole file's size and
    // learns a truncation only when it reaches it.
    if (!truncated) {
        EXPECT_EQ(length, ffmpeg->LengthFrames());
    }
    const std::vector<std::uint8_t> direct = readFile(*pcm);
    const std::vector<std::uint8_t> decoded = readFile(*ffmpeg);
    EXPECT_EQ(direct, decoded);
    EXPECT_EQ(static_cast<std::int64_t>(direct.size()), length * pcm->Format().FrameBytes());
    EXPECT_EQ(pcm->LengthFrames(), ffmpeg->LengthFrames());

    // A seek lands on the exact frame.
    const std::int64_t frame = length / 3;
    ASSERT_TRUE(pcm->Seek(frame));
    std::vector<std::uint8_t> block(100 * pcm->Format().FrameBytes());
    ASSERT_EQ(pcm->Read(block.data(), 100), 100);
    const auto at = direct.begin() + frame * pcm->Format().FrameBytes();
    EXPECT_TRUE(std::equal(block.begin(), block.end(), at));
    EXPECT_FALSE(pcm->Seek(length + 1));
}

struct Shape {
    int bits;
    int channels;
};

class PcmWavDecoderTest : public ::testing::TestWithParam<Shape> {};

TEST_P(PcmWavDecoderTest, GivesWhatFfmpegGives)
{
    const Shape shape = GetParam();
    const QString stem = QString("tone%1x%2").arg(shape.bits).arg(shape.channels);
    const QString plain
        = zv::test::WriteToneWav(stem + ".wav", kWavFrames, 44100, shape.channels, shape.bits);
    {
        SCOPED_TRACE("plain");
        ExpectSameAsFfmpeg(plain, false);
    }
    {
        SCOPED_TRACE("extra chunks");
        ExpectSameAsFfmpeg(WithExtraChunks(plain, stem + ".chunks.wav"), false);
    }
    {
        SCOPED_TRACE("truncated");
        const QByteArray bytes = zv::test::readFile(plain);
        ExpectSameAsFfmpeg(zv::test::WriteBytes(stem + ".cut.wav", bytes.left(bytes.size() * 2 / 3 + 1)),
                           true);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PcmWavDecoderTest,
                         ::testing::Values(Shape {8, 1}, Shape {8, 2}, Shape {16, 1}, Shape {16, 2}),
                         [](const auto& testInfo) {
                             return "Bits" + std::to_string(testInfo.param.bits) + "Channels"
                                 + std::to_string(testInfo.param.channels);
                         });

// Anything but a sized data chunk of 8-bit or 16-bit PCM stays with the general decoder.
TEST(PcmWavDecoder, LeavesOtherFilesToTheGeneralDecoder)
{
    const QByteArray tone = zv::test::readFile(zv::test::WriteToneWav("base.wav", 4410, 44100, 2, 16));
    ASSERT_EQ(tone.size(), 44 + 4410 * 4);
    struct Case {
        const char* name;
        int offset;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"float", 20, QByteArray("\x03\x00", 2)},
        {"24bit", 34, QByteArray("\x18\x00", 2)},
        {"badalign", 32, QByteArray("\x03\x00", 2)},
        {"nochannels", 22, QByteArray("\x00\x00", 2)},
        {"sizeless", 40, QByteArray("\xff\xff\xff\xff", 4)},
        {"emptydata", 40, QByteArray(4, '\0')},
        {"rifx", 0, QByteArray("RIFX", 4)},
        {"notwave", 8, QByteArray("AVI ", 4)},
    };
    for (const Case& c : cases) {
        QByteArray bytes = tone;
        bytes.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(OpenPcmWavDecoder(zv::test::WriteBytes(QString(c.name) + ".wav", bytes)), nullptr)
            << c.name;
    }
    // Headers cut anywhere before the first sample.
    for (int size = 0; size <= 44; ++size)
        EXPECT_EQ(OpenPcmWavDecoder(zv::test::WriteBytes("head.wav", tone.left(size))), nullptr) << size;
    EXPECT_EQ(OpenPcmWavDecoder(zv::test::TempPath("missing.wav")), nullptr);
}

}  // namespace
