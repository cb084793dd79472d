#include "tags/id3v2/id3v2_tag.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

using tagfix::Id3v2Frame;
using tagfix::Id3v2Tag;
using tagfix::TextData;

namespace {

QByteArray Id3v2Audio()
{
    return QByteArray(3000, '\0');
}

struct ReadTag {
    explicit ReadTag(const QByteArray& bytes) : stream(bytes) { ok = tag.ReadFromHandle(stream); }
    TMemoryByteStream stream;
    TID3v2 tag;
    bool ok = false;
};

QByteArray Utf16(const QString& text, bool littleEndian, bool bom)
{
    QByteArray out;
    if (bom)
        out += littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += littleEndian ? QByteArray(1, lo) + QByteArray(1, hi) : QByteArray(1, hi) + QByteArray(1, lo);
    }
    return out;
}

TEST(ID3v2, EveryVersionReadsTheMainFields)
{
    struct Case {
        int version;
        const char* ids[7];
    };
    const Case cases[] = {{2, {"TT2", "TP1", "TAL", "TRK", "TYE", "TCO", "COM"}},
                          {3, {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"}},
                          {4, {"TIT2", "TPE1", "TALB", "TRCK", "TYER", "TCON", "COMM"}}};
    for (const Case& c : cases) {
        QByteArray body;
        body += Id3v2Frame(c.version, c.ids[0], TextData(0, "Title"));
        body += Id3v2Frame(c.version, c.ids[1], TextData(0, "Artist"));
        body += Id3v2Frame(c.version, c.ids[2], TextData(0, "Album"));
        body += Id3v2Frame(c.version, c.ids[3], TextData(0, "5/10"));
        body += Id3v2Frame(c.version, c.ids[4], TextData(0, "1987"));
        body += Id3v2Frame(c.version, c.ids[5], TextData(0, "(12)"));
        body += Id3v2Frame(c.version, c.ids[6], TextData(0, QByteArray("eng\0Nice", 8)));
        body += QByteArray(100, '\0');  // padding
        ReadTag r(Id3v2Tag(c.version, body) + Id3v2Audio());
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(r.tag.Exists);
        EXPECT_EQ(r.tag.Version, c.version);
        EXPECT_EQ(r.tag.TagSize, uint32_t(body.size() + 10));
        EXPECT_EQ(r.tag.Title, "Title") << c.version;
        EXPECT_EQ(r.tag.Artist, "Artist") << c.version;
        EXPECT_EQ(r.tag.Album, "Album") << c.version;
        EXPECT_EQ(r.tag.Track, 5) << c.version;
        EXPECT_EQ(r.tag.TrackText, "5/10") << c.version;
        EXPECT_EQ(r.tag.Year, "1987") << c.version;
        EXPECT_EQ(r.tag.GenreIndex, 12u) << c.version;
        EXPECT_TRUE(r.tag.GenreText.isEmpty()) << c.version;
        EXPECT_EQ(r.tag.Comment, "Nice") << c.version;
    }
}

TEST(ID3v2, TextEncodings)
{
    const QString text = QString::fromUtf8("Ça va \xF0\x9F\x8E\xB5 ok");  // one character beyond the BMP
    const struct {
        uint8_t encoding;
        QByteArray bytes;
    } cases[] = {{1, Utf16(text, true, true)},
                 {1, Utf16(text, false, true)},
                 {2, Utf16(text, false, false)},
                 {3, text.toUtf8()}};
    for (const auto& c : cases) {
        ReadTag r(Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(c.encoding, c.bytes + QByteArray(2, '\0'))))
                  + Id3v2Audio());
        EXPECT_EQ(r.tag.Title, text) << int(c.encoding);
    }
    ReadTag latin(Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(0, "Caf\xe9 \x80"))) + Id3v2Audio());
    EXPECT_EQ(latin.tag.Title, QString::fromUtf8("Café €"));
}

TEST(ID3v2, Utf16CommentDescriptionIsSkipped)
{
    QByteArray data = QByteArray("\x01", 1) + "eng" + Utf16(QStringLiteral("desc"), true, true)
        + QByteArray(2, '\0') + Utf16(QStringLiteral("the comment"), true, true);
    ReadTag r(Id3v2Tag(3, Id3v2Frame(3, "COMM", data)) + Id3v2Audio());
    EXPECT_EQ(r.tag.Comment, "the comment");
}

