/*
 * Checks how a song's tag, rating, cache record and lyrics state depend on each other. The songs
 * are built against one album, because the record writer leaves out what equals the album and the
 * reader fills it in again from there. Records are tested both by writing and reading back and by
 * feeding hand-written fields to the reader. Rating and lyrics tests put a fake behind a global
 * pointer, then build, rate or merge a song and look at what the fake was told. A separate group
 * covers file names whose bytes are not UTF-8, which the record must carry unchanged.
 */
#include "library/model/album.h"
#include "library/model/online_services.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_record.h"
#include "platform/files/file_name_bytes.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

class SongTest : public ModelTest {
protected:
    // The base setup runs first, then the album gets its fields. They are the same artist, title
    // and year that queenSong() uses, so a song from that spec differs from its album in none of
    // them.
    void SetUp() override
    {
        ModelTest::SetUp();
        album.Folder = QStringLiteral("/music/a");
        album.Artist = QStringLiteral("Queen");
        album.Title = QStringLiteral("Jazz");
        album.Year = 1978;
    }

    // The song read back from the record the song writes.
    std::unique_ptr<TSong> roundTrip(const TSong& song)
    {
        // Kept in a local because the cursor and the end pointer both point into its bytes while
        // the record is read.
        const QByteArray record = SongToCacheRecord(song, album);
        // The reader expects the first byte of the file name, so the byte that starts a record is
        // stepped over here.
        const char* cursor = record.constData() + 1;
        return std::unique_ptr<TSong>(
            SongFromCacheRecord(&album, cursor, record.constData() + record.size()));
    }

    // For hand-written fields, which carry no record start byte: the cursor begins at the very
    // first byte. The fields are the file name, track, title, duration in seconds and genre, with
    // the artist ninth; each ends with 0x1E.
    std::unique_ptr<TSong> read(const QByteArray& fields)
    {
        const char* cursor = fields.constData();
        return std::unique_ptr<TSong>(
            SongFromCacheRecord(&album, cursor, fields.constData() + fields.size()));
    }

    TAlbum album;
    FakeRatings store;
};

TrackSpec queenSong()
{
    TrackSpec spec;
    spec.artist = QStringLiteral("Queen");
    spec.album = QStringLiteral("Jazz");
    spec.title = QStringLiteral("Mustapha");
    spec.track = 1;
    spec.year = QStringLiteral("1978");
    spec.path = QStringLiteral("/music/a/01 Mustapha.mp3");
    return spec;
}

TEST_F(SongTest, UnratedFileStartsUnratedWithoutAskingTheStore)
{
    gRatings = &store;
    // The store has a rating under exactly this song's artist, album, title and track, yet the
    // song must stay at -2, the unrated value. A file without a rating does not pull one in when
    // the song is created.
    store.ratings[{QStringLiteral("Queen"), QStringLiteral("Jazz"), QStringLiteral("Mustapha"), 1}] = 3;
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    EXPECT_EQ(song->Rating, -2);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(SongTest, RatedFileWritesItsRatingToAnEmptyStore)
{
    // The store has to be in place before MakeSong, since building the song is what passes the
    // file's rating on.
    gRatings = &store;
    TrackSpec spec = queenSong();
    // A file rating of 4 becomes 2 in the song, and 2 is also the value the store receives.
    spec.rating = 4;
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    EXPECT_EQ(song->Rating, 2);
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0].second, 2);
}

TEST_F(SongTest, StoreRatingWinsOverTheFileRating)
{
    gRatings = &store;
    // Zero is a real rating here and not a sign for "none": it must beat the file's 4, which alone
    // would have given 2, and nothing may be written back.
    store.ratings[{QStringLiteral("Queen"), QStringLiteral("Jazz"), QStringLiteral("Mustapha"), 1}] = 0;
    TrackSpec spec = queenSong();
    spec.rating = 4;
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    EXPECT_EQ(song->Rating, 0);
    EXPECT_TRUE(store.writes.empty());
}

