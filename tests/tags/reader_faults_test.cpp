// Readers fed what crafted or unusual files hold: the results stay right and bounded.
#include "tags/ape/ape_tag.h"
#include "tags/facade/tag_text.h"
#include "tags/flac/flac_file.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tags/mp4/tag_m4a.h"
#include "tags/mpeg/mpeg_audio.h"
#include "tags/ogg/ogg_page.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tags/toolkit/byte_stream.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"
#include "tests/tags/tag_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Counts the reads and the bytes read of the stream it wraps.
class CountingStream : public TByteStream {
public:
    explicit CountingStream(TByteStream& inner) : inner_(inner) {}
    int64_t Size() const override { return inner_.Size(); }
    int64_t ReadAt(int64_t offset, void* dest, int64_t count) override
    {
        ++reads;
        const int64_t n = inner_.ReadAt(offset, dest, count);
        bytes += n;
        return n;
    }
    int64_t reads = 0;
    int64_t bytes = 0;

private:
    TByteStream& inner_;
};

using tagfix::Be32;

QByteArray Atom(const QByteArray& type, const QByteArray& body)
{
    return Be32(uint32_t(8 + body.size())) + type + body;
}

// A movie atom holding a title item.
QByteArray MovieWithTitle(const QByteArray& title)
{
    const QByteArray item = Atom("\xA9nam", Atom("data", Be32(1) + Be32(0) + title));
    return Atom("moov", Atom("udta", Atom("meta", QByteArray(4, '\0') + Atom("ilst", item))));
}

QByteArray FreeAtoms(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += Atom("free", {});
    return bytes;
}

}  // namespace

TEST(ReaderFaults, OnlyATrailingRunOfByte255IsPadding)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Ha\xC3\xBF-les-Roses", "Ha\xC3\xBF-les-Roses"},
                 {"\xC3\xBF"
                  "a",
                  "\xC3\xBF"
                  "a"},
                 {"Title\xC3\xBF\xC3\xBF\xC3\xBF", "Title"},
                 {"Title \xC3\xBF\x01\xC3\xBF", "Title"},
                 {"L'Ha\xC3\xBF \xC3\xBF\xC3\xBF", "L'Ha\xC3\xBF"}};
    for (const auto& c : cases)
        EXPECT_EQ(CleanTagText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(ReaderFaults, MovieAtomIsFoundBehindManySmallAtomsWithFewReads)
{
    TMemoryByteStream bytes(Atom("ftyp", "M4A ") + FreeAtoms(1000) + MovieWithTitle("Deep")
                            + Atom("free", QByteArray(1200, '\0')));
    CountingStream stream(bytes);
    TTagM4A tag;
    ASSERT_TRUE(tag.ReadFromStream(stream));
    EXPECT_EQ(tag.Title(), QStringLiteral("Deep"));
    // The 1,002 atom headers come from one buffered read, the movie atom from another.
    EXPECT_LE(stream.reads, 4);
}

TEST(ReaderFaults, TopLevelAtomWalkIsBounded)
{
    // 100,000 atoms of 8 bytes before the movie atom: not walked to the end.
    TMemoryByteStream bytes(FreeAtoms(100000) + MovieWithTitle("Too deep"));
    CountingStream stream(bytes);
    TTagM4A tag;
    EXPECT_FALSE(tag.ReadFromStream(stream));
    EXPECT_LE(stream.bytes, 1024 * 1024);
}

TEST(ReaderFaults, ApeItemCountIsBoundedByTheTagSize)
{
    // A footer claiming 0xFFFFFFFF items over 1 MiB of zero bytes (each 9 of them an empty item).
    const int64_t body = 1024 * 1024;
    QByteArray footer = QByteArray("APETAGEX") + tagfix::LittleEndian32(2000)
        + tagfix::LittleEndian32(uint32_t(body + 32)) + tagfix::LittleEndian32(0xFFFFFFFF)
        + QByteArray(12, '\0');
    TMemoryByteStream stream(QByteArray(100, 'a') + QByteArray(body, '\0') + footer);
    TAPETag ape;
    ASSERT_TRUE(ape.ReadFromHandle(stream));
    EXPECT_TRUE(ape.Exists);
    EXPECT_LE(ape.Fields.size(), 4096u);

    // A small tag that claims more items than its size holds ends with the items it holds.
    const QByteArray tag = tagfix::ApeTag({{"Title", "x"}, {"Artist", "y"}});
    QByteArray lying = tag;
    lying.replace(tag.size() - 16, 4, tagfix::LittleEndian32(0xFFFFFFFF));
    TMemoryByteStream small(QByteArray(100, 'a') + lying);
    TAPETag two;
    ASSERT_TRUE(two.ReadFromHandle(small));
    ASSERT_EQ(two.Fields.size(), 2u);
    EXPECT_EQ(two.GetValue(QStringLiteral("artist")), QStringLiteral("y"));
}

TEST(ReaderFaults, OggBitrateOfACraftedRecordIsClamped)
{
    // One sample at a huge sample rate in a 64 MB file: billions of kbit/s.
    TOggVorbis ogg;
    ogg.FileSize = 64'000'000;
    ogg.Samples = 1;
    ogg.SampleRate = 4'000'000'000u;
    EXPECT_EQ(ogg.GetBitrate(), 65535);
}

TEST(ReaderFaults, OggDurationFromALastPageOfNearlyTheLargestSize)
{
    const QString path = zv::test::oggTone(QStringLiteral("large-last-page.ogg"), 1, {});
    ASSERT_FALSE(path.isEmpty());
    QByteArray bytes = zv::test::readFile(path);
    OggPageHeader first;
    ASSERT_TRUE(
        ParseOggPageHeader(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()), first));
    // A last page of 65,000 body bytes (as some muxers write) holding 240 s of samples.
    const std::vector<QByteArray> pages
        = PaginateOggPackets({QByteArray(65000, 'a')}, first.Serial, 1000, 240 * 44100);
    ASSERT_EQ(pages.size(), 1u);
    bytes += pages[0];
    TMemoryByteStream stream(bytes);
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromStream(stream));
    EXPECT_EQ(ogg.Samples, 240u * 44100);
    EXPECT_DOUBLE_EQ(ogg.GetDuration(), 240.0);
}