TEST(ID3v2, PlainCommentWinsOverDescribedOne)
{
    QByteArray body = Id3v2Frame(3, "COMM", TextData(0, QByteArray("engiTunNORM\0 0000 1234", 22)))
        + Id3v2Frame(3, "COMM", TextData(0, QByteArray("eng\0Real", 8)));
    ReadTag r(Id3v2Tag(3, body) + Id3v2Audio());
    EXPECT_EQ(r.tag.Comment, "Real");
}

TEST(ID3v2, GenreForms)
{
    const struct {
        const char* tcon;
        uint32_t index;
        const char* text;
    } cases[] = {{"(0)", 255, ""},  {"(12)", 12, ""}, {"Rock", 255, "Rock"}, {"(17)Rock", 17, ""},
                 {"(RX)", 255, ""}, {"(", 255, "("},  {"35", 35, ""},        {"1234", 255, "1234"}};
    for (const auto& c : cases) {
        ReadTag r(Id3v2Tag(3, Id3v2Frame(3, "TCON", TextData(0, c.tcon))) + Id3v2Audio());
        EXPECT_EQ(r.tag.GenreIndex, c.index) << c.tcon;
        EXPECT_EQ(r.tag.GenreText, c.text) << c.tcon;
    }
}

TEST(ID3v2, TrackThatIsNotANumberIsZero)
{
    ReadTag r(Id3v2Tag(3, Id3v2Frame(3, "TRCK", TextData(0, "abc"))) + Id3v2Audio());
    EXPECT_EQ(r.tag.Track, 0);
    EXPECT_EQ(r.tag.TrackText, "abc");
}

TEST(ID3v2, FallbackFrames)
{
    QByteArray body = Id3v2Frame(4, "TIT1", TextData(3, "Group")) + Id3v2Frame(4, "TOPE", TextData(3, "Orig"))
        + Id3v2Frame(4, "TOAL", TextData(3, "First")) + Id3v2Frame(4, "TDRC", TextData(3, "2004-05-06"));
    ReadTag r(Id3v2Tag(4, body) + Id3v2Audio());
    EXPECT_EQ(r.tag.Title, "Group");
    EXPECT_EQ(r.tag.Artist, "Orig");
    EXPECT_EQ(r.tag.Album, "First");
    EXPECT_EQ(r.tag.Year, "2004");

    ReadTag composer(Id3v2Tag(3, Id3v2Frame(3, "TCOM", TextData(0, "Bach"))) + Id3v2Audio());
    EXPECT_EQ(composer.tag.Artist, "Bach");
    EXPECT_EQ(composer.tag.Composer, "Bach");
}

TEST(ID3v2, ExtendedHeaderIsSkippedBySize)
{
    // 2.3: size without its own 4 bytes; 2.4: synch-safe size including them.
    const QByteArray ext23 = tagfix::BigEndian32(6) + QByteArray(6, '\0');
    const QByteArray ext24 = tagfix::SynchSafe32(6) + QByteArray("\x01\x00", 2);
    ReadTag r3(Id3v2Tag(3, ext23 + Id3v2Frame(3, "TIT2", TextData(0, "Three")), 0x40) + Id3v2Audio());
    EXPECT_EQ(r3.tag.Title, "Three");
    ReadTag r4(Id3v2Tag(4, ext24 + Id3v2Frame(4, "TIT2", TextData(0, "Four")), 0x40) + Id3v2Audio());
    EXPECT_EQ(r4.tag.Title, "Four");
}

TEST(ID3v2, UnsynchronisationIsUndone)
{
    // 2.3: tag-wide; the frame size counts the bytes after undoing.
    QByteArray frame = Id3v2Frame(3, "TIT2", TextData(0, "A\xFF\xE0Z"));
    QByteArray synched = frame;
    synched.replace(QByteArray("\xFF\xE0"), QByteArray("\xFF\x00\xE0", 3));
    ReadTag r3(Id3v2Tag(3, synched, 0x80) + Id3v2Audio());
    EXPECT_EQ(r3.tag.Title, QString::fromLatin1("A\xFF\xE0Z"));

    // 2.4: per frame, the frame size counts the bytes as stored.
    QByteArray data = TextData(0, QByteArray("B\xFF\x00\xE0Y", 5));
    ReadTag r4(Id3v2Tag(4, Id3v2Frame(4, "TIT2", data, 0x02)) + Id3v2Audio());
    EXPECT_EQ(r4.tag.Title, QString::fromLatin1("B\xFF\xE0Y"));
}