TEST_F(SongTest, RecordRoundTripKeepsEveryField)
{
    TrackSpec spec = queenSong();
    // Artist, album and year all differ from the fixture album. If they matched, the record would
    // leave them empty and the reader would fill them in from the album, so a lost field would go
    // unnoticed.
    spec.artist = QStringLiteral("Freddie");
    spec.album = QStringLiteral("Jazz Sessions");
    spec.year = QStringLiteral("1979");
    spec.genre = QStringLiteral("Opera Rock");
    // The two times differ by one, so exchanged fields would show. They are also too large for a
    // double to hold exactly, so a detour through floating point would lose the difference.
    spec.created = 132000000000000000ull;
    spec.written = 132000000000000001ull;
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    song->Tag->FileSize = 4000000;
    song->Tag->SetBitrate(320);
    const auto back = roundTrip(*song);
    ASSERT_TRUE(back->Tag);
    EXPECT_EQ(back->Tag->FullPath(), spec.path);
    EXPECT_EQ(back->Tag->TrackNumber, 1);
    EXPECT_EQ(back->Tag->Title(), spec.title);
    // This test sets no duration; the 180 seconds come with the tag that the fixtures build.
    EXPECT_EQ(back->Tag->Duration, 180u);
    EXPECT_EQ(back->Tag->GetGenreText(), spec.genre);
    EXPECT_EQ(back->Tag->CreationTime, spec.created);
    EXPECT_EQ(back->Tag->LastWriteTime, spec.written);
    EXPECT_EQ(back->Tag->Artist(), spec.artist);
    EXPECT_EQ(back->Tag->Album(), spec.album);
    EXPECT_EQ(back->Tag->Year(), spec.year);
    EXPECT_EQ(back->Tag->FileSize, 4000000u);
    EXPECT_EQ(back->Tag->Bitrate, 320u);
    // Bit 1 says that the record had an artist field of its own, as the two artist field tests
    // below show; here the next bit is set as well.
    EXPECT_EQ(back->CacheFlags, 3u);
    EXPECT_EQ(back->Rating, -2);
}

TEST_F(SongTest, RecordOfASongLikeItsAlbumLeavesArtistTitleAndYearEmpty)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // Index 0 is the file name once the start byte is cut off. Index 5 is the rating, 8 the
    // artist, 9 the album title and 10 the year.
    const QList<QByteArray> fields = SongToCacheRecord(*song, album).mid(1).split(0x1E);
    ASSERT_EQ(fields.size(), 14);
    EXPECT_EQ(fields[8], QByteArray());
    EXPECT_EQ(fields[9], QByteArray());
    EXPECT_EQ(fields[10], QByteArray());
    EXPECT_EQ(fields[5], QByteArray("0"));  // the unrated album's rating + 2
}

TEST_F(SongTest, SongYearEqualToTheAlbumsReadsBackAsTheAlbumYear)
{
    TrackSpec spec = queenSong();
    // The year in "1978-05" equals the album's 1978, so the field is written empty and the month
    // does not survive the trip.
    spec.year = QStringLiteral("1978-05");
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    EXPECT_EQ(roundTrip(*song)->Tag->Year(), QStringLiteral("1978"));
}

TEST_F(SongTest, SongWithoutYearInAnAlbumWithOneIsWrittenAsZero)
{
    TrackSpec spec = queenSong();
    spec.year.clear();
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    const QList<QByteArray> fields = SongToCacheRecord(*song, album).mid(1).split(0x1E);
    // An empty field already means "as the album", so a song without a year needs a mark of its
    // own. Left empty, it would read back as 1978.
    EXPECT_EQ(fields[10], QByteArray("0"));
    // The mark is not turned back into an empty year: the tag then holds the text "0".
    EXPECT_EQ(roundTrip(*song)->Tag->Year(), QStringLiteral("0"));
}

TEST_F(SongTest, EmptyArtistFieldTakesTheAlbumsArtist)
{
    // The literals are split because a hex escape swallows all hex digits after it: "\x1e1" would
    // be read as one escape and not as a separator followed by a 1.
    const auto song = read(QByteArray("x.mp3\x1e"
                                      "1\x1e"
                                      "T\x1e"
                                      "60\x1e\x1e\x1e\x1e\x1e\x1e"));
    ASSERT_TRUE(song->Tag);
    EXPECT_EQ(song->Tag->Artist(), QStringLiteral("Queen"));
    EXPECT_EQ(song->CacheFlags & 1, 0u);
}

