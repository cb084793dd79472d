/*
 * Checks how a tag record is filled from MP3 files whose bytes are built in memory, along with the
 * text, genre and path helpers behind it. Most tests join an ID3v2 tag and MPEG frames, write them
 * to a temporary file, read that file back and compare the record's fields. ReadFile goes through
 * the entry point that can refuse a file and return null, while calling LoadFromFile on a record
 * skips that size check. The filter list is a global shared by reads, so the test that sets it has
 * to clear it again.
 */
#include "foundation/process/environment.h"
#include "tags/facade/audio_types.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_genres.h"
#include "tags/facade/tag_reading.h"
#include "tags/facade/tag_text.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/tags/tag_fixtures.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using tagfix::kFrame128;
using tagfix::kMpeg1L3_128_44k;

using tagfix::Frames;

// A null title or artist leaves its frame out, while an empty but non-null one still writes a
// frame with empty text. Bytes in extra must already be complete frames, since they are appended
// as they are before the tag header is built around the body.
QByteArray V2Tag(const QByteArray& title, const QByteArray& artist, const QByteArray& extra = {})
{
    QByteArray body;
    if (!title.isNull())
        body += tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, title));
    if (!artist.isNull())
        body += tagfix::Id3v2Frame(3, "TPE1", tagfix::TextData(0, artist));
    return tagfix::Id3v2Tag(3, body + extra);
}

// Takes ownership of the raw pointer the reader returns. A refused file gives an empty pointer,
// which the tests compare with nullptr.
std::unique_ptr<TMP3Tag> ReadFile(const QString& path, bool useFileName = false)
{
    return std::unique_ptr<TMP3Tag>(ReadTagFromPath(path, useFileName));
}