TEST(ID3v2, CompressedAndEncryptedFramesAreNotDecoded)
{
    ReadTag r3(Id3v2Tag(3,
                        Id3v2Frame(3, "TIT2", TextData(0, "zzz"), 0x80)
                            + Id3v2Frame(3, "TPE1", TextData(0, "Artist")))
               + Id3v2Audio());
    EXPECT_TRUE(r3.tag.Title.isEmpty());
    EXPECT_EQ(r3.tag.Artist, "Artist");
    EXPECT_TRUE(r3.tag.RawFrames.empty());
    ReadTag r4(Id3v2Tag(4, Id3v2Frame(4, "TIT2", TextData(0, "zzz"), 0x04)) + Id3v2Audio());
    EXPECT_TRUE(r4.tag.Title.isEmpty());
}

TEST(ID3v2, UnknownAndOversizedFramesAreKeptRaw)
{
    const QByteArray apic = Id3v2Frame(3, "APIC", QByteArray(5000, 'p'));
    const QByteArray longComment = Id3v2Frame(3, "COMM", TextData(0, QByteArray(2046, 'c')));
    ReadTag r(Id3v2Tag(3, apic + longComment + Id3v2Frame(3, "TIT2", TextData(0, "T"))) + Id3v2Audio());
    ASSERT_EQ(r.tag.RawFrames.size(), 2u);
    EXPECT_EQ(r.tag.RawFrames[0].first, "APIC");
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.tag.RawFrames[0].second->Data),
                         int(r.tag.RawFrames[0].second->Size)),
              apic);
    EXPECT_EQ(r.tag.RawFrames[1].first, "COMM");
    EXPECT_TRUE(r.tag.Comment.isEmpty());
    EXPECT_EQ(r.tag.Title, "T");

    TMemoryByteStream s(Id3v2Tag(3, apic) + Id3v2Audio());
    TID3v2 textsOnly;
    textsOnly.KeepRawFrames = false;
    ASSERT_TRUE(textsOnly.ReadFromHandle(s));
    EXPECT_TRUE(textsOnly.RawFrames.empty());
}

TEST(ID3v2, FrameOfExactly2046BytesIsDecoded)
{
    ReadTag r(Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(0, QByteArray(2045, 't')))) + Id3v2Audio());
    EXPECT_EQ(r.tag.Title.size(), 2045);
}

TEST(ID3v2, SizesThatLie)
{
    // Tag larger than the file: no usable tag.
    QByteArray huge = Id3v2Tag(3, Id3v2Frame(3, "TIT2", TextData(0, "T")));
    huge.replace(6, 4, tagfix::SynchSafe32(1000000));
    ReadTag r(huge + Id3v2Audio());
    EXPECT_TRUE(r.tag.Exists);
    EXPECT_EQ(r.tag.TagSize, 0u);
    EXPECT_TRUE(r.tag.Title.isEmpty());

    // A frame claiming more than the tag: the loop stops, earlier frames stay.
    QByteArray body = Id3v2Frame(3, "TIT2", TextData(0, "Kept")) + Id3v2Frame(3, "TPE1", TextData(0, "x"));
    body.replace(body.size() - 6, 4, tagfix::BigEndian32(0x7FFFFFFF));
    ReadTag lie(Id3v2Tag(3, body) + Id3v2Audio());
    EXPECT_EQ(lie.tag.Title, "Kept");
    EXPECT_TRUE(lie.tag.Artist.isEmpty());
}

TEST(ID3v2, NoTagAndShortFile)
{
    ReadTag none(QByteArray("XYZ") + Id3v2Audio());
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.tag.Exists);
    ReadTag tiny(QByteArray("ID3\x03"));
    EXPECT_FALSE(tiny.ok);
}

TEST(ID3v2, FooterFlagCountsTenMoreBytes)
{
    const QByteArray body = Id3v2Frame(4, "TIT2", TextData(0, "F"));
    ReadTag r(Id3v2Tag(4, body, 0x10) + QByteArray("3DI") + QByteArray(7, '\0') + Id3v2Audio());
    EXPECT_EQ(r.tag.TagSize, uint32_t(body.size() + 20));
    EXPECT_EQ(r.tag.Title, "F");
}

}  // namespace
