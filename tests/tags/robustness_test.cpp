// Every reader fed truncated and corrupted copies of the fixtures: each must answer with its
// failure result or a partial record within the input's bounds, never crash, hang, or read out
// of bounds (the sanitizer build turns any such read into a failure).
#include "tags/ape/ape_tag.h"
#include "tags/facade/mp3_tag.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/mpeg/mpeg_audio.h"
#include "tags/toolkit/byte_stream.h"
#include "tags/toolkit/track_file_info.h"
#include "tests/support/files.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using tagfix::Id3v2Frame;
using tagfix::TextData;

constexpr uint32_t kMpeg1 = 0xFFFB9000;

QList<QByteArray> Fixtures()
{
    const QByteArray frames = tagfix::MpegFrames(kMpeg1, 6, 417);
    QByteArray v23;
    for (const char* id : {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "TCOM", "TDRC"})
        v23 += Id3v2Frame(3, id, TextData(1, QByteArray("\xFF\xFEx\0y\0", 6)));
    v23 += Id3v2Frame(3, "COMM", TextData(0, QByteArray("eng\0text", 8)));
    v23 += Id3v2Frame(3, "APIC", QByteArray(300, 'p'));
    QByteArray v24 = tagfix::SynchSafe32(6) + QByteArray("\x01\x00", 2)
        + Id3v2Frame(4, "TIT2", TextData(3, "t\xC3\xA9"), 0x03)
        + Id3v2Frame(4, "WXXX", TextData(0, QByteArray("d\0http://x", 10)));
    QByteArray v22 = Id3v2Frame(2, "TT2", TextData(0, "two"))
        + Id3v2Frame(2, "COM", TextData(2, QByteArray("eng\0\0\0a", 7)));
    QByteArray unsync = Id3v2Frame(3, "TIT2", TextData(0, QByteArray("\xFF\x00\xE0", 3)));
    return {tagfix::Id3v2Tag(3, v23) + frames + tagfix::Id3v1Record("t", "a", "b", "1999", "c", 3, 17),
            tagfix::Id3v2Tag(4, v24, 0x40) + frames,
            tagfix::Id3v2Tag(2, v22) + frames,
            tagfix::Id3v2Tag(3, unsync, 0x80) + frames,
            frames + tagfix::Lyrics3Block({{"IND", "10"}, {"LYR", "la\rla"}, {"ETT", QByteArray(40, 'e')}})
                + tagfix::Id3v1Record("t", "a", "b", "", "", 0, 0),
            frames + tagfix::ApeTag({{"Title", "x"}, {"Artist", QByteArray(300, 'y')}})
                + tagfix::Id3v1Record("t", "a", "b", "", "", 0, 0),
            tagfix::XingFrame(kMpeg1, 417, 36, 100, 41700) + frames,
            tagfix::XingFrame(0xFFF380C0, 208, 13, 100, 20800, true)
                + tagfix::MpegFrames(0xFFF380C0, 4, 208)};
}

// Reads the bytes with every reader and checks that what came back stays within what the bytes
// can hold: no text longer than the input, no item or frame beyond it, no duration the audio
// bytes cannot give.
void ReadAndCheckBounds(const QByteArray& bytes)
{
    const qsizetype size = bytes.size();
    TMemoryByteStream stream(bytes);
    TID3v2 v2;
    v2.ReadFromHandle(stream);
    EXPECT_LE(int64_t(v2.TagSize), size);
    for (const QString& text : v2.Frames)
        EXPECT_LE(text.size(), size);
    TID3v1 v1;
    v1.ReadFromHandle(stream);
    EXPECT_LE(v1.GetTitle().size(), size);
    EXPECT_LE(v1.GetComment().size(), size);
    TAPETag ape;
    ape.ReadFromHandle(stream);
    // An item takes at least its 8 header bytes and the key's zero byte.
    EXPECT_LE(qsizetype(ape.Fields.size()) * 9, size);
    for (const AField& field : ape.Fields)
        EXPECT_LE(field.Name.size() + field.Value.size(), size);
    TMPEGaudio mpeg;
    mpeg.ReadFromHandle(stream);
    const double duration = mpeg.GetDuration();
    EXPECT_GE(duration, 0.0);
    if (!mpeg.FrameFound) {
        EXPECT_EQ(duration, 0.0);
        EXPECT_EQ(mpeg.GetBitrate(), 0);
    } else {
        // The frame pair lies inside the bytes.
        EXPECT_LE(int64_t(mpeg.FramePosition) + mpeg.FrameSize + 4, size);
        // Without a VBR header the duration comes from the audio bytes at 8 kbit/s or more.
        if (!mpeg.VBRFound) {
            EXPECT_LE(duration, double(size) * 8 / 8000);
        }
    }
    EXPECT_LE(mpeg.GetTitle().size(), size);
    EXPECT_GE(mpeg.GetTrack(), 0);
}

TEST(Robustness, TruncatedAtEverySeventhByte)
{
    for (const QByteArray& fixture : Fixtures())
        for (qsizetype cut = 0; cut < fixture.size(); cut += 7)
            ReadAndCheckBounds(fixture.left(cut));
}

TEST(Robustness, RandomBytesFlipped)
{
    std::mt19937 random(20261214);
    for (const QByteArray& fixture : Fixtures()) {
        for (int round = 0; round < 300; ++round) {
            QByteArray bytes = fixture;
            const int flips = 1 + int(random() % 8);
            for (int i = 0; i < flips; ++i) {
                // Half of the flips hit the first 64 bytes, where the headers and sizes are.
                const qsizetype at = (random() % 2)
                    ? qsizetype(random() % std::min<qsizetype>(64, bytes.size()))
                    : qsizetype(random() % bytes.size());
                bytes[at] = char(random());
            }
            ReadAndCheckBounds(bytes);
        }
    }
}

TEST(Robustness, FacadeReadsCorruptedFiles)
{
    std::mt19937 random(7);
    int round = 0;
    for (const QByteArray& fixture : Fixtures()) {
        for (int i = 0; i < 20; ++i, ++round) {
            QByteArray bytes = fixture.left(qsizetype(random() % (fixture.size() + 1)));
            for (int k = 0; k < 4 && !bytes.isEmpty(); ++k)
                bytes[qsizetype(random() % bytes.size())] = char(random());
            const QString path = zv::test::writeFile(QStringLiteral("robust/%1.mp3").arg(round), bytes);
            TMP3Tag tag;
            tag.LoadFromFile(path);
            EXPECT_EQ(tag.FullPath(), path);
            EXPECT_LE(tag.FileSize, uint32_t(bytes.size()));
        }
    }
}

}  // namespace
