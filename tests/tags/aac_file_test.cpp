/*
 * Checks the AAC and AC-3 readers, first on files built bit by bit, whose expected numbers can be
 * worked out by hand, then on encoded, damaged and corpus files. AdtsFrame makes the frames of the
 * ADTS tests, while the ADIF and AC-3 tests pack their own header bits. The bytes are written to a
 * file, a reader loads it by path, and the test looks at the public fields the reader filled.
 * TAACfile gives its bitrate in bit/s, TAC3 in kbit/s.
 */
#include "tags/aac/aac_file.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

// One ADTS frame header (MPEG-4, no CRC) of the given length; fullness 0x7FF marks VBR.
QByteArray AdtsFrame(int length, int rateIndex, bool vbr)
{
    QByteArray f(length, '\0');
    const int fullness = vbr ? 0x7FF : 0x100;
    f[0] = char(0xFF);
    f[1] = char(0xF1);
    f[2] = char((1 << 6) | (rateIndex << 2));
    // The 13-bit frame length, header included, is spread over three bytes: 2 bits here, 8 in f[4]
    // and 3 at the top of f[5]. For 372 these are 0, 0x2E and 4. The length must be at least 7,
    // since the header fills f[0] to f[6].
    f[3] = char((2 << 6) | ((length >> 11) & 3));
    f[4] = char((length >> 3) & 0xFF);
    f[5] = char(((length & 7) << 5) | (fullness >> 6));
    f[6] = char((fullness & 0x3F) << 2);
    return f;
}

}  // namespace

TEST(AacFile, ConstantBitrateIsMeasuredOnTheFirstFrame)
{
    QByteArray bytes = AdtsFrame(372, 4, false);
    // The later frames are shorter on purpose: over all 100 frames the rate would be about 69,500
    // bit/s, so the 128,166 expected below can come from the first frame alone.
    for (int i = 0; i < 99; ++i)
        bytes += AdtsFrame(200, 4, false);
    TAACfile aac;
    ASSERT_TRUE(aac.ReadFromFile(writeFile(QStringLiteral("cbr.aac"), bytes)));
    EXPECT_EQ(aac.HeaderType, TAACfile::kHeaderADTS);
    EXPECT_EQ(aac.SampleRate, 44100u);
    EXPECT_EQ(aac.BitrateType, TAACfile::kBitrateConstant);
    EXPECT_EQ(aac.Bitrate, 128166u);  // 44,100 x 372 x 8 / 1,024
}

TEST(AacFile, VariableBitrateIsWalkedToTheEndAfterAnId3v2Tag)
{
    QByteArray id3("ID3\x03\x00\x00\x00\x00\x00\x0A", 10);
    id3.append(QByteArray(10, '\0'));
    QByteArray frames;
    // 25 frames of 500 bytes and 25 of 300 make 20,000 bytes, 400 a frame on average, which at 48
    // kHz is 150,000 bit/s.
    for (int i = 0; i < 50; ++i)
        frames += AdtsFrame(i % 2 ? 300 : 500, 3, true);
    TAACfile aac;
    ASSERT_TRUE(aac.ReadFromFile(writeFile(QStringLiteral("vbr.aac"), id3 + frames)));
    EXPECT_EQ(aac.ID3v2Size, 20u);
    EXPECT_EQ(aac.BitrateType, TAACfile::kBitrateVariable);
    EXPECT_EQ(aac.FrameCount, 50u);
    EXPECT_EQ(aac.SampleRate, 48000u);
    // The 20 tag bytes stay out of the duration: 20,000 x 8 / 150,000 is 1.067 s, the same as 50
    // frames of 1,024 samples.
    EXPECT_NEAR(aac.GetDuration(), 20000.0 * 8 / aac.Bitrate, 1e-9);
}

TEST(AacFile, AdifBitrateFollowsTheCopyrightBit)
{
    for (bool copyright : {false, true}) {
        SCOPED_TRACE(copyright);
        // Bits after "ADIF": copyright-id flag, [72 bits of id], original, home, bitstream type, bitrate.
        QByteArray bits;
        // Appends the low `count` bits of the value as '0' and '1' characters, highest bit first,
        // the order in which the header stores its fields.
        auto put = [&bits](uint64_t value, int count) {
            for (int i = count - 1; i >= 0; --i)
                bits.append((value >> i) & 1 ? '1' : '0');
        };
        put(copyright ? 1 : 0, 1);
        // The id moves the later fields on by 72 bits; a reader that overlooked the flag would
        // take the bitrate from these zeros.
        if (copyright)
            for (int i = 0; i < 72; ++i)
                put(0, 1);
        put(0, 2);
        put(1, 1);  // variable
        put(128000, 23);
        // 27 bits (99 with the id) are filled up to 32 (104), because a shorter last group would
        // land in the low bits of its byte.
        while (bits.size() % 8)
            bits.append('0');
        QByteArray bytes("ADIF", 4);
        for (qsizetype i = 0; i < bits.size(); i += 8)
            bytes.append(char(bits.mid(i, 8).toInt(nullptr, 2)));
        bytes.append(QByteArray(64, '\0'));
        TAACfile aac;
        ASSERT_TRUE(aac.ReadFromFile(writeFile(QStringLiteral("adif.aac"), bytes)));
        EXPECT_EQ(aac.HeaderType, TAACfile::kHeaderADIF);
        EXPECT_EQ(aac.BitrateType, TAACfile::kBitrateVariable);
        EXPECT_EQ(aac.Bitrate, 128000u);
    }
}

