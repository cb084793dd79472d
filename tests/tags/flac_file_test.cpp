/*
 * Checks how TFLACfile reads stream data and comments from FLAC files. Some files come from the
 * encoder tools. Others are put together byte by byte with HandBuiltFlac and Block, which allows
 * block types, sizes and sample counts that the tools would not give. Each test writes its bytes
 * to a file, calls ReadFromFile and then looks at the fields it filled.
 */
#include "tags/flac/flac_file.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

// Turns each "NAME=value" into a -T option and its argument for the encoder. The items are UTF-8,
// since one holds an accented letter.
QStringList Tags(std::initializer_list<const char*> items)
{
    QStringList args;
    for (const char* item : items)
        args << QStringLiteral("-T") << QString::fromUtf8(item);
    return args;
}

// The second ARTIST checks that the first one wins, and the lower-case "title" that field names
// match in any case.
QString TaggedFlac()
{
    return flacTone(QStringLiteral("tagged.flac"), 2,
                    Tags({"ARTIST=First Artist", "ARTIST=Second Artist", "title=Song", "ALBUM=Récord",
                          "TRACKNUMBER=04", "DATE=1999", "GENRE=Jazz", "COMMENT=hi"}));
}

// "fLaC", STREAMINFO for 44.1 kHz stereo 16-bit with the given sample count, then blocks.
QByteArray HandBuiltFlac(uint64_t samples, const QByteArray& blocks, bool lastInfo = false)
{
    QByteArray b("fLaC", 4);
    // The top bit marks the last metadata block and the low seven bits are the type, 0 for
    // STREAMINFO. The callers here leave lastInfo off because they always add a block of their
    // own.
    b.append(char(lastInfo ? 0x80 : 0x00));
    b.append(QByteArray("\x00\x00\x22", 3));
    QByteArray info(34, '\0');
    const uint32_t rate = 44100;
    // The rate takes 20 bits across three bytes: 44100 is 0xAC44, stored as 0A, C4 and the upper
    // half of byte 12. Channels and bits per sample are stored less one, hence the 1 and the 15.
    info[10] = char(rate >> 12);
    info[11] = char(rate >> 4);
    info[12] = char(((rate & 0xF) << 4) | (1 << 1) | 0);  // 2 channels, bps high bit 0
    info[13] = char((15 << 4) | ((samples >> 32) & 0xF));  // 16 bits per sample
    info[14] = char(samples >> 24);
    // The sample count has 36 bits, and its top four share this byte with the sample size.
    info[15] = char(samples >> 16);
    info[16] = char(samples >> 8);
    info[17] = char(samples);
    b.append(info);
    b.append(blocks);
    return b;
}

// Adds the four-byte block header: last flag and type, then the length in 24 bits with the high
// byte first. A body of 8,126 bytes gives 00 1F BE.
QByteArray Block(uint8_t type, const QByteArray& body, bool last)
{
    QByteArray b;
    b.append(char((last ? 0x80 : 0) | type));
    b.append(char(body.size() >> 16));
    b.append(char(body.size() >> 8));
    b.append(char(body.size()));
    return b + body;
}

}  // namespace

TEST(FlacFile, ReadsStreamInfoAndFirstComments)
{
    TFLACfile flac;
    ASSERT_TRUE(flac.ReadFromFile(TaggedFlac()));
    EXPECT_EQ(flac.SampleRate, 44100u);
    EXPECT_EQ(flac.Channels, 2);
    EXPECT_EQ(flac.BitsPerSample, 16);
    EXPECT_EQ(flac.Samples, 88200u);
    EXPECT_DOUBLE_EQ(flac.GetDuration(), 2.0);
    EXPECT_GT(flac.Bitrate, 0u);
    EXPECT_EQ(flac.Artist, QStringLiteral("First Artist"));
    EXPECT_EQ(flac.Title, QStringLiteral("Song"));
    EXPECT_EQ(flac.Album, QStringLiteral("Récord"));
    EXPECT_EQ(flac.TrackString, QStringLiteral("04"));
    EXPECT_EQ(flac.Date, QStringLiteral("1999"));
    EXPECT_EQ(flac.Genre, QStringLiteral("Jazz"));
    EXPECT_EQ(flac.Comment, QStringLiteral("hi"));
    EXPECT_FALSE(flac.HasID3v2());
}