TEST_F(SongTest, BlankArtistFieldMeansNoArtist)
{
    // The ninth field is a single blank this time. It counts as given, so the album's artist is
    // not used and bit 1 of the flags is set.
    const auto song = read(QByteArray("x.mp3\x1e"
                                      "1\x1e"
                                      "T\x1e"
                                      "60\x1e\x1e\x1e\x1e\x1e \x1e"));
    ASSERT_TRUE(song->Tag);
    EXPECT_EQ(song->Tag->Artist(), QString());
    EXPECT_EQ(song->CacheFlags & 1, 1u);
}

TEST_F(SongTest, SongWithoutArtistInAnAlbumWithOneIsWrittenAsABlank)
{
    TrackSpec spec = queenSong();
    spec.artist.clear();
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    // The writer's side of the same rule: the missing artist goes out as a blank and comes back
    // empty, where an empty field would have come back as "Queen".
    EXPECT_EQ(roundTrip(*song)->Tag->Artist(), QString());
}

TEST_F(SongTest, RecordStartingWithAFieldEndGivesASongWithoutRecord)
{
    // The first byte already ends the file name, so the name is empty and no tag can be built.
    const QByteArray text("\x1e"
                          "rest");
    const char* cursor = text.constData();
    std::unique_ptr<TSong> song(SongFromCacheRecord(&album, cursor, text.constData() + text.size()));
    EXPECT_FALSE(song->Tag);
    // The cursor has not moved, so a caller that loops over records must step on by itself or it
    // would meet the same byte again.
    EXPECT_EQ(cursor, text.constData());
}

TEST_F(SongTest, ReaderStopsOnTheNextRecordStart)
{
    // The first record breaks off after its title: the 0x1F that starts the next record also ends
    // this one, and the fields not reached are simply not there.
    const QByteArray text("a.mp3\x1e"
                          "2\x1e"
                          "A\x1e\x1f"
                          "b.mp3");
    const char* cursor = text.constData();
    std::unique_ptr<TSong> song(SongFromCacheRecord(&album, cursor, text.constData() + text.size()));
    // The reader stops on the start byte and not behind it, so the caller can still see that
    // another record follows.
    EXPECT_EQ(*cursor, '\x1f');
    EXPECT_EQ(song->Tag->Title(), QStringLiteral("A"));
}

struct GenreFieldCase {
    const char* field;
    uint32_t index;
};

class GenreFieldTest : public SongTest, public ::testing::WithParamInterface<GenreFieldCase> {};

TEST_P(GenreFieldTest, DigitsSelectTheIndexOrNoGenre)
{
    const auto song = read(QByteArray("x.mp3\x1e"
                                      "1\x1e"
                                      "T\x1e"
                                      "60\x1e")
                           + GetParam().field + '\x1e');
    EXPECT_EQ(song->Tag->GenreIndex, GetParam().index);
}

// 126 is the highest number taken as a genre index. 127 and above give 255, the value for no
// genre, and so does an empty field.
INSTANTIATE_TEST_SUITE_P(Fields, GenreFieldTest,
                         ::testing::Values(GenreFieldCase {"0", 0u}, GenreFieldCase {"17", 17u},
                                           GenreFieldCase {"126", 126u}, GenreFieldCase {"127", 255u},
                                           GenreFieldCase {"255", 255u}, GenreFieldCase {"", 255u}));

TEST_F(SongTest, GenreFieldOfDigitsLeavesNoGenreText)
{
    const auto song = read(QByteArray("x.mp3\x1e"
                                      "1\x1e"
                                      "T\x1e"
                                      "60\x1e"
                                      "17\x1e"));
    // Digits are an index only; the text "17" must not turn up as the name of a genre.
    EXPECT_EQ(song->Tag->GenreText(), QString());
}

TEST_F(SongTest, SongWithoutGenreKeepsNoGenreThroughTheRecord)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // Index and text are both cleared, so neither is left for the writer to put into the genre
    // field.
    song->Tag->GenreIndex = 255;
    song->Tag->StoreGenreText(QString());
    EXPECT_EQ(roundTrip(*song)->Tag->GenreIndex, 255u);
}