TEST(AacFile, OtherFilesGiveNoBitrate)
{
    TAACfile aac;
    // True says that the file could be read, not that it holds AAC; the zero bitrate tells the
    // caller that.
    EXPECT_TRUE(aac.ReadFromFile(writeFile(QStringLiteral("plain.aac"), QByteArray(5000, 'x'))));
    EXPECT_EQ(aac.Bitrate, 0u);
    EXPECT_EQ(aac.GetDuration(), 0.0);
    EXPECT_FALSE(aac.ReadFromFile(QStringLiteral("/nonexistent.aac")));
    // A frame claiming a length shorter than its header ends the walk instead of looping.
    EXPECT_TRUE(aac.ReadFromFile(writeFile(
        QStringLiteral("zero.aac"),
        AdtsFrame(7, 4, true).left(7) + QByteArray("\xFF\xF1\x50\x80\x00\x1F\xFC", 7) + QByteArray(100, 0))));
}

TEST(AacFile, EncodedAndDamagedStreams)
{
    const QString path = ffmpegTone(
        QStringLiteral("tone.aac"), 3,
        {QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"), QStringLiteral("128k")});
    TAACfile aac;
    ASSERT_TRUE(aac.ReadFromFile(path));
    EXPECT_EQ(aac.HeaderType, TAACfile::kHeaderADTS);
    EXPECT_NEAR(aac.GetDuration(), 3.0, 0.2);

    const QByteArray good = readFile(path);
    // The fixed seed gives the same damage in every run, so a failure can be repeated.
    QRandomGenerator random(5);
    for (int round = 0; round < 100; ++round) {
        QByteArray bad = good.left(qsizetype(random.bounded(good.size() + 1)));
        // The cut may leave nothing, and then there is no byte to overwrite.
        for (int i = 0; i < 20 && !bad.isEmpty(); ++i)
            bad[random.bounded(bad.size())] = char(random.bounded(256));
        // The result does not matter here: the reader has to come back from any of these files.
        aac.ReadFromFile(writeFile(QStringLiteral("fuzz.aac"), bad));
    }
}

TEST(AC3, ReadsTheFirstSyncFrame)
{
    // 448 kbit/s (code 30), 48 kHz: 33,600,000 bytes last 600 s.
    QByteArray frame("\x0B\x77\x00\x00", 4);
    // The top two bits of this byte are the sample rate code, 0 for 48 kHz; the low six are the
    // frame size code.
    frame.append(char(30));
    frame.append(char(8 << 3));
    const QString big = writeFile(QStringLiteral("big.ac3"), frame);
    ASSERT_TRUE(QFile::resize(big, 33600000));  // sparse: only the size matters
    TAC3 ac3;
    ASSERT_TRUE(ac3.ReadFromFile(big));
    EXPECT_TRUE(ac3.Valid);
    EXPECT_EQ(ac3.SampleRate, 48000u);
    EXPECT_EQ(ac3.Bitrate, 448);
    EXPECT_DOUBLE_EQ(ac3.Duration, 600.0);

    EXPECT_FALSE(ac3.ReadFromFile(writeFile(QStringLiteral("nosync.ac3"), QByteArray(100, '\0'))));
    // The sync word is right, but 0x3F is frame size code 63, beyond the last one AC-3 defines
    // (37).
    EXPECT_FALSE(
        ac3.ReadFromFile(writeFile(QStringLiteral("code.ac3"), QByteArray("\x0B\x77\x00\x00\x3F\x40", 6))));
    EXPECT_FALSE(ac3.ReadFromFile(writeFile(QStringLiteral("short.ac3"), QByteArray("\x0B\x77", 2))));
}

TEST(AC3, CorpusAndEncodedFiles)
{
    const QString encoded = ffmpegTone(
        QStringLiteral("tone.ac3"), 2,
        {QStringLiteral("-c:a"), QStringLiteral("ac3"), QStringLiteral("-b:a"), QStringLiteral("192k")});
    TAC3 ac3;
    ASSERT_TRUE(ac3.ReadFromFile(encoded));
    EXPECT_EQ(ac3.Bitrate, 192);
    EXPECT_EQ(ac3.SampleRate, 44100u);
    EXPECT_NEAR(ac3.Duration, 2.0, 0.1);
    const QString corpus = corpusFile(QStringLiteral("silence-44-s.ac3"));
    ZV_REQUIRE_CORPUS(!corpus.isEmpty());
    EXPECT_TRUE(ac3.ReadFromFile(corpus));
    // E-AC-3 starts with the same sync word, so that word alone must not be enough.
    EXPECT_FALSE(ac3.ReadFromFile(corpusFile(QStringLiteral("silence-44-s.eac3"))));
}

TEST(AacFile, CorpusFiles)
{
    const QString adif = corpusFile(QStringLiteral("adif.aac"));
    const QString adts = corpusFile(QStringLiteral("empty.aac"));
    ZV_REQUIRE_CORPUS(!adif.isEmpty() && !adts.isEmpty());
    // One object reads both files, so the second read has to replace the header type of the first.
    TAACfile aac;
    ASSERT_TRUE(aac.ReadFromFile(adif));
    EXPECT_EQ(aac.HeaderType, TAACfile::kHeaderADIF);
    EXPECT_GT(aac.Bitrate, 0u);
    ASSERT_TRUE(aac.ReadFromFile(adts));
    EXPECT_EQ(aac.HeaderType, TAACfile::kHeaderADTS);
    EXPECT_GT(aac.GetDuration(), 0.0);
}
