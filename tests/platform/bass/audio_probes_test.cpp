// The tag library's audio probes: length and bitrate, and the decoded prefix for the
// fingerprint.

#include <gtest/gtest.h>

#include <QFile>

#include "tags/audio/audio_probes.h"
#include "tests/platform/bass/audio_fixtures.h"

namespace {

// Writes small WAV and junk files and checks what the two probe functions report about them.
// ProbeLengthAndBitrate answers with a bool and two out values, while DecodeAudioPrefix returns
// the sound itself and six out values, which Decode gathers into one Prefix. Out values start at
// -1, so a 0 or a real figure shows that the probe wrote it.
TEST(ProbeLengthAndBitrate, MinuteOfCdAudioGivesSixtySecondsAnd1378)
{
    const QString file = zv::test::WriteToneWav("minute.wav", 60 * 44100);
    // Guards the fixture: 2,646,000 stereo 16-bit frames of 4 bytes each, plus a 44-byte header.
    ASSERT_EQ(QFile(file).size(), 10584000 + 44);
    std::int32_t seconds = -1;
    std::int32_t bitrate = -1;
    ASSERT_TRUE(ProbeLengthAndBitrate(file, seconds, bitrate));
    EXPECT_EQ(seconds, 60);
    // 1,411,200 bits per second divided by 1024 is 1378.1, so the unit is 1024 bits; dividing by
    // 1000 would give 1411.
    EXPECT_EQ(bitrate, 1378);
}

TEST(ProbeLengthAndBitrate, FailuresGiveFalseAndZeros)
{
    const QString tiny = zv::test::WriteToneWav("tiny.wav", 100);  // rounds to 0 seconds
    const QString text = zv::test::WriteBytes("text.wav", QByteArray("no sound here").repeated(100));
    for (const QString& name : {QString(), QString("/no/such.wav"), tiny, text}) {
        SCOPED_TRACE(name.toStdString());
        std::int32_t seconds = -1;
        std::int32_t bitrate = -1;
        EXPECT_FALSE(ProbeLengthAndBitrate(name, seconds, bitrate));
        EXPECT_EQ(seconds, 0);
        EXPECT_EQ(bitrate, 0);
    }
}

struct Prefix {
    QByteArray block;
    int bits = -1, prefixMs = -1, bytesRead = -1, durationMs = -1, channels = -1, rate = -1;
};

Prefix Decode(const QString& file, int seconds)
{
    Prefix p;
    p.block
        = DecodeAudioPrefix(file, seconds, p.bits, p.prefixMs, p.bytesRead, p.durationMs, p.channels, p.rate);
    return p;
}

TEST(DecodeAudioPrefix, LongerWishThanFileGivesWholeSecondsOfIt)
{
    const QString file = zv::test::WriteToneWav("hundred.wav", 804000, 8000, 1);  // 100.5 s
    const Prefix p = Decode(file, 135);
    EXPECT_EQ(p.durationMs, 100500);
    // The reported length keeps the odd half second that the block leaves out: 100 whole seconds
    // are 1,600,000 bytes.
    EXPECT_EQ(p.prefixMs, 100500);
    EXPECT_EQ(p.bytesRead, 100 * 8000 * 2);
    ASSERT_EQ(p.block.size(), 100 * 8000 * 2);
    EXPECT_EQ(p.bits, 16);
    EXPECT_EQ(p.channels, 1);
    EXPECT_EQ(p.rate, 8000);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(p.block, raw.readAll().mid(44, p.block.size()));
}

TEST(DecodeAudioPrefix, ShorterWishIsCutToIt)
{
    const Prefix p = Decode(zv::test::WriteToneWav("three.wav", 3 * 44100 + 500), 2);
    EXPECT_EQ(p.prefixMs, 2000);
    // 132,800 frames at 44100 Hz last 3011.3 ms: this is the whole file's length, not the two
    // seconds asked for.
    EXPECT_EQ(p.durationMs, 3011);
    EXPECT_EQ(p.bytesRead, 2 * 44100 * 4);
    EXPECT_EQ(p.channels, 2);
}

TEST(DecodeAudioPrefix, EightBitMonoFile)
{
    const Prefix p = Decode(zv::test::WriteToneWav("eight.wav", 3 * 22050, 22050, 1, 8), 135);
    EXPECT_EQ(p.bits, 8);
    EXPECT_EQ(p.channels, 1);
    // One byte per frame here, so the count equals the frames: 66,150.
    EXPECT_EQ(p.bytesRead, 3 * 22050);
}

TEST(DecodeAudioPrefix, TooShortMissingOrBrokenGivesNoBlock)
{
    const QString shortFile = zv::test::WriteToneWav("short.wav", 2205);  // 0.05 s, 8,820 bytes
    const Prefix tooShort = Decode(shortFile, 135);
    EXPECT_TRUE(tooShort.block.isNull());
    // No whole second fits, hence no block, yet the length is still reported.
    EXPECT_EQ(tooShort.durationMs, 50);
    for (const QString& name :
         {QString("/no/such.mp3"), zv::test::WriteBytes("junk.mp3", QByteArray(20000, 'j'))}) {
        const Prefix p = Decode(name, 135);
        EXPECT_TRUE(p.block.isNull());
        EXPECT_EQ(p.bits, 0);
        EXPECT_EQ(p.durationMs, 0);
        EXPECT_EQ(p.bytesRead, 0);
    }
}

}  // namespace
