/*
 * Exercises TID3v1, which handles the 128-byte record at the end of a file together with the
 * Lyrics3 block that may stand before it. Reading tests feed it a byte stream in memory made of
 * filler audio, an optional block and a record. Saving and removing tests use real files and
 * compare the bytes left behind, because both operations cut and rewrite the end of the file and
 * must stop short of the audio.
 */
#include "tags/id3v1/id3v1_tag.h"

#include "tags/toolkit/byte_stream.h"
#include "tests/support/files.h"
#include "tests/tags/tag_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The filler holds neither "TAG" nor "LYRICSBEGIN", so searching or counting those marks in a
// whole file finds only real tags.
QByteArray Id3v1Audio()
{
    return QByteArray(2000, '\x55');
}

// VersionID 2 stands for version 1.1, where the comment gives up its last two bytes for a zero and
// the track number. Version 1.0 is 1.
TEST(ID3v1, ReadsVersion11RecordWithTrack)
{
    QByteArray record = tagfix::Id3v1Record("Title", "Artist", "Album", "1999", "Comment", 7, 17);
    TMemoryByteStream s(Id3v1Audio() + record);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_TRUE(tag.Exists);
    EXPECT_EQ(tag.VersionID, 2);
    EXPECT_EQ(tag.Track, 7);
    EXPECT_EQ(tag.Title, "Title");
    EXPECT_EQ(tag.Artist, "Artist");
    EXPECT_EQ(tag.Year, "1999");
    EXPECT_EQ(tag.Comment, "Comment");
    EXPECT_EQ(tag.GetGenreName(), "Rock");
    EXPECT_EQ(tag.EndTagsSize(), 128u);
}

// Some records have a blank where the zero before the track belongs, and it counts the same. The
// comment begins at byte 97, so byte 125 ends it after 28 characters, and the "x" in byte 126 is
// read as track 120.
TEST(ID3v1, BlankBeforeTrackByteIsVersion11)
{
    QByteArray record = tagfix::Id3v1Record("T", "A", "B", "2000", QByteArray(30, 'c'), 0, 255);
    record[125] = ' ';
    record[126] = 'x';
    TMemoryByteStream s(Id3v1Audio() + record);
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_EQ(tag.VersionID, 2);
    EXPECT_EQ(tag.Track, 120);
    EXPECT_EQ(tag.Comment.size(), 28);
}

// Here byte 125 is a letter of the comment, so there is no track and all 30 characters belong to
// the text. Genre 255 has no name.
TEST(ID3v1, Version10KeepsThirtyCharacterComment)
{
    TMemoryByteStream s(Id3v1Audio()
                        + tagfix::Id3v1Record("T", "A", "B", "2000", QByteArray(30, 'c'), 0, 255));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_EQ(tag.VersionID, 1);
    EXPECT_EQ(tag.Comment.size(), 30);
    EXPECT_EQ(tag.GetGenreName(), "");
}

// Byte 0x80 tells the code pages apart: it is the euro sign in Windows-1252 but a control
// character in Latin-1.
TEST(ID3v1, TextsAreWindows1252)
{
    TMemoryByteStream s(Id3v1Audio() + tagfix::Id3v1Record("Caf\xe9 \x80", "A", "B", "", "", 0, 0));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_EQ(tag.Title, QString::fromUtf8("Café €"));
}

TEST(ID3v1, Lyrics3BlockBeforeRecordGivesLongFields)
{
    const QByteArray title40(40, 'T');
    const QByteArray block = tagfix::Lyrics3Block({{"IND", "10"},
                                                   {"ETT", title40},
                                                   {"EAR", "A very long artist name that exceeds thirty"},
                                                   {"LYR", "a\rb"},
                                                   {"AUT", " Someone "},
                                                   {"IMG", "cover.jpg"}});
    TMemoryByteStream s(Id3v1Audio() + block + tagfix::Id3v1Record(title40, "x", "B", "", "", 0, 0));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_TRUE(tag.LyricsExists);
    // The stored size leaves out the block's own tail, six digits and the nine letters of
    // "LYRICS200", so it is 15 less than the block. EndTagsSize counts the tail too, since it says
    // how much follows the audio.
    EXPECT_EQ(tag.LyricsSize, uint32_t(block.size() - 15));
    EXPECT_EQ(tag.GetTitle(), QString::fromLatin1(title40));
    // The record's artist is "x", not the start of the long name, and the block's text is still
    // the one returned.
    EXPECT_EQ(tag.GetArtist(), "A very long artist name that exceeds thirty");
    // A lone carriage return in the block becomes a full line break when read.
    EXPECT_EQ(tag.Lyrics, "a\r\nb");
    EXPECT_EQ(tag.Author, "Someone");
    EXPECT_EQ(tag.ImageLink, "cover.jpg");
    EXPECT_EQ(tag.EndTagsSize(), uint32_t(block.size() + 128));
}