TEST(AudioTypes, ExtensionsAndHttpPaths)
{
    // Case does not matter for the extension, and only a dot in the last path part counts:
    // "/m/mp3" has no dot, and in "/m.mp3/a" the dot belongs to the folder, so both give -1.
    const struct {
        const char* path;
        int type;
    } cases[] = {{"/m/a.mp3", 0}, {"/m/a.OGG", 1}, {"/m/a.wma", 2},  {"/m/a.Flac", 3}, {"/m/a.aac", 4},
                 {"/m/a.m4a", 5}, {"/m/a.wav", 6}, {"/m/a.mp4", -1}, {"/m/mp3", -1},   {"/m.mp3/a", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(AudioFileType(QString::fromLatin1(c.path)), c.type) << c.path;
    // The extension is passed without its dot, unlike the full paths above.
    EXPECT_TRUE(IsSupportedAudioExt(QStringLiteral("MP3")));
    EXPECT_FALSE(IsSupportedAudioExt(QStringLiteral(".mp3")));
    EXPECT_TRUE(IsHttpPath(QStringLiteral("HTTP://x")));
    EXPECT_FALSE(IsHttpPath(QStringLiteral("http:")));
}

TEST(TagText, CleanAndLeadingTrackNumbers)
{
    // The literal is split after \x01 because the hex escape would otherwise swallow the following
    // "b" as another digit. The control character turns into a space, the line break stays, and
    // the trailing U+00FF goes together with the outer blanks.
    EXPECT_EQ(CleanTagText(QString::fromUtf8("  a\x01"
                                             "b\r\nc\xC3\xBF ")),
              "a b\r\nc");
    const struct {
        const char* in;
        // With any false, a number is removed only when a dash follows, as in "03 - Intro"; with
        // any true, a dot or a plain space is enough. Five digits before a dash, as in "12345 -
        // X", are not taken for a track number.
        bool any;
        bool removed;
        const char* out;
    } cases[] = {{"03 - Intro", false, true, "Intro"},   {"1.Intro", true, true, "Intro"},
                 {"1.Intro", false, false, "1.Intro"},   {"12345 - X", false, false, "12345 - X"},
                 {"01 Intro", false, false, "01 Intro"}, {"01 Intro", true, true, "Intro"},
                 {"A1 - x", false, false, "A1 - x"},     {"  7-Seven ", false, true, "Seven"}};
    for (const auto& c : cases) {
        // The function edits its argument in place, so each case needs its own copy. The text is
        // compared after a false answer too, because it must then be unchanged.
        QString text = QString::fromLatin1(c.in);
        EXPECT_EQ(RemoveLeadingTrackNumber(text, c.any), c.removed) << c.in;
        EXPECT_EQ(text, c.out) << c.in;
    }
    EXPECT_TRUE(HasLeadingTrackNumber(QStringLiteral(" 2. Two")));
}

TEST(TagGenres, Table)
{
    // The facade's table shares the ID3v1 names up to 125 but keeps its own spelling at 123,
    // ends with an empty 126, and knows none of the later Winamp names.
    const struct {
        const char* name;
        int index;
    } lookups[] = {{"rock", 17},       {"Dance Hall", 125}, {"Acapella", 123}, {"A capella", 255},
                   {"Drum Solo", 122}, {"Euro-House", 124}, {"Goa", 255},      {"Synthpop", 255}};
    for (const auto& c : lookups)
        EXPECT_EQ(GenreIndexOf(QString::fromLatin1(c.name), 255), c.index) << c.name;
    // The second argument is what comes back when no name matches, so a null name returns the 7
    // passed in here and not a fixed "no genre" value.
    EXPECT_EQ(GenreIndexOf(QString(), 7), 7);
    EXPECT_EQ(TagGenreName(0), "Blues");
    EXPECT_EQ(TagGenreName(126), "");
    EXPECT_EQ(TagGenreName(255), "");
    TMP3Tag tag;
    tag.GenreIndex = 200;
    EXPECT_EQ(tag.GetGenreText(), "");
    tag.GenreIndex = 17;
    EXPECT_EQ(tag.GetGenreText(), "Rock");
}

TEST(Facade, SizeFloorAndSystemFolders)
{
    // The joined data is longer than 30000 bytes, so both cuts really shorten it. One byte
    // decides: 29999 is refused and 30000 is read.
    const QByteArray tagged = V2Tag("T", "A") + Frames();
    const QString small = zv::test::writeFile(QStringLiteral("floor/small.mp3"), tagged.left(29999));
    EXPECT_EQ(ReadFile(small), nullptr);
    const QString exact = zv::test::writeFile(QStringLiteral("floor/exact.mp3"), tagged.left(30000));
    EXPECT_NE(ReadFile(exact), nullptr);
    // The size is handed in as 50000, well above the floor, so the floor cannot be the cause of
    // the null result.
    EXPECT_EQ(ReadTagFromFile(QStringLiteral("/recycler/x.mp3"), false, 0, 50000, 0), nullptr);
    EXPECT_EQ(ReadTagFromFile(QStringLiteral("/System Volume Information/x.mp3"), false, 0, 50000, 0),
              nullptr);
}

TEST(Facade, FileFilterLines)
{
    // Both names contain the filter word, but only the 13-character "my sample.mp3" is refused;
    // "sampleAB.mp3", with 12 characters, passes.
    const QByteArray tagged = V2Tag("T", "A") + Frames();
    gFileFilterList = QStringList {QStringLiteral("sample")};
    const QString filtered = zv::test::writeFile(QStringLiteral("filter/my sample.mp3"), tagged);
    const QString twelve = zv::test::writeFile(QStringLiteral("filter/sampleAB.mp3"), tagged);
    EXPECT_EQ(ReadFile(filtered), nullptr);
    EXPECT_NE(ReadFile(twelve), nullptr);
    // Clearing the global list keeps it from affecting later tests, and reading the same file
    // again shows that the list alone caused the refusal. The checks above are EXPECTs, which
    // carry on after a failure, so this line is still reached.
    gFileFilterList.clear();
    EXPECT_NE(ReadFile(filtered), nullptr);
}

TEST(Facade, TaggedMp3)
{
    QByteArray extra = tagfix::Id3v2Frame(3, "TALB", tagfix::TextData(0, "Album"))
        + tagfix::Id3v2Frame(3, "TRCK", tagfix::TextData(0, "3/9"))
        + tagfix::Id3v2Frame(3, "TYER", tagfix::TextData(0, "2003"))
        + tagfix::Id3v2Frame(3, "TCON", tagfix::TextData(0, "(17)"));
    // The ID3v1 record at the end holds different values in every field compared below, so a value
    // taken from it in place of the ID3v2 one would fail the test.
    const QString path = zv::test::writeFile(QStringLiteral("tagged/song.mp3"),
                                             V2Tag("01 - Title\x01", "  Artist ", extra) + Frames()
                                                 + tagfix::Id3v1Record("v1", "v1", "v1", "1999", "", 0, 0));
    auto tag = ReadFile(path);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->Valid);
    EXPECT_FALSE(tag->NoTag);
    EXPECT_TRUE(tag->HasID3v1);
    EXPECT_TRUE(tag->HasID3v2);
    EXPECT_EQ(tag->Title(), "Title");  // cleaned, leading "01 - " removed
    EXPECT_EQ(tag->Artist(), "Artist");
    EXPECT_EQ(tag->Album(), "Album");
    // The track comes from "3/9" with the total dropped, not from the "01" that is stripped off
    // the title.
    EXPECT_EQ(tag->TrackNumber, 3);
    EXPECT_EQ(tag->TrackText(), "03");
    EXPECT_EQ(tag->Year(), "2003");
    EXPECT_EQ(tag->GenreIndex, 17u);  // the ID3v2 "(17)" wins over the ID3v1 genre byte 0
    EXPECT_EQ(tag->Bitrate, 128u);
    EXPECT_EQ(tag->BitrateText(), "128");
    EXPECT_EQ(tag->Duration, 3u);  // 96 x 417 bytes at 128 kbit/s = 2.5 s, rounded
    EXPECT_EQ(tag->FileName(), "song.mp3");
    EXPECT_TRUE(tag->IsMP3File());
    EXPECT_NE(tag->LastWriteTime, 0u);
}

TEST(Facade, Mp3AudioPropertiesAndBitrateText)
{
    // Xing: 1,000 frames of 300 bytes on average at 44.1 kHz give 92 kbit/s and 26.1 s; the
    // same counts in an "Info" header (a constant-bitrate file) give the length but no "v".
    const struct {
        const char* name;
        QByteArray audio;
        const char* bitrateText;
        uint32_t duration;
    } cases[]
        = {{"cbr", Frames(), "128", 3},
           {"xing", tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 1000, 300000) + Frames(4), "v92", 26},
           {"vbri", tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 1000, 300000, true) + Frames(4), "v92",
            26}};
    // Apart from "cbr", these files hold only four ordinary frames, so 26 seconds can come only
    // from the counts in the header frame. They are also far below 30000 bytes, which is why they
    // are loaded directly and not through ReadFile.
    for (const auto& c : cases) {
        const QString path = zv::test::writeFile(QStringLiteral("audio/%1.mp3").arg(QLatin1String(c.name)),
                                                 V2Tag("T", "A") + c.audio);
        TMP3Tag tag;
        tag.LoadFromFile(path);
        EXPECT_TRUE(tag.Valid) << c.name;
        EXPECT_EQ(tag.BitrateText(), c.bitrateText) << c.name;
        EXPECT_EQ(tag.Duration, c.duration) << c.name;
    }
    QByteArray info = tagfix::XingFrame(kMpeg1L3_128_44k, kFrame128, 36, 1000, 417000) + Frames(4);
    // The marker sits at the offset 36 passed to XingFrame. "Info" has the same four bytes as
    // "Xing", so the frame and byte counts behind it stay in place.
    info.replace(36, 4, "Info");
    TMP3Tag tag;
    tag.LoadFromFile(zv::test::writeFile(QStringLiteral("audio/info.mp3"), V2Tag("T", "A") + info));
    EXPECT_EQ(tag.BitrateText(), "128");
    EXPECT_EQ(tag.Duration, 26u);
}