// Line breaks and the store's separators inside tag texts would cut the line-based store.
TEST_F(SongTest, ControlCharactersInTextsAreWrittenAsBlanks)
{
    TrackSpec spec = queenSong();
    // Left in, the 0x1E would end the title field early and the 0x1F would look like the start of
    // the next record. Each of the four characters becomes one blank, which is why the expected
    // title ends with two.
    spec.title = QStringLiteral("Fat\rBottomed\nGirls\x1e\x1f");
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    const QByteArray record = SongToCacheRecord(*song, album);
    EXPECT_EQ(record.count('\r'), 0);
    EXPECT_EQ(record.count('\n'), 0);
    EXPECT_EQ(roundTrip(*song)->Tag->Title(), QStringLiteral("Fat Bottomed Girls  "));
}

TEST_F(SongTest, FileNameThatIsNotUtf8KeepsItsBytes)
{
    // 0xE9 followed by a blank is a broken UTF-8 sequence, and 0xFF never occurs in UTF-8, so
    // neither byte can be decoded as text.
    const QByteArray bytes("caf\xe9 \xff.mp3");
    TrackSpec spec = queenSong();
    spec.path = QStringLiteral("/music/a/") + DecodeFileNameBytes(bytes);
    std::unique_ptr<TSong> song(MakeSong(&album, spec));
    const QByteArray record = SongToCacheRecord(*song, album);
    // The raw bytes themselves must be in the record, not a UTF-8 form of the decoded name;
    // otherwise the stored name would no longer match the one on disk.
    EXPECT_TRUE(record.contains(bytes));
    EXPECT_EQ(EncodeFileNameBytes(roundTrip(*song)->Tag->FileName()), bytes);
}

// File names hold any bytes: valid UTF-8 runs decode as text, each stray byte b as U+DC00 + b,
// and the encoding gives the same bytes back.
TEST(FileNameBytes, StrayBytesAnywhereSurviveDecodingAndEncoding)
{
    // In the sixth row C3 A9 is a valid é, the lone E9 after it becomes DC00 + E9 = DCE9, and the
    // second C3 A9 is é again. The last row must count as stray bytes too: valid UTF-8 never
    // yields a surrogate, which is what lets the encoder tell stray bytes from text.
    const struct {
        QByteArray bytes;
        std::vector<char16_t> text;
    } cases[] = {
        {QByteArray(), {}},
        {QByteArray("a.mp3"), {'a', '.', 'm', 'p', '3'}},
        {QByteArray("a\xc3\xa9"), {'a', 0xE9}},
        {QByteArray("\xff"
                    "a"),
         {0xDCFF, 'a'}},
        {QByteArray("a\xe9"), {'a', 0xDCE9}},
        {QByteArray("\xc3\xa9\xe9\xc3\xa9"), {0xE9, 0xDCE9, 0xE9}},
        {QByteArray("x\xe2\x82"), {'x', 0xDCE2, 0xDC82}},  // cut short
        {QByteArray("\xc0\xaf"), {0xDCC0, 0xDCAF}},  // overlong
        {QByteArray("\xed\xa0\x80"), {0xDCED, 0xDCA0, 0xDC80}},  // a surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        // Built from code units and a length, with no conversion in between, so lone surrogates
        // stay as they are and the empty row works as well.
        const QString text = QString(reinterpret_cast<const QChar*>(c.text.data()), qsizetype(c.text.size()));
        EXPECT_EQ(DecodeFileNameBytes(c.bytes), text);
        EXPECT_EQ(EncodeFileNameBytes(DecodeFileNameBytes(c.bytes)), c.bytes);
    }
}

// A name that differs only in case names another file here (Linux file systems tell them
// apart): the song must follow it, or it would point at a file that is gone.
TEST_F(SongTest, MergeOfAMovedFileTakesTheNewPath)
{
    // One path is in another folder, the other differs from the old one only in the case of the
    // name.
    for (const QString& path :
         {QStringLiteral("/music/b/01 Mustapha.mp3"), QStringLiteral("/music/a/01 MUSTAPHA.mp3")}) {
        SCOPED_TRACE(path.toStdString());
        std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
        TrackSpec moved = queenSong();
        moved.path = path;
        EXPECT_TRUE(song->MergeTag(*MakeTag(moved), -5));
        EXPECT_EQ(song->FullPath(), moved.path);
    }
}

TEST_F(SongTest, MergeOfAnIdenticalRecordChangesNothing)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // The result tells whether anything changed: with the same spec on both sides it has to be
    // false.
    EXPECT_FALSE(song->MergeTag(*MakeTag(queenSong()), -5));
}

