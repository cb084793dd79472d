/*
 * Tests how the length and bitrate of WAV files are found. The helpers assemble files in memory,
 * nesting a format body in a chunk and chunks in a RIFF, so a case can falsify one field and leave
 * the rest consistent. ReadPcmWavSeconds must answer for plain PCM and decline everything else,
 * which then goes to the decoder. The last test runs real files through TMP3Tag and compares its
 * figures with the decoder's.
 */
#include "tags/audio/audio_probes.h"
#include "tags/facade/mp3_tag.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/wav/wav_header.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/wav_writer.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace zv::test;

namespace wav_header_test {

QByteArray Le16(quint16 v)
{
    QByteArray out(2, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

QByteArray Le32(quint32 v)
{
    QByteArray out(4, '\0');
    qToLittleEndian(v, out.data());
    return out;
}

// A chunk of `body`, its size field `claimed` where given (a writer that lied or never came
// back to fill it in), padded to an even length.
QByteArray Chunk(const char* id, const QByteArray& body, qint64 claimed = -1)
{
    // The size field counts the body without the pad byte: a body of 5 bytes claims 5 but occupies
    // 6. The parameter is 64 bits wide so that a claim of 0xFFFFFFFF stays positive and is not
    // mistaken for the default of -1.
    QByteArray out = QByteArray(id, 4) + Le32(quint32(claimed < 0 ? body.size() : claimed)) + body;
    if (body.size() % 2 != 0)
        out += '\0';
    return out;
}

QByteArray FormatBody(quint16 tag, int channels, int rate, int bits, int blockAlign = -1)
{
    // Bytes per frame, for example 2 channels * 16 bits / 8 = 4, which at 44100 Hz makes 176400
    // bytes per second. Passing blockAlign overrides it, for formats where the formula does not
    // hold or to contradict it deliberately.
    const int align = blockAlign < 0 ? channels * bits / 8 : blockAlign;
    return Le16(tag) + Le16(quint16(channels)) + Le32(quint32(rate)) + Le32(quint32(rate * align))
        + Le16(quint16(align)) + Le16(quint16(bits));
}

QByteArray Fmt(int channels, int rate, int bits)
{
    return Chunk("fmt ", FormatBody(1, channels, rate, bits));
}

// WAVE_FORMAT_EXTENSIBLE with the sub-format GUID whose leading code is `subFormat` (1 PCM,
// 3 float).
QByteArray Extensible(int channels, int rate, int bits, quint16 subFormat)
{
    // The tail contains zero bytes, so its length of 14 is passed explicitly below; measuring it
    // as a C string would give 0. With the two-byte code in front it makes the 16-byte GUID. The
    // 22 written as the extension size is 2 + 4 + 16.
    static const char kGuidTail[] = "\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71";
    return Chunk("fmt ",
                 FormatBody(0xFFFE, channels, rate, bits) + Le16(22) + Le16(quint16(bits)) + Le32(3)
                     + Le16(subFormat) + QByteArray(kGuidTail, 14));
}

QByteArray Data(qint64 bytes, qint64 claimed = -1)
{
    return Chunk("data", QByteArray(bytes, '\x01'), claimed);
}

QByteArray Riff(const QByteArray& chunks, const char* form = "WAVE")
{
    // The RIFF size covers the four-letter form and the chunks, but not the first eight bytes.
    return "RIFF" + Le32(quint32(4 + chunks.size())) + QByteArray(form, 4) + chunks;
}

}  // namespace wav_header_test

using namespace wav_header_test;

TEST(WavHeader, PlainPcmLengthComesFromTheChunks)
{
    // Seconds are whole frames divided by the rate. The 16-bit stereo case has 264600 bytes, or
    // 66150 frames of 4 bytes, which is 1.5 s at 44100 Hz. Where data claims 160000 bytes but only
    // 32000 follow, the bytes present count, giving 2 s. The last case has 32003 bytes, and the 3
    // left over are ignored.
    const struct {
        const char* name;
        QByteArray file;
        double seconds;
    } cases[] = {
        {"8-bit mono", Riff(Fmt(1, 8000, 8) + Data(16000)), 2.0},
        {"16-bit stereo", Riff(Fmt(2, 44100, 16) + Data(44100 * 4 * 3 / 2)), 1.5},
        {"24-bit stereo", Riff(Fmt(2, 48000, 24) + Data(48000 * 6)), 1.0},
        {"32-bit mono", Riff(Fmt(1, 8000, 32) + Data(8000 * 4 * 3)), 3.0},
        {"24-bit stereo, extensible", Riff(Extensible(2, 48000, 24, 1) + Data(48000 * 6 * 2)), 2.0},
        {"JUNK before fmt, fact after",
         Riff(Chunk("JUNK", QByteArray(28, 0)) + Fmt(1, 8000, 16) + Chunk("fact", Le32(8000)) + Data(16000)),
         1.0},
        {"odd-sized LIST before data, padded",
         Riff(Fmt(1, 8000, 8) + Chunk("LIST", QByteArray("INFOx", 5)) + Data(8000)), 1.0},
        {"data claiming more than the file holds", Riff(Fmt(1, 8000, 16) + Data(16000 * 2, 16000 * 10)), 2.0},
        {"a partial last frame is no frame", Riff(Fmt(2, 8000, 16) + Data(8000 * 4 + 3)), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryByteStream stream(c.file);
        double seconds = -1;
        EXPECT_TRUE(ReadPcmWavSeconds(stream, seconds));
        EXPECT_DOUBLE_EQ(seconds, c.seconds);
    }
}

// What the header alone cannot answer goes to the decoder.
TEST(WavHeader, OtherFilesAreLeftToTheDecoder)
{
    // Each file departs from plain PCM in one respect. The 12-bit case passes its block size
    // because 12 / 8 would round down to 1. The RIFX case changes only the four letters. The last
    // one keeps 30 bytes, which is 10 of the 16 format bytes after 20 bytes of headers.
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"float samples", Riff(Chunk("fmt ", FormatBody(3, 2, 44100, 32)) + Data(44100 * 8))},
        {"MPEG layer 3 in WAV", Riff(Chunk("fmt ", FormatBody(0x55, 2, 44100, 0, 1)) + Data(44100))},
        {"extensible float", Riff(Extensible(2, 48000, 32, 3) + Data(48000 * 8))},
        {"extensible cut short", Riff(Chunk("fmt ", FormatBody(0xFFFE, 2, 48000, 24)) + Data(48000 * 6))},
        {"12-bit samples", Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 12, 2)) + Data(16000))},
        {"block size disagreeing", Riff(Chunk("fmt ", FormatBody(1, 2, 8000, 16, 2)) + Data(16000))},
        {"no channels", Riff(Chunk("fmt ", FormatBody(1, 0, 8000, 16, 0)) + Data(16000))},
        {"zero rate", Riff(Chunk("fmt ", FormatBody(1, 1, 0, 16)) + Data(16000))},
        {"fmt shorter than its fields",
         Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16).left(14)) + Data(16000))},
        {"data before fmt", Riff(Data(16000) + Fmt(1, 8000, 16))},
        {"data size never filled in", Riff(Fmt(1, 8000, 16) + Data(16000, 0))},
        {"data size of a stream", Riff(Fmt(1, 8000, 16) + Data(16000, 0xFFFFFFFFu))},
        {"no data chunk", Riff(Fmt(1, 8000, 16) + Chunk("LIST", QByteArray(16000, 0)))},
        {"two fmt chunks", Riff(Fmt(1, 8000, 16) + Fmt(2, 8000, 16) + Data(16000))},
        {"RIFF of another form", Riff(Fmt(1, 8000, 16) + Data(16000), "AVI ")},
        {"big-endian RIFX", "RIFX" + Riff(Fmt(1, 8000, 16) + Data(16000)).mid(4)},
        {"cut inside the header", Riff(Fmt(1, 8000, 16)).left(30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoryByteStream stream(c.file);
        // Starting from -1 shows that a refusal really writes 0 instead of leaving the variable
        // alone.
        double seconds = -1;
        EXPECT_FALSE(ReadPcmWavSeconds(stream, seconds));
        EXPECT_EQ(seconds, 0.0);
    }
}