TEST(Facade, GenreStep)
{
    // A known name or number gives an index and leaves the text empty; an unknown name gives 255
    // and keeps its text. "(RX)" gives neither an index nor text.
    const struct {
        const char* tcon;
        uint32_t index;
        const char* text;
    } cases[] = {{"rock", 17, ""}, {"Nu Sound", 255, "Nu Sound"}, {"(17)", 17, ""}, {"(RX)", 255, ""}};
    for (const auto& c : cases) {
        const QString path = zv::test::writeFile(
            QStringLiteral("genre/g.mp3"),
            V2Tag("T", "A", tagfix::Id3v2Frame(3, "TCON", tagfix::TextData(0, c.tcon))) + Frames());
        auto tag = ReadFile(path);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->GenreIndex, c.index) << c.tcon;
        EXPECT_EQ(tag->GenreText(), c.text) << c.tcon;
    }
}

TEST(Facade, UntaggedMp3WithFramesIsUsable)
{
    // Frames alone make a record usable, so NoTag and Valid are both true. The texts stay empty
    // because the file name fallback is off.
    const QString path = zv::test::writeFile(QStringLiteral("untagged/plain.mp3"), Frames());
    auto tag = ReadFile(path);
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->NoTag);
    EXPECT_TRUE(tag->Valid);
    EXPECT_TRUE(tag->Title().isEmpty());
    EXPECT_TRUE(tag->Artist().isEmpty());
}