TEST(FlacFile, PictureAndUnknownBlocksAreSkipped)
{
    const QString path = flacTone(QStringLiteral("picture.flac"), 1, Tags({"ARTIST=Pic"}));
    // Only the copy's path is used, as a place to put the PNG under a name of its own.
    const QString cover = privateCopy(path, QStringLiteral("cover-source.flac"));
    ASSERT_TRUE(
        runTool(QStringLiteral("ffmpeg"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                 QStringLiteral("-i"), QStringLiteral("color=c=red:s=16x16:d=1"), QStringLiteral("-frames:v"),
                 QStringLiteral("1"), QStringLiteral("-y"), cover + QStringLiteral(".png")}));
    ASSERT_TRUE(runTool(QStringLiteral("metaflac"),
                        {QStringLiteral("--import-picture-from=") + cover + QStringLiteral(".png"), path}));
    TFLACfile flac;
    ASSERT_TRUE(flac.ReadFromFile(path));
    EXPECT_EQ(flac.Artist, QStringLiteral("Pic"));

    // A block type no encoder of today writes is skipped too; only type 127 is invalid.
    const QByteArray comments = QByteArray("\x01\x00\x00\x00v\x01\x00\x00\x00\x08\x00\x00\x00TITLE=Hi", 21);
    TFLACfile built;
    EXPECT_TRUE(built.ReadFromFile(
        writeFile(QStringLiteral("unknown.flac"),
                  HandBuiltFlac(44100, Block(42, QByteArray(10, 'x'), false) + Block(4, comments, true)))));
    EXPECT_EQ(built.Title, QStringLiteral("Hi"));
    EXPECT_FALSE(built.ReadFromFile(writeFile(QStringLiteral("invalid.flac"),
                                              HandBuiltFlac(44100, Block(127, QByteArray(4, 'x'), true)))));
}

TEST(FlacFile, Id3v2InFrontAndBitrate)
{
    QByteArray id3("ID3\x04\x00\x00\x00\x00\x00\x0A", 10);
    id3.append(QByteArray(10, '\0'));
    // 60 s of audio starting at byte 8,192 of a 10,000,000-byte file: 1,332 kbit/s.
    QByteArray body = HandBuiltFlac(44100ull * 60, Block(1, QByteArray(8192 - 42 - 4 - 20, '\0'), true));
    body.append(QByteArray(10000000 - 20 - body.size(), '\0'));
    TFLACfile flac;
    ASSERT_TRUE(flac.ReadFromFile(writeFile(QStringLiteral("id3.flac"), id3 + body)));
    EXPECT_TRUE(flac.HasID3v2());
    EXPECT_EQ(flac.AudioOffset, 8192u);
    // 9,991,808 audio bytes are 79,934,464 bits; over 60 seconds that is 1,332.2 kbit/s, cut to
    // whole kilobits.
    EXPECT_EQ(flac.Bitrate, 1332u);
}

TEST(FlacFile, LongSampleCountsKeepTheirTopBits)
{
    TFLACfile flac;
    // Losing the bits above 32 would leave 44100, a believable one-second file, so the exact count
    // is compared.
    const uint64_t samples = (uint64_t(1) << 32) + 44100;
    ASSERT_TRUE(flac.ReadFromFile(writeFile(QStringLiteral("long.flac"),
                                            HandBuiltFlac(samples, Block(1, QByteArray(100, '\0'), true)))));
    EXPECT_EQ(flac.Samples, samples);
}

TEST(FlacFile, DamagedFilesNeverCrash)
{
    TFLACfile flac;
    EXPECT_FALSE(flac.ReadFromFile(QStringLiteral("/nonexistent.flac")));
    EXPECT_FALSE(flac.ReadFromFile(
        writeFile(QStringLiteral("zero.flac"), HandBuiltFlac(0, Block(1, QByteArray(4, '\0'), true)))));
    // A comment block claiming far more than the file holds.
    const QByteArray huge("\xFF\xFF\xFF\x7F", 4);
    EXPECT_TRUE(flac.ReadFromFile(writeFile(
        QStringLiteral("huge.flac"), HandBuiltFlac(44100, Block(4, huge + QByteArray(8, '\x7F'), true)))));
    EXPECT_TRUE(flac.Artist.isEmpty());

    const QByteArray good = readFile(TaggedFlac());
    // A fixed seed repeats the same damage on each run, so a failure can be reproduced.
    QRandomGenerator random(11);
    for (int round = 0; round < 200; ++round) {
        // The upper bound is exclusive, so the + 1 lets the whole file through as well as an empty
        // one. The overwritten bytes stay within the first 400, where the headers and comments
        // lie.
        QByteArray bad = good.left(qsizetype(random.bounded(good.size() + 1)));
        for (int i = 0; i < 8 && !bad.isEmpty(); ++i)
            bad[random.bounded(std::min<qsizetype>(bad.size(), 400))] = char(random.bounded(256));
        // Either result is fine here; the read only has to come back.
        flac.ReadFromFile(writeFile(QStringLiteral("fuzz.flac"), bad));
    }
}

TEST(FlacFile, CorpusFileGivesItsLengthAndTexts)
{
    TFLACfile flac;
    const QString silence = corpusFile(QStringLiteral("silence-44-s.flac"));
    ZV_REQUIRE_CORPUS(!silence.isEmpty());
    ASSERT_TRUE(flac.ReadFromFile(silence));
    // The length may be off by 0.1 s, and the title only has to be there.
    EXPECT_NEAR(flac.GetDuration(), 3.7, 0.1);
    EXPECT_FALSE(flac.Title.isEmpty());
}