// Without a record the block ends at the end of the file, and it must be found there too. Exists
// speaks for the record alone.
TEST(ID3v1, Lyrics3BlockAtTheEndWithoutRecord)
{
    TMemoryByteStream s(Id3v1Audio() + tagfix::Lyrics3Block({{"LYR", "la la"}}));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromHandle(s));
    EXPECT_FALSE(tag.Exists);
    EXPECT_TRUE(tag.LyricsExists);
    EXPECT_EQ(tag.Lyrics, "la la");
}

TEST(ID3v1, BrokenLyrics3SizesCountAsNoBlock)
{
    // A size field of 11 or less, one that points before the file, and one that misses
    // "LYRICSBEGIN" all give no block.
    const QByteArray cases[] = {QByteArray("000011LYRICS200"), QByteArray("999999LYRICS200"),
                                QByteArray("LYRICSBEGXN") + "000011LYRICS200"};
    for (const QByteArray& tail : cases) {
        TMemoryByteStream s(Id3v1Audio() + tail + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0));
        TID3v1 tag;
        ASSERT_TRUE(tag.ReadFromHandle(s));
        EXPECT_FALSE(tag.LyricsExists) << tail.constData();
        // A rejected block must leave its size at 0, as it would otherwise count as end tags
        // together with bytes that are audio.
        EXPECT_EQ(tag.LyricsSize, 0u) << tail.constData();
        EXPECT_EQ(tag.EndTagsSize(), 128u);
    }
}

TEST(ID3v1, SetterKeepsLongText)
{
    TID3v1 tag;
    // Trailing blanks and tabs go, but the 40 letters stay in both fields although the record
    // holds only 30. A later short title has to empty LongTitle, or the old long one would live
    // on.
    tag.SetTitle(QString(40, u'x') + QStringLiteral("  \t"));
    EXPECT_EQ(tag.Title.size(), 40);
    EXPECT_EQ(tag.LongTitle.size(), 40);
    tag.SetTitle(QStringLiteral("short"));
    EXPECT_TRUE(tag.LongTitle.isEmpty());
    tag.SetYear(QStringLiteral("199912"));
    EXPECT_EQ(tag.Year, "1999");
}

TEST(ID3v1, SaveWritesLyricsAndRecordAndReadsBack)
{
    const QString path = zv::test::writeFile(QStringLiteral("v1save.mp3"), Id3v1Audio());
    TID3v1 tag;
    tag.SetTitle(QString(40, u'T'));
    tag.SetArtist(QStringLiteral("Artist"));
    tag.SetYear(QStringLiteral("2001"));
    tag.SetTrack(9);
    tag.SetGenreID(17);
    tag.Lyrics = QStringLiteral("a\rb");
    ASSERT_TRUE(tag.SaveToFile(path));
    ASSERT_TRUE(tag.SaveToFile(path));  // saving twice leaves one block and one record

    const QByteArray bytes = zv::test::readFile(path);
    EXPECT_EQ(bytes.left(2000), Id3v1Audio());
    EXPECT_EQ(bytes.count("LYRICSBEGIN"), 1);
    EXPECT_EQ(bytes.count("TAG"), 1);
    // A field is its three-letter name, five digits of length and the text. Lyrics are written
    // with the line ends they were given; only reading changes them.
    EXPECT_TRUE(bytes.contains("LYR00003a\rb"));
    EXPECT_TRUE(bytes.contains("IND0000210"));
    // The record gets the first 30 letters, while the full 40 come back below through the lyrics
    // block.
    EXPECT_EQ(bytes.mid(bytes.size() - 128 + 3, 30), QByteArray(30, 'T'));

    TID3v1 back;
    ASSERT_TRUE(back.ReadFromFile(path));
    EXPECT_EQ(back.GetTitle(), QString(40, u'T'));
    EXPECT_EQ(back.Lyrics, "a\r\nb");
    EXPECT_EQ(back.Track, 9);
    EXPECT_EQ(back.GenreID, 17);
}