TEST(ReaderFaults, MpegFrameSearchEndsAFewMegabytesBehindTheTag)
{
    // A 2 GB sparse file: an ID3v2 tag, zeros, and a frame pair only at its very end.
    const QString path
        = zv::test::writeFile(QStringLiteral("faults/sparse.mp3"),
                              tagfix::Id3v2Tag(3, tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "x"))));
    const int64_t size = int64_t(2) << 30;
    const QByteArray frames = tagfix::MpegFrames(0xFFFB9000, 2, 417);
    {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ASSERT_EQ(::pwrite(fd, frames.constData(), size_t(frames.size()), size - frames.size()),
                  frames.size());
        ::close(fd);
    }
    TFileByteStream file;
    ASSERT_TRUE(file.Open(path));
    CountingStream stream(file);
    TMPEGaudio mpeg;
    EXPECT_TRUE(mpeg.ReadFromHandle(stream));
    EXPECT_FALSE(mpeg.FrameFound);
    EXPECT_LE(stream.bytes, 5 * 1024 * 1024);
    file.Close();
    QFile::remove(path);

    // Audio that starts 3 MiB behind a tag whose size lies is still found.
    const QByteArray tag = tagfix::Id3v2Tag(3, tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "y")));
    TMemoryByteStream late(tag + QByteArray(3 * 1024 * 1024, '\0') + tagfix::MpegFrames(0xFFFB9000, 20, 417));
    TMPEGaudio found;
    ASSERT_TRUE(found.ReadFromHandle(late));
    EXPECT_TRUE(found.FrameFound);
    EXPECT_GE(found.AudioStart, tag.size() + 3 * 1024 * 1024);
}

TEST(ReaderFaults, Id3v24HeaderUnsynchronisationCoversEveryFrame)
{
    // "A", then FF E0 written unsynchronised as FF 00 E0; the frame sizes count the stored bytes.
    const QByteArray text = tagfix::TextData(0, QByteArray("A\xFF\x00\xE0", 4));
    const struct {
        uint8_t tagFlags;
        uint8_t frameFlags;
    } cases[] = {{0x80, 0x00}, {0x00, 0x02}, {0x80, 0x02}};
    for (const auto& c : cases) {
        TMemoryByteStream stream(
            tagfix::Id3v2Tag(4, tagfix::Id3v2Frame(4, "TIT2", text, c.frameFlags), c.tagFlags)
            + QByteArray(3000, '\0'));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadFromHandle(stream));
        EXPECT_EQ(tag.Title, QString::fromLatin1("A\xFF\xE0")) << int(c.tagFlags) << " " << int(c.frameFlags);
    }
}

TEST(ReaderFaults, FlacPictureBlockOfMoreThan64KiBIsSkipped)
{
    const QString path = zv::test::flacTone(QStringLiteral("big-picture.flac"), 2,
                                            {QStringLiteral("-T"), QStringLiteral("TITLE=Behind")});
    ASSERT_FALSE(path.isEmpty());
    QByteArray bytes = zv::test::readFile(path);
    // A picture block of 70,000 bytes (a 24-bit length) right behind the stream information.
    const int picture = 70000;
    QByteArray block(1, char(6));
    block += char(picture >> 16);
    block += char(picture >> 8);
    block += char(picture);
    block += QByteArray(picture, 'p');
    ASSERT_EQ(bytes[4] & 0x80, 0);  // more blocks follow the stream information
    bytes.insert(4 + 4 + 34, block);
    TMemoryByteStream stream(bytes);
    TFLACfile flac;
    ASSERT_TRUE(flac.ReadFromStream(stream));
    EXPECT_EQ(flac.Title, QStringLiteral("Behind"));
    EXPECT_DOUBLE_EQ(flac.GetDuration(), 2.0);
    EXPECT_GT(flac.AudioOffset, uint32_t(picture));
}

// A pipe named like a song: the tag readers never wait for a writer on it.
TEST(ReaderFaults, APipeIsNoFileToRead)
{
    const QString pipe = zv::test::TempEnv::root() + QStringLiteral("/pipe.mp3");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    TFileByteStream file;
    EXPECT_FALSE(file.Open(pipe));
    EXPECT_FALSE(file.IsOpen());
}