TEST(WavHeader, LengthAndBitrateRoundAsTheDecoderProbeDoes)
{
    // The bitrate is worked out from the rounded seconds: 64000 / 3 / 128 = 166.7, giving 167,
    // while the exact 2.5 s would give 200. When the length is refused, both outputs are set to 0.
    const struct {
        double length;
        std::int64_t fileSize;
        bool ok;
        std::int32_t seconds;
        std::int32_t bitrate;
    } cases[] = {
        {60.0, 10584000, true, 60, 1378},  // 10,584,000 / 60 / 128 = 1,378.1
        {2.5, 64000, true, 3, 167},  // half a second rounds up
        {0.49, 64000, false, 0, 0},  // rounds to no length: no division by zero
        {0.0, 64000, false, 0, 0},        {1e12, 64000, false, 0, 0},  // past the counter's range
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        std::int32_t seconds = -1, bitrate = -1;
        EXPECT_EQ(LengthAndBitrate(c.length, c.fileSize, seconds, bitrate), c.ok);
        EXPECT_EQ(seconds, c.seconds);
        EXPECT_EQ(bitrate, c.bitrate);
    }
}

// The scan reads a plain PCM file's length from its chunks and asks the decoder about the
// others; both give the figures the decoder gives for the same file.
TEST(WavHeader, TheFacadeGivesTheDecodersFiguresForEveryWav)
{
    const struct {
        const char* name;
        QString path;
    } cases[] = {
        {"8-bit mono", writeFile(QStringLiteral("mono8.wav"), toneWav(8000 * 3, {8000, 1, 8}))},
        {"16-bit stereo", privateCopy(toneWavFile(3), QStringLiteral("stereo16.wav"))},
        {"LIST before data (ffmpeg's own header)",
         ffmpegTone(QStringLiteral("list.wav"), 3, {QStringLiteral("-metadata"), QStringLiteral("title=T")})},
        {"24-bit",
         ffmpegTone(QStringLiteral("s24.wav"), 3, {QStringLiteral("-c:a"), QStringLiteral("pcm_s24le")})},
        {"float, through the decoder",
         ffmpegTone(QStringLiteral("f32.wav"), 3, {QStringLiteral("-c:a"), QStringLiteral("pcm_f32le")})},
        {"A-law, through the decoder",
         ffmpegTone(QStringLiteral("alaw.wav"), 3, {QStringLiteral("-c:a"), QStringLiteral("pcm_alaw")})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is empty when a tool failed to produce the file. The assertion ends the whole
        // test, so the remaining cases are not run.
        ASSERT_FALSE(c.path.isEmpty());
        std::int32_t seconds = 0, bitrate = 0;
        ASSERT_TRUE(ProbeLengthAndBitrate(c.path, seconds, bitrate));
        TMP3Tag tag;
        tag.LoadFromFile(c.path);
        EXPECT_TRUE(tag.Valid);
        // The fixed 3 s is checked apart from the decoder's figure, so the test cannot pass with
        // both being wrong in the same way.
        EXPECT_EQ(tag.Duration, 3u);
        EXPECT_EQ(tag.Duration, std::uint32_t(seconds));
        EXPECT_EQ(tag.Bitrate, std::uint32_t(bitrate));
        EXPECT_EQ(tag.BitrateText(), QString::number(bitrate));
    }
}
