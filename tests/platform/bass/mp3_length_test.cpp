// MP3 lengths at open: LAME files, MPEG-1 and MPEG-2, with and without trailing tags, have
// at open the length that decoding them to their end gives.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <ostream>

#include "platform/bass/bass.h"
#include "tests/platform/bass/audio_fixtures.h"
#include "tests/platform/bass/little_endian.h"

using namespace bass;

namespace {

// A short file: its tags change its size by more than a sixteenth of the byte count the LAME
// header records, and FFmpeg then takes the file for two joined ones and ignores the header.
constexpr int kMp3Frames = 1000;

using bass_test::Put32;

// An ID3v1 tag: "TAG", title, artist, album, year, comment, genre.
QByteArray Id3v1()
{
    QByteArray tag = "TAG";
    tag += QByteArray("Trailing title").leftJustified(30, '\0');
    tag += QByteArray(30 + 30 + 4 + 30, '\0');
    tag += '\xff';
    return tag;
}

// An APEv2 tag with header and footer and one item of 256 bytes.
QByteArray Ape()
{
    const QByteArray value = QByteArray("Trailing artist ").repeated(16);
    QByteArray item;
    Put32(item, static_cast<std::uint32_t>(value.size()));
    Put32(item, 0);
    item += "Artist";
    item += '\0';
    item += value;
    const auto frame = [&](bool header) {
        QByteArray f = "APETAGEX";
        Put32(f, 2000);
        Put32(f, static_cast<std::uint32_t>(item.size() + 32));
        Put32(f, 1);
        Put32(f, 0x80000000u | (header ? 0x20000000u : 0));
        f += QByteArray(8, '\0');
        return f;
    };
    return frame(true) + item + frame(false);
}

struct LengthCase {
    const char* name;
    int rate;  // 44.1 kHz is MPEG-1 layer III; 22.05 kHz is MPEG-2
    bool id3v1;
    bool ape;
};

void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.name;
}


class Mp3LengthTest : public ::testing::TestWithParam<LengthCase> {
protected:
    void SetUp() override { ASSERT_TRUE(BASS_Init(0, 44100, 0, nullptr, nullptr)); }
    void TearDown() override { BASS_Free(); }
};

TEST_P(Mp3LengthTest, LengthAtOpenIsTheDecodedLength)
{
    const LengthCase& c = GetParam();
    const QString name = QString::fromLatin1(c.name);
    const QString wav = zv::test::WriteToneWav(name + ".wav", kMp3Frames, c.rate);
    const QString mp3 = zv::test::Encode(zv::test::Codec::Mp3, wav, name + ".mp3");
    ASSERT_FALSE(mp3.isEmpty());
    const int reference = zv::test::ReferenceFrames(zv::test::Codec::Mp3, mp3);
    ASSERT_GT(reference, 0);
    {
        QFile file(mp3);
        ASSERT_TRUE(file.open(QIODevice::Append));
        if (c.ape)
            file.write(Ape());
        if (c.id3v1)
            file.write(Id3v1());
    }
    const QByteArray path = mp3.toUtf8();
    const HSTREAM stream = BASS_StreamCreateFile(false, path.constData(), 0, 0, BASS_STREAM_DECODE);
    ASSERT_NE(stream, 0u);
    const QWORD atOpen = BASS_ChannelGetLength(stream);
    EXPECT_EQ(atOpen, static_cast<QWORD>(reference) * 4);
    EXPECT_EQ(zv::test::DecodeAll(stream).size(), atOpen);
    EXPECT_EQ(BASS_ChannelGetLength(stream), atOpen);

    BASS_StreamFree(stream);
}

INSTANTIATE_TEST_SUITE_P(Lame, Mp3LengthTest,
                         ::testing::Values(LengthCase {"Mpeg1", 44100, false, false},
                                           LengthCase {"Mpeg1Id3v1", 44100, true, false},
                                           LengthCase {"Mpeg1Ape", 44100, false, true},
                                           LengthCase {"Mpeg1ApeId3v1", 44100, true, true},
                                           LengthCase {"Mpeg2", 22050, false, false},
                                           LengthCase {"Mpeg2Id3v1", 22050, true, false},
                                           LengthCase {"Mpeg2Ape", 22050, false, true},
                                           LengthCase {"Mpeg2ApeId3v1", 22050, true, true}),
                         [](const auto& testInfo) { return testInfo.param.name; });

}  // namespace
