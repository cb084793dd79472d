#include "tags/mp4/tag_m4a.h"
#include "tags/toolkit/byte_stream.h"
#include "tests/support/corpus.h"
#include "tests/support/files.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"
#include "tests/tags/tag_fixtures.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

using tagfix::Be32;
QByteArray AtomOf(const QByteArray& type, const QByteArray& body)
{
    return Be32(uint32_t(8 + body.size())) + type + body;
}
QByteArray Data(uint32_t type, const QByteArray& value)
{
    return AtomOf("data", Be32(type) + Be32(0) + value);
}
QByteArray TextItem(const char* name, const QByteArray& value, uint32_t type = 1)
{
    return AtomOf(QByteArray("\xA9") + name, Data(type, value));
}

// ftyp, then moov with a movie header of `seconds` and udta/meta/hdlr/ilst holding `items`,
// then padding so the image passes the 1,024-byte floor.
QByteArray Mp4(const QByteArray& items, uint32_t seconds = 0)
{
    const QByteArray mvhd = AtomOf("mvhd",
                                   QByteArray(4, '\0') + Be32(0) + Be32(0) + Be32(1000) + Be32(seconds * 1000)
                                       + QByteArray(80, '\0'));
    const QByteArray meta
        = AtomOf("meta", QByteArray(4, '\0') + AtomOf("hdlr", QByteArray(25, '\0')) + AtomOf("ilst", items));
    return AtomOf("ftyp", "M4A \0\0\0\0") + AtomOf("moov", mvhd + AtomOf("udta", meta))
        + AtomOf("free", QByteArray(1200, '\0'));
}

bool Parse(TTagM4A& tag, QByteArray image)
{
    const qsizetype size = image.size();
    image.append(4, '\0');  // the zero tail ReadFromFile leaves behind the bytes
    const auto* p = reinterpret_cast<const unsigned char*>(image.constData());
    return tag.ParseBuffer(p, p + size);
}

}  // namespace

TEST(TagM4A, ReadsTextItemsTrackGenreAndLength)
{
    const QByteArray items = TextItem("nam", "Caf\xC3\xA9") + TextItem("ART", "Band")
        + TextItem("alb", "Disc") + TextItem("day", " 2003 ") + TextItem("too", "Encoder")
        + TextItem("cmt", "Remark") + AtomOf("trkn", Data(0, QByteArray("\0\0\0\x0C\0\x0F\0\0", 8)))
        + AtomOf("gnre", Data(0, QByteArray("\0\x12", 2)));
    TTagM4A tag;
    ASSERT_TRUE(Parse(tag, Mp4(items, 125)));
    EXPECT_EQ(tag.Title(), QStringLiteral("Café"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("Band"));
    EXPECT_EQ(tag.Album(), QStringLiteral("Disc"));
    EXPECT_EQ(tag.Year(), QStringLiteral("2003"));
    EXPECT_EQ(tag.Comment(), QStringLiteral("Remark"));
    EXPECT_EQ(tag.TrackNumber, 12);
    EXPECT_EQ(tag.GenreText(), QStringLiteral("Rock"));
    EXPECT_EQ(tag.Duration, 125u);
}

TEST(TagM4A, EdgeCases)
{
    TTagM4A tag;
    // Only the encoder item: it lands in the comment.
    ASSERT_TRUE(Parse(tag, Mp4(TextItem("too", "Lavf"))));
    EXPECT_EQ(tag.Comment(), QStringLiteral("Lavf"));
    // Latin-1 bytes that are not UTF-8 are read as the 8-bit code page.
    ASSERT_TRUE(Parse(tag, Mp4(TextItem("nam", "Caf\xE9"))));
    EXPECT_EQ(tag.Title(), QStringLiteral("Café"));
    // A text item whose data is not text does not count.
    EXPECT_FALSE(Parse(tag, Mp4(TextItem("nam", "x", 21))));
    // Genre numbers outside 1..127 give no genre.
    for (const char* g : {"\0\0", "\0\xC8"}) {
        TTagM4A genre;
        Parse(genre, Mp4(TextItem("nam", "t") + AtomOf("gnre", Data(0, QByteArray(g, 2)))));
        EXPECT_TRUE(genre.GenreText().isEmpty());
    }
    // No "meta", an empty buffer, or fewer than 1,024 bytes.
    EXPECT_FALSE(Parse(tag, AtomOf("ftyp", "M4A ") + AtomOf("free", QByteArray(2000, '\0'))));
    EXPECT_FALSE(tag.ParseBuffer(nullptr, nullptr));
    EXPECT_FALSE(Parse(tag, Mp4(TextItem("nam", "x")).left(1000)));
    EXPECT_FALSE(tag.ReadFromFile(writeFile(QStringLiteral("small.m4a"), QByteArray(1023, 'x'))));
}

TEST(TagM4A, DamagedAtomsNeverReadOutside)
{
    const QByteArray good = Mp4(TextItem("nam", "Title") + TextItem("ART", "Band")
                                    + AtomOf("trkn", Data(0, QByteArray("\0\0\0\x03\0\0\0\0", 8))),
                                60);
    QRandomGenerator random(17);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bad = good;
        for (int i = 0; i < 4; ++i)
            bad[random.bounded(400)] = char(random.bounded(256));
        bad.truncate(random.bounded(1024, bad.size() + 1));
        TTagM4A tag;
        const bool found = Parse(tag, bad);
        // Texts come only with a text item, and never hold more than the bytes given.
        if (!found) {
            EXPECT_TRUE(tag.Title().isEmpty() && tag.Artist().isEmpty());
        }
        EXPECT_LE(tag.Title().size() + tag.Artist().size(), bad.size());
        // The track number is the low 16 bits of its item.
        EXPECT_GE(tag.TrackNumber, 0);
        EXPECT_LE(tag.TrackNumber, 0xFFFF);
    }
}