TEST(ID3v1, Lyrics3LengthsBeyondTheirDigitsAreRefused)
{
    // 99,999 bytes fit the five digits of a field; one more does not. (Seven fields within
    // their digits always fit the six digits of the block.)
    struct Case {
        const char* name;
        QString lyrics;
        QString author;
        bool saved;
    } cases[] = {
        {"field at the limit", QString(99999, u'l'), {}, true},
        {"field over the limit", QString(100000, u'l'), {}, false},
        {"two long fields", QString(99999, u'l'), QString(99999, u'a'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray before = Id3v1Audio() + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0);
        const QString path = zv::test::writeFile(QStringLiteral("v1limit.mp3"), before);
        TID3v1 tag;
        tag.Lyrics = c.lyrics;
        tag.Author = c.author;
        EXPECT_EQ(tag.SaveToFile(path), c.saved);
        // A refused save must not have written anything yet, so the lengths have to be checked
        // before the file is changed.
        if (!c.saved) {
            EXPECT_EQ(zv::test::readFile(path), before);
        }
    }
}

// An image link by itself is no reason for a lyrics block, so the file keeps its 2,000 bytes of
// audio and the 128 of the record.
TEST(ID3v1, OnlyAnImageLinkWritesNoLyricsBlock)
{
    const QString path = zv::test::writeFile(QStringLiteral("v1img.mp3"),
                                             Id3v1Audio() + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(path));
    tag.ImageLink = QStringLiteral("x.jpg");
    ASSERT_TRUE(tag.SaveToFile(path));
    const QByteArray bytes = zv::test::readFile(path);
    EXPECT_FALSE(bytes.contains("LYRICSBEGIN"));
    EXPECT_EQ(bytes.size(), 2000 + 128);
}

TEST(ID3v1, RemoveCutsBothBlocksAndLeavesAudio)
{
    const QString path = zv::test::writeFile(QStringLiteral("v1remove.mp3"),
                                             Id3v1Audio() + tagfix::Lyrics3Block({{"LYR", "x"}})
                                                 + tagfix::Id3v1Record("T", "A", "B", "", "", 0, 0));
    TID3v1 tag;
    // This tag has read nothing before, so RemoveFromFile has to find both blocks in the file
    // itself.
    ASSERT_TRUE(tag.RemoveFromFile(path, false));
    EXPECT_EQ(zv::test::readFile(path), Id3v1Audio());
    // A stale Exists from an earlier read must not cut audio.
    tag.Exists = true;
    ASSERT_TRUE(tag.RemoveFromFile(path, false));
    EXPECT_EQ(zv::test::readFile(path), Id3v1Audio());
}

// The spellings belong to the table and are compared exactly, so they must not be corrected.
// Number 147 is the last with a name; 148 and 255 give an empty text.
TEST(ID3v1, GenreNames)
{
    TID3v1 tag;
    const struct {
        int id;
        const char* name;
    } cases[] = {{0, "Blues"},      {67, "Psychadelic"}, {85, "Bebob"}, {123, "A capella"},
                 {147, "Synthpop"}, {148, ""},           {255, ""}};
    for (const auto& c : cases) {
        tag.GenreID = uint8_t(c.id);
        EXPECT_EQ(tag.GetGenreName(), c.name) << c.id;
    }
}

// None of these sizes can hold a 128-byte record, and 14 is one byte short of a lyrics block's
// 15-byte tail. Finding no tag is not a failure, so the read still returns true.
TEST(ID3v1, ShortFilesHaveNoTag)
{
    for (int size : {0, 14, 127}) {
        TMemoryByteStream s(QByteArray(size, 'T'));
        TID3v1 tag;
        EXPECT_TRUE(tag.ReadFromHandle(s)) << size;
        EXPECT_FALSE(tag.Exists) << size;
    }
}

}  // namespace