TEST_F(SongTest, RetitledUnratedSongTakesTheStoreRatingOfItsNewNames)
{
    gRatings = &store;
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    TrackSpec renamed = queenSong();
    renamed.title = QStringLiteral("Mustapha (Live)");
    // The rating is stored under the new title alone. The song can only reach 1 if the merge looks
    // it up again after taking over the new names.
    store.ratings[{QStringLiteral("Queen"), QStringLiteral("Jazz"), renamed.title, 1}] = 1;
    EXPECT_TRUE(song->MergeTag(*MakeTag(renamed), -5));
    EXPECT_EQ(song->Rating, 1);
}

TEST_F(SongTest, RetitledRatedSongTakesItsRatingToTheNewNames)
{
    gRatings = &store;
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    song->SetRating(3);
    TrackSpec renamed = queenSong();
    renamed.title = QStringLiteral("Mustapha (Live)");
    song->MergeTag(*MakeTag(renamed), -5);
    EXPECT_EQ(song->Rating, 3);
    // Asks the store under the new title, where nothing had been written before the merge. The
    // answer 3 shows that the song's rating was stored again under its new names.
    EXPECT_EQ(store.GetRating(QStringLiteral("Queen"), QStringLiteral("Jazz"), renamed.title, 1), 3);
}

TEST_F(SongTest, OwnerAlbumOfASongIsItsAlbumAndOfAnAlbumItself)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // One function takes a song or an album through the same parameter; null gives null.
    EXPECT_EQ(OwnerAlbumOf(song.get()), &album);
    EXPECT_EQ(OwnerAlbumOf(&album), &album);
    EXPECT_EQ(OwnerAlbumOf(nullptr), nullptr);
}

TEST_F(SongTest, SplitAlbumOrSongTellsTheTwoApart)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    TAlbum* a = nullptr;
    TSong* s = nullptr;
    SplitAlbumOrSong(song.get(), a, s);
    EXPECT_EQ(a, &album);
    EXPECT_EQ(s, song.get());
    // The variables are reused on purpose: s still holds the song from the first call, so the null
    // expected below shows that the function clears the result it does not fill.
    SplitAlbumOrSong(&album, a, s);
    EXPECT_EQ(a, &album);
    EXPECT_EQ(s, nullptr);
}

// Stands in for the lyrics store. Tests preset the two answers, read how often HasLyrics was
// called from the counter, and find each move as a pair of old and new title.
class FakeLyrics : public TLyricsLink {
public:
    bool HasLyrics(const TMP3Tag&) override
    {
        ++asked;
        return has;
    }
    bool IsInstrumental(const TMP3Tag&) override { return instrumental; }
    void MoveLyrics(const TMP3Tag& from, const TMP3Tag& to) override
    {
        moves.push_back({from.Title(), to.Title()});
    }
    bool has = true;
    bool instrumental = false;
    int asked = 0;
    std::vector<std::pair<QString, QString>> moves;
};

TEST_F(SongTest, LyricsStateIsAskedOnceAndCached)
{
    FakeLyrics lyrics;
    lyrics.instrumental = true;
    gLyricsLink = &lyrics;
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // State 4 is what a song with lyrics marked as instrumental reports. The second call must
    // answer from the song, so the counter stays at 1.
    EXPECT_EQ(song->GetLyricsState(), 4);
    EXPECT_EQ(song->GetLyricsState(), 4);
    EXPECT_EQ(lyrics.asked, 1);
}

TEST_F(SongTest, WithoutLyricsStoreTheStateStaysUnasked)
{
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    // With no lyrics link installed there is nobody to ask, and the state remains 0.
    EXPECT_EQ(song->GetLyricsState(), 0);
}

TEST_F(SongTest, RetitledSongMovesItsLyrics)
{
    FakeLyrics lyrics;
    gLyricsLink = &lyrics;
    std::unique_ptr<TSong> song(MakeSong(&album, queenSong()));
    TrackSpec renamed = queenSong();
    renamed.title = QStringLiteral("Mustapha (Live)");
    song->MergeTag(*MakeTag(renamed), -5);
    // Exactly one move for one changed title; a second one would ask the store to move lyrics that
    // have already left the old name.
    ASSERT_EQ(lyrics.moves.size(), 1u);
    EXPECT_EQ(lyrics.moves[0].second, renamed.title);
}

}  // namespace