TEST(Facade, GarbageWithoutFramesOrTagsIsNull)
{
    // The size is above the floor, so the content decides. Repeated 0x01 bytes cannot form an MPEG
    // sync, which needs eleven set bits in a row.
    const QString path = zv::test::writeFile(QStringLiteral("garbage/x.mp3"), QByteArray(40000, '\x01'));
    EXPECT_EQ(ReadFile(path), nullptr);
}

TEST(Facade, FileNameFallbackForUntaggedFile)
{
    // The fallback uses the last three path parts: "Artist" and "Album" from the folders, then 7
    // and "Song" from the file name.
    const QString path = zv::test::writeFile(QStringLiteral("Artist/Album/07 - Song.mp3"), Frames());
    auto tag = ReadFile(path, true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->TrackNumber, 7);
    EXPECT_EQ(tag->Title(), "Song");
    EXPECT_EQ(tag->Artist(), "Artist");
    EXPECT_EQ(tag->Album(), "Album");
}

TEST(Facade, OtherTypesWithoutTheirReaderUseTheFileName)
{
    // The bytes are no Ogg stream, so the result depends on the flag: null without the file name,
    // a record split at the dash with it. The file size is filled in either case where a record is
    // returned.
    const QString path = zv::test::writeFile(QStringLiteral("other/Band - Tune.ogg"), QByteArray(40000, 'o'));
    EXPECT_EQ(ReadFile(path, false), nullptr);
    auto tag = ReadFile(path, true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Artist(), "Band");
    EXPECT_EQ(tag->Title(), "Tune");
    EXPECT_EQ(tag->FileSize, 40000u);
}

TEST(Facade, VariousArtistsTitleIsSplit)
{
    const QString path = zv::test::writeFile(QStringLiteral("various/v.mp3"),
                                             V2Tag("Singer Name - Song Title", "Various Artists") + Frames());
    auto tag = ReadFile(path);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->Artist(), "Singer Name");
    EXPECT_EQ(tag->Title(), "Song Title");

    // With the three-letter left part "Abc" and the artist "Various", the title stays whole.
    const QString shortParts = zv::test::writeFile(QStringLiteral("various/w.mp3"),
                                                   V2Tag("Abc - Song Title", "Various") + Frames());
    auto kept = ReadFile(shortParts);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Title(), "Abc - Song Title");
}

TEST(Facade, ReadTagFromPathSpecialCases)
{
    EXPECT_EQ(ReadFile(QStringLiteral("http://example.org/a.mp3")), nullptr);
    // A missing file gives a record that is not null but has Valid false, so callers have to test
    // both.
    auto missing = ReadFile(zv::test::TempEnv::root() + QStringLiteral("/none.mp3"));
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->Valid);
}

TEST(Facade, RecordOperations)
{
    TMP3Tag a;
    a.SetArtist(QStringLiteral("A"));
    a.SetTitle(QStringLiteral("T"));
    a.Rating = 4;
    a.SetTrackNumber(2);
    a.SetBitrateText(QStringLiteral("v190"));
    a.SetFilePath(QStringLiteral("/music/x/song.mp3"));
    // Passing null makes CopyTo create the record, which the caller then owns. The rating of 4 is
    // not carried over, and SameMainTags still holds despite that difference.
    std::unique_ptr<TMP3Tag> copy(a.CopyTo(nullptr));
    EXPECT_EQ(copy->Rating, 0u);
    EXPECT_TRUE(copy->SameMainTags(a));
    EXPECT_EQ(copy->FileName(), "song.mp3");
    EXPECT_EQ(copy->GetFolderName(), "x");
    EXPECT_TRUE(copy->MatchesFileInfo(a));

    TMP3Tag b;
    b.Duration = 9;
    // This comparison also writes to b: the durations 9 and 0 differ, yet b takes over the bitrate
    // text.
    EXPECT_FALSE(b.SameAudioProperties(a));
    EXPECT_EQ(b.BitrateText(), "v190");  // copied even when the answer is false

    a.ReplacePathPart(QStringLiteral("/music"), QStringLiteral("/new"));
    EXPECT_EQ(a.FullPath(), "/new/x/song.mp3");
    EXPECT_EQ(a.GetNumberedTitle(), "02 T");
    EXPECT_EQ(a.GetArtistAlbumText(), "A - ");
    // The year is the number at the front of the text, so "1999-2001" gives 1999, while "abc-1"
    // starts with no number and gives 0.
    a.SetYear(QStringLiteral("1999-2001"));
    EXPECT_EQ(a.GetYearNumber(), 1999);
    a.SetYear(QStringLiteral("abc-1"));
    EXPECT_EQ(a.GetYearNumber(), 0);
}

}  // namespace