TEST(TagM4A, CorpusFiles)
{
    const QString path = corpusFile(QStringLiteral("has-tags.m4a"));
    ZV_REQUIRE_CORPUS(!path.isEmpty());
    TTagM4A tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    EXPECT_EQ(tag.Artist(), QStringLiteral("Test Artist"));
    EXPECT_EQ(tag.Duration, 3u);
    for (const char* name :
         {"no-tags.m4a", "64bit.mp4", "truncated-64bit.mp4", "alac.m4a", "ep7.m4b", "nero-chapters.m4b"}) {
        TTagM4A other;
        other.ReadFromFile(corpusFile(QString::fromLatin1(name)));
    }
}

TEST(TagM4A, StreamReadFindsTheMovieAtomAfterTheMediaData)
{
    const QByteArray movie = Mp4(TextItem("nam", "Late") + TextItem("ART", "Band"), 42);
    // ftyp, 2 MB of media data, then the movie atom (as ffmpeg writes without faststart).
    const qsizetype moovAt = movie.indexOf("moov") - 4;
    const QByteArray moov
        = movie.mid(moovAt, qsizetype(uint8_t(movie[moovAt + 2])) << 8 | uint8_t(movie[moovAt + 3]));
    const QByteArray file
        = AtomOf("ftyp", "M4A \0\0\0\0") + AtomOf("mdat", QByteArray(2 * 1024 * 1024, '\x11')) + moov;
    const QString path = writeFile(QStringLiteral("late.m4a"), file);
    TTagM4A head;
    EXPECT_FALSE(head.ReadFromFile(path));  // the first 512 KiB hold no movie atom
    TFileByteStream stream;
    ASSERT_TRUE(stream.Open(path));
    TTagM4A tag;
    ASSERT_TRUE(tag.ReadFromStream(stream));
    EXPECT_EQ(tag.Title(), QStringLiteral("Late"));
    EXPECT_EQ(tag.Artist(), QStringLiteral("Band"));
    EXPECT_EQ(tag.Duration, 42u);
    // A media atom claiming more than the file holds ends the walk.
    TMemoryByteStream lying(AtomOf("ftyp", "M4A ") + QByteArray("\x7F\xFF\xFF\xFFmdat", 8) + moov);
    EXPECT_FALSE(tag.ReadFromStream(lying));
}
