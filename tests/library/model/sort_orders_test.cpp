/*
 * Checks the comparators behind song and album lists, the sort that applies them, and the table
 * that links sort indexes to album orders. Song pairs go through CompareSongs and album pairs
 * through CompareAlbums; the results are reduced to a sign, and the table-driven tests ask in both
 * directions. Some inputs come from globals, namely the similarity source and the flag for
 * ignoring years, so a test sets them before it compares. BoundsSafeQuickSort is then called
 * directly, with comparators that contradict themselves as well as with proper ones. The last
 * tests look orders up by index and check what those indexes really sort by.
 */
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/list_sort.h"
#include "library/model/online_services.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>

using namespace zv::test;

namespace {

// Only the sign of a comparator's result has a meaning, so -7 and -1 must count as the same
// answer. Reduced to -1, 0 or 1, results can be checked for equality and negated.
int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// One row of the song order table: expected is the sign for a against b. The name becomes part of
// the test's name, so it must be unique among the rows and made of letters, digits and
// underscores.
struct SongPair {
    const char* name;
    int order;
    TrackSpec a;
    TrackSpec b;
    int expected;
};

// Lets googletest print the row's name in a failure message in place of the raw bytes of the
// struct. It must stay in the same namespace as the type to be found.
std::ostream& operator<<(std::ostream& out, const SongPair& c)
{
    return out << c.name;
}

// Title and year have defaults that are equal on both sides of a pair, so a row only needs to
// spell them out where they matter. The file name is put below /music/x/, so two songs never
// differ in their folder.
TrackSpec song(const char* artist, const char* album, int track, const char* file, const char* title = "t",
               const char* year = "")
{
    TrackSpec spec;
    spec.artist = QString::fromUtf8(artist);
    spec.album = QString::fromUtf8(album);
    spec.track = track;
    spec.path = QStringLiteral("/music/x/") + QString::fromUtf8(file);
    spec.title = QString::fromUtf8(title);
    spec.year = QString::fromUtf8(year);
    return spec;
}

class SongOrders : public ModelTest, public ::testing::WithParamInterface<SongPair> {};

TEST_P(SongOrders, CompareThePair)
{
    const SongPair& c = GetParam();
    // The songs get no album, so these orders have to work from the tag alone.
    std::unique_ptr<TSong> a(MakeSong(nullptr, c.a));
    std::unique_ptr<TSong> b(MakeSong(nullptr, c.b));
    EXPECT_EQ(sign(CompareSongs(c.order, a.get(), b.get())), c.expected);
    // With the sides exchanged the sign must flip; an order that fails this could sort one list
    // differently depending on where its songs started. For the row without an order, 0 stays 0.
    EXPECT_EQ(sign(CompareSongs(c.order, b.get(), a.get())), -c.expected);
}

// Many rows let a weaker key point the other way. Under order 2 the titles "(Disc 2)" and "(Disc
// 1)" count as one, so track 1 goes before track 2 and the result is -1; order 6 compares the same
// titles plainly and gives 1. Tracks 2 and 10 would swap if compared as text, and so would "abc"
// and "ABD" if capitals came first.
INSTANTIATE_TEST_SUITE_P(
    Pairs, SongOrders,
    ::testing::Values(
        SongPair {"ArtistFirst", 0, song("Abba", "Z", 1, "a"), song("Blur", "A", 1, "b"), -1},
        SongPair {"SimilarArtistsGoOnToTheTitle", 0, song("The Beatles", "B", 1, "a"),
                  song("Beatles", "A", 1, "b"), 1},
        SongPair {"ArtistThenYear", 1, song("Abba", "Z", 1, "a", "t", "1974"),
                  song("Abba", "A", 1, "b", "t", "1976"), -1},
        SongPair {"DiscTitlesMatchAndTheTrackDecides", 2, song("x", "Greatest Hits (Disc 2)", 1, "a"),
                  song("x", "Greatest Hits (Disc 1)", 2, "b"), -1},
        SongPair {"DifferentTitlesInLocaleOrder", 2, song("x", "Jazz", 1, "a"), song("x", "Innuendo", 1, "b"),
                  1},
        SongPair {"TrackNumbersAsNumbers", 3, song("x", "y", 2, "b"), song("x", "y", 10, "a"), -1},
        SongPair {"EqualTracksByFileName", 3, song("x", "y", 1, "b"), song("x", "y", 1, "a"), 1},
        SongPair {"FileNamesIgnoreCase", 4, song("x", "y", 1, "b.mp3"), song("x", "y", 1, "A.mp3"), 1},
        SongPair {"TitlesIgnoreAsciiCase", 5, song("x", "y", 1, "a", "abc"), song("x", "y", 1, "b", "ABD"),
                  -1},
        SongPair {"AlbumTitleWithoutSimilarity", 6, song("x", "Greatest Hits (Disc 2)", 1, "a"),
                  song("x", "Greatest Hits (Disc 1)", 2, "b"), 1},
        SongPair {"NoOrder", 7, song("Abba", "A", 1, "a"), song("Blur", "B", 2, "b"), 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModelTest, CompilationComparatorOrdersSongsByTheirAlbumsYear)
{
    TAlbum older(QStringLiteral("/music/old"));
    older.Year = 1970;
    TAlbum newer(QStringLiteral("/music/new"));
    newer.Year = 1990;
    std::unique_ptr<TSong> a(MakeSong(&newer, song("a", "a", 1, "a")));
    std::unique_ptr<TSong> b(MakeSong(&older, song("b", "b", 9, "b")));
    std::unique_ptr<TSong> loose(MakeSong(nullptr, song("c", "c", 1, "c")));
    // Song a has the lower track and the earlier name, but its album is from 1990 and the other's
    // from 1970, so it goes second.
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, a.get(), b.get())), 1);
    // A song without an album has no album year to read. It must not break the comparison and goes
    // first.
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, loose.get(), b.get())), -1);
}

TEST_F(ModelTest, CompilationComparatorUsesTheAlbumsOwnOrderInsideOneAlbum)
{
    TAlbum album(QStringLiteral("/music/a"));
    // Order 5 is by title. Track number and file name would both put a first, so the expected 1
    // can only come from the album's own setting.
    album.Songs->Compare = 5;
    std::unique_ptr<TSong> a(MakeSong(&album, song("a", "a", 1, "a", "Zebra")));
    std::unique_ptr<TSong> b(MakeSong(&album, song("a", "a", 2, "b", "Apple")));
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, a.get(), b.get())), 1);
}

// --- album orders ---------------------------------------------------------------------------

class AlbumOrders : public ModelTest {
protected:
    // The fixture owns the album and deletes it after the test, so the returned pointer stays
    // valid for the whole test body and must not be deleted there. The folder is made from artist
    // and title: two albums with the same names share a folder too.
    TAlbum* album(const char* artist, const char* title, int year)
    {
        auto* a = new TAlbum(
            QStringLiteral("/music/%1/%2").arg(QString::fromUtf8(artist), QString::fromUtf8(title)));
        a->Artist = QString::fromUtf8(artist);
        a->Title = QString::fromUtf8(title);
        a->Year = year;
        owned.emplace_back(a);
        return a;
    }

    int compare(int order, const TAlbum* a, const TAlbum* b) { return sign(CompareAlbums(order, a, b)); }

    std::vector<std::unique_ptr<TAlbum>> owned;
};

TEST_F(AlbumOrders, DefaultOrderPutsTheEarlierYearOfOneArtistFirst)
{
    TAlbum* late = album("Abba", "Arrival", 1976);
    TAlbum* early = album("Abba", "Waterloo", 1974);
    // By title "Arrival" would come first, so this result shows that the year is asked before the
    // title.
    EXPECT_EQ(compare(kAlbumOrderDefault, early, late), -1);
}

TEST_F(AlbumOrders, DefaultOrderIgnoringYearsGoesByTitle)
{
    // The same two albums as in the test above, now expected the other way round: with the years
    // out of play "Arrival" goes before "Waterloo".
    gIgnoreYearInArtistOrder = true;
    TAlbum* late = album("Abba", "Arrival", 1976);
    TAlbum* early = album("Abba", "Waterloo", 1974);
    EXPECT_EQ(compare(kAlbumOrderDefault, late, early), -1);
}

TEST_F(AlbumOrders, DefaultOrderNeverCallsTwoAlbumsEqual)
{
    TAlbum* a = album("Abba", "Gold", 1992);
    TAlbum* b = album("Abba", "Gold", 1992);
    // The albums agree in artist, title, year and even folder, yet the order must still choose
    // between them. Which one goes first is left open; the next lines demand only that the choice
    // flips with the sides and that an album equals itself.
    EXPECT_NE(compare(kAlbumOrderDefault, a, b), 0);
    EXPECT_EQ(compare(kAlbumOrderDefault, a, b), -compare(kAlbumOrderDefault, b, a));
    EXPECT_EQ(compare(kAlbumOrderDefault, a, a), 0);
}

// Answers from a table keyed by album pointer. An album that was never entered gets 0, because the
// lookup creates a missing entry with that value.
class TableSimilarity : public TLastFM {
public:
    quint32 GetAlbumSimilarity(const TAlbum* album) override { return table[album]; }
    std::map<const TAlbum*, quint32> table;
};

// An album by the fields the orders read; songRating adds one song of that rating.
struct AlbumSpec {
    // The defaults are the same for both albums of a row, so what a row leaves out cannot decide.
    // Rows use designated initializers, which must follow the order of these members; moving a
    // member breaks the rows that name it.
    const char* artist = "x";
    const char* title = "x";
    int year = 2000;
    const char* folder = nullptr;  // else /music/<artist>/<title>
    const char* genre = "";
    // -2 is the unrated value, which a song may have too. That is why "no song" below needs a
    // number of its own.
    int rating = -2;
    int songRating = -9;  // -9: no song
    uint64_t added = 0;
    double score = 0;
    int playCount = 0;
    double lastPlayed = 0;
    int playedSeconds = 0;
    quint32 similarity = 0;
};

// There is no expected sign in a row: the album named first is the one that has to come first.
struct OrderKeyCase {
    const char* name;
    int order;
    AlbumSpec first;
    AlbumSpec second;
};

std::ostream& operator<<(std::ostream& out, const OrderKeyCase& c)
{
    return out << c.name;
}

// Each order's keys in their order: every row makes one key decide while the key after it (or
// the default order after the last) would decide the other way, so a key out of its place, or
// one missing, puts the second album first.
class AlbumOrderKeys : public AlbumOrders, public ::testing::WithParamInterface<OrderKeyCase> {
protected:
    // Builds an album from its spec and also enters it in the similarity table, so the test has to
    // make both albums before it compares them.
    TAlbum* make(const AlbumSpec& spec)
    {
        TAlbum* a = album(spec.artist, spec.title, spec.year);
        // Without a folder in the spec the one made from artist and title stays.
        if (spec.folder)
            a->Folder = QString::fromUtf8(spec.folder);
        a->Genre = QString::fromUtf8(spec.genre);
        // Set directly on the album, while the song below gets its rating through SetRating. The
        // two are separate keys: one row gives the album 2 and its song 0, the row's other album 1
        // and 3.
        a->Rating = spec.rating;
        if (spec.songRating != -9)
            AddSong(*a, TrackSpec())->SetRating(spec.songRating);
        // Both times get the same value, so a row does not depend on which of them the order
        // reads.
        a->NewestCreationTime = a->NewestWriteTime = spec.added;
        a->SearchScore = spec.score;
        a->PlayCount = spec.playCount;
        a->LastPlayed = spec.lastPlayed;
        a->PlayedSeconds = spec.playedSeconds;
        // The rows use values up to 900, which fit into the low 16 bits, the part that the
        // similarity order reads.
        similarity.table[a] = spec.similarity;
        return a;
    }

    TableSimilarity similarity;
};

TEST_P(AlbumOrderKeys, PutTheFirstAlbumFirst)
{
    const OrderKeyCase& c = GetParam();
    // The similarity order reaches its data through this global, so it has to point at the table
    // before the first comparison.
    gLastFMSimilar = &similarity;
    TAlbum* first = make(c.first);
    TAlbum* second = make(c.second);
    EXPECT_EQ(compare(c.order, first, second), -1);
    EXPECT_EQ(compare(c.order, second, first), 1);
    // The table belongs to the fixture and dies with it, so the global must not keep pointing
    // there. The checks above are EXPECT and not ASSERT, so this line is reached even when they
    // fail.
    gLastFMSimilar = nullptr;
}

// In the default order an artist whose name begins with the other's whole name counts as the same:
// "Simon and Garfunkel Live" and "Simon and Garfunkel" go on to the years, 1965 before 1970. The
// beginning must not end inside a number, though. "Artist 100" begins "Artist 1000", but they are
// two artists, so 100 goes first in spite of its later year 1999. The parent folder rows mix case:
// /m/a goes before /m/B, where a plain byte comparison would put the capital first.
INSTANTIATE_TEST_SUITE_P(
    Keys, AlbumOrderKeys,
    ::testing::Values(
        // default: artist, year, title
        OrderKeyCase {"DefaultArtistBeforeYear",
                      kAlbumOrderDefault,
                      {.artist = "Abba", .title = "Z", .year = 1999},
                      {.artist = "Blur", .title = "A", .year = 1970}},
        OrderKeyCase {"DefaultYearBeforeTitle",
                      kAlbumOrderDefault,
                      {.artist = "Abba", .title = "Z", .year = 1970},
                      {.artist = "Abba", .title = "A", .year = 1999}},
        OrderKeyCase {"DefaultTitleLast",
                      kAlbumOrderDefault,
                      {.artist = "Abba", .title = "A", .year = 1970},
                      {.artist = "Abba", .title = "Z", .year = 1970}},
        OrderKeyCase {"DefaultArtistBeginningTheOtherGoesOnToTheYear",
                      kAlbumOrderDefault,
                      {.artist = "Simon and Garfunkel Live", .title = "Z", .year = 1965},
                      {.artist = "Simon and Garfunkel", .title = "A", .year = 1970}},
        OrderKeyCase {"DefaultSpellingsOfOneArtistGoOnToTheYear",
                      kAlbumOrderDefault,
                      {.artist = "Guns N Roses", .title = "Z", .year = 1987},
                      {.artist = "Guns N' Roses", .title = "A", .year = 1991}},
        OrderKeyCase {"DefaultSpellingsWithTheSameNumberGoOnToTheYear",
                      kAlbumOrderDefault,
                      {.artist = "Blink 182", .title = "Z", .year = 1997},
                      {.artist = "Blink-182", .title = "A", .year = 1999}},
        OrderKeyCase {"DefaultArtistsThatDifferInANumberAreTwo",
                      kAlbumOrderDefault,
                      {.artist = "Artist 1", .title = "Z", .year = 1999},
                      {.artist = "Artist 13", .title = "A", .year = 1970}},
        OrderKeyCase {"DefaultBeginningThatEndsInsideANumberIsNoMatch",
                      kAlbumOrderDefault,
                      {.artist = "Artist 100", .title = "Z", .year = 1999},
                      {.artist = "Artist 1000", .title = "A", .year = 1970}},
        // the newer year, then the default
        OrderKeyCase {"YearDescendingBeforeArtist",
                      kAlbumOrderYearDescending,
                      {.artist = "Zappa", .title = "x", .year = 2001},
                      {.artist = "Abba", .title = "x", .year = 1999}},
        OrderKeyCase {"YearDescendingThenDefault",
                      kAlbumOrderYearDescending,
                      {.artist = "Abba", .title = "x", .year = 1999},
                      {.artist = "Blur", .title = "x", .year = 1999}},
        // the older year, then the default
        OrderKeyCase {"YearBeforeArtist",
                      kAlbumOrderYear,
                      {.artist = "Zappa", .title = "x", .year = 1990},
                      {.artist = "Abba", .title = "x", .year = 2000}},
        OrderKeyCase {"YearThenDefault",
                      kAlbumOrderYear,
                      {.artist = "Abba", .title = "Z", .year = 2000},
                      {.artist = "Blur", .title = "A", .year = 2000}},
        // the folder when the parents differ, else the year, then the default
        OrderKeyCase {"ParentFolderBeforeYear",
                      kAlbumOrderParentFolder,
                      {.artist = "Zappa", .title = "x", .year = 2000, .folder = "/m/a/x"},
                      {.artist = "Abba", .title = "x", .year = 1990, .folder = "/m/B/y"}},
        OrderKeyCase {"ParentFolderSameThenYear",
                      kAlbumOrderParentFolder,
                      {.artist = "Zappa", .title = "x", .year = 1990, .folder = "/m/a/z"},
                      {.artist = "Abba", .title = "x", .year = 2000, .folder = "/m/a/b"}},
        OrderKeyCase {"ParentFolderSameYearThenDefault",
                      kAlbumOrderParentFolder,
                      {.artist = "Abba", .title = "x", .year = 2000, .folder = "/m/a/z"},
                      {.artist = "Zappa", .title = "x", .year = 2000, .folder = "/m/a/b"}},
        // the genre ignoring case, then the default
        OrderKeyCase {"GenreBeforeArtist",
                      kAlbumOrderGenre,
                      {.artist = "Zappa", .genre = "blues"},
                      {.artist = "Abba", .genre = "Rock"}},
        OrderKeyCase {"GenreThenDefault",
                      kAlbumOrderGenre,
                      {.artist = "Abba", .genre = "Rock"},
                      {.artist = "Zappa", .genre = "rock"}},
        // the album's rating, then its songs' average, then the default
        OrderKeyCase {"RatingBeforeAverageSongRating",
                      kAlbumOrderRating,
                      {.artist = "Zappa", .rating = 2, .songRating = 0},
                      {.artist = "Abba", .rating = 1, .songRating = 3}},
        OrderKeyCase {"RatingThenAverageSongRating",
                      kAlbumOrderRating,
                      {.artist = "Zappa", .rating = 1, .songRating = 3},
                      {.artist = "Abba", .rating = 1, .songRating = 0}},
        OrderKeyCase {"RatingThenDefault",
                      kAlbumOrderRating,
                      {.artist = "Abba", .rating = 1, .songRating = 2},
                      {.artist = "Zappa", .rating = 1, .songRating = 2}},
        // the newest addition, then the default
        OrderKeyCase {"DateAddedBeforeArtist",
                      kAlbumOrderDateAdded,
                      {.artist = "Zappa", .added = 200},
                      {.artist = "Abba", .added = 100}},
        OrderKeyCase {"DateAddedThenDefault",
                      kAlbumOrderDateAdded,
                      {.artist = "Abba", .added = 100},
                      {.artist = "Zappa", .added = 100}},
        // the higher score, then the default
        OrderKeyCase {"SearchScoreBeforeArtist",
                      kAlbumOrderSearchScore,
                      {.artist = "Zappa", .score = 0.5},
                      {.artist = "Abba", .score = 0.4}},
        OrderKeyCase {"SearchScoreThenDefault",
                      kAlbumOrderSearchScore,
                      {.artist = "Abba", .title = "Z", .score = 0.5},
                      {.artist = "Zappa", .title = "A", .score = 0.5}},
        // the higher score, then the title, then the default
        OrderKeyCase {"SearchScoreTitleBeforeTitle",
                      kAlbumOrderSearchScoreTitle,
                      {.artist = "Zappa", .title = "Z", .score = 0.9},
                      {.artist = "Abba", .title = "A", .score = 0.8}},
        OrderKeyCase {"SearchScoreTitleThenTitle",
                      kAlbumOrderSearchScoreTitle,
                      {.artist = "Zappa", .title = "A", .score = 0.5},
                      {.artist = "Abba", .title = "Z", .score = 0.5}},
        OrderKeyCase {"SearchScoreTitleThenDefault",
                      kAlbumOrderSearchScoreTitle,
                      {.artist = "Abba", .title = "T", .year = 2001, .score = 0.5},
                      {.artist = "Zappa", .title = "T", .year = 1990, .score = 0.5}},
        // the most played, then the default
        OrderKeyCase {"PlayCountBeforeArtist",
                      kAlbumOrderPlayCount,
                      {.artist = "Zappa", .playCount = 9},
                      {.artist = "Abba", .playCount = 3}},
        OrderKeyCase {"PlayCountThenDefault",
                      kAlbumOrderPlayCount,
                      {.artist = "Abba", .playCount = 3},
                      {.artist = "Zappa", .playCount = 3}},
        // the most similar, then the default
        OrderKeyCase {"SimilarityBeforeArtist",
                      kAlbumOrderArtistSimilarity,
                      {.artist = "Zappa", .similarity = 900},
                      {.artist = "Abba", .similarity = 100}},
        OrderKeyCase {"SimilarityThenDefault",
                      kAlbumOrderArtistSimilarity,
                      {.artist = "Abba", .similarity = 100},
                      {.artist = "Zappa", .similarity = 100}},
        // the last played, then the default
        OrderKeyCase {"LastPlayedBeforeArtist",
                      kAlbumOrderLastPlayed,
                      {.artist = "Zappa", .lastPlayed = 45000},
                      {.artist = "Abba", .lastPlayed = 44000}},
        OrderKeyCase {"LastPlayedThenDefault",
                      kAlbumOrderLastPlayed,
                      {.artist = "Abba", .lastPlayed = 45000},
                      {.artist = "Zappa", .lastPlayed = 45000}},
        // the songs' average rating (the album's own rating only for unrated songs), then the default
        OrderKeyCase {"AverageSongRatingNotAlbumRating",
                      kAlbumOrderAverageSongRating,
                      {.artist = "Zappa", .rating = 0, .songRating = 3},
                      {.artist = "Abba", .rating = 3, .songRating = 0}},
        OrderKeyCase {"AverageSongRatingThenDefault",
                      kAlbumOrderAverageSongRating,
                      {.artist = "Abba", .rating = 0, .songRating = 2},
                      {.artist = "Zappa", .rating = 3, .songRating = 2}},
        // the longest played, then the default
        OrderKeyCase {"SecondsPlayedBeforeArtist",
                      kAlbumOrderSecondsPlayed,
                      {.artist = "Zappa", .playedSeconds = 600},
                      {.artist = "Abba", .playedSeconds = 60}},
        OrderKeyCase {"SecondsPlayedThenDefault",
                      kAlbumOrderSecondsPlayed,
                      {.artist = "Abba", .playedSeconds = 60},
                      {.artist = "Zappa", .playedSeconds = 60}},
        // the title (similar titles equal), then the artist without "The", the year, the title
        OrderKeyCase {"TitleBeforeArtist",
                      kAlbumOrderTitle,
                      {.artist = "Zappa", .title = "Greatest Hits", .year = 2000},
                      {.artist = "Abba", .title = "Parklife", .year = 1990}},
        OrderKeyCase {"TitleThenArtistWithoutThe",
                      kAlbumOrderTitle,
                      {.artist = "The Abba", .title = "Gold", .year = 2000},
                      {.artist = "Blur", .title = "Gold", .year = 1990}},
        OrderKeyCase {"TitleThenYear",
                      kAlbumOrderTitle,
                      {.artist = "Abba", .title = "Greatest Hits (Remastered)", .year = 1990},
                      {.artist = "Abba", .title = "Greatest Hits", .year = 2000}},
        // the artist without "The", the year, the title
        OrderKeyCase {"ArtistBeforeYear",
                      kAlbumOrderArtist,
                      {.artist = "The Beatles", .title = "Z", .year = 2000},
                      {.artist = "Cher", .title = "A", .year = 1970}},
        OrderKeyCase {"ArtistThenYear",
                      kAlbumOrderArtist,
                      {.artist = "Abba", .title = "Z", .year = 1970},
                      {.artist = "Abba", .title = "A", .year = 2000}},
        OrderKeyCase {"ArtistThenTitle",
                      kAlbumOrderArtist,
                      {.artist = "Abba", .title = "A", .year = 1970},
                      {.artist = "Abba", .title = "Z", .year = 1970}},
        // the folder ignoring case, then the default
        OrderKeyCase {"FolderBeforeArtist",
                      kAlbumOrderFolder,
                      {.artist = "Zappa", .title = "x", .year = 2000, .folder = "/m/a"},
                      {.artist = "Abba", .title = "x", .year = 2000, .folder = "/m/B"}},
        OrderKeyCase {"FolderThenDefault",
                      kAlbumOrderFolder,
                      {.artist = "Abba", .title = "x", .year = 2000, .folder = "/m/X"},
                      {.artist = "Zappa", .title = "x", .year = 2000, .folder = "/m/x"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AlbumOrders, SearchScoresCloserThanTheScaleFallBackToDefault)
{
    TAlbum* zappa = album("Zappa", "x", 2000);
    // 0.0004 above the other score: too little for the order that goes on to the title, enough for
    // the plain score order.
    zappa->SearchScore = 0.5004;
    TAlbum* abba = album("Abba", "x", 2000);
    abba->SearchScore = 0.5;
    // Here the scores count as equal. The titles are equal as well, so the default order decides
    // and puts Abba first.
    EXPECT_EQ(compare(kAlbumOrderSearchScoreTitle, zappa, abba), 1);
    // The plain score order still sees the difference and puts the higher score first.
    EXPECT_EQ(compare(kAlbumOrderSearchScore, zappa, abba), -1);
}

TEST_F(AlbumOrders, ArtistSimilarityReadsTheLowHalfOnly)
{
    TableSimilarity similarity;
    gLastFMSimilar = &similarity;
    TAlbum* zappa = album("Zappa", "x", 2000);
    TAlbum* abba = album("Abba", "x", 2000);
    // As whole numbers these are 65536 + 900 = 66436 and 7 * 65536 + 100 = 458852, which would put
    // Abba first. The low halves, 900 against 100, put Zappa first.
    similarity.table[zappa] = (1u << 16) | 900;
    similarity.table[abba] = (7u << 16) | 100;
    EXPECT_EQ(compare(kAlbumOrderArtistSimilarity, zappa, abba), -1);
}

TEST_F(AlbumOrders, ParentFolderOrderGroupsByFolderThenYear)
{
    TAlbum* a = album("x", "a", 2000);
    a->Folder = QStringLiteral("/music/B/one");
    TAlbum* b = album("x", "b", 1990);
    b->Folder = QStringLiteral("/music/a/two");
    // The parents /music/a and /music/B differ, so they decide, with case ignored.
    EXPECT_EQ(compare(kAlbumOrderParentFolder, b, a), -1);
    // Now both albums lie in /music/B, so the year takes over: 1990 goes before 2000, although the
    // folder name "one" and the title "a" would both favour the other album.
    b->Folder = QStringLiteral("/music/B/two");
    EXPECT_EQ(compare(kAlbumOrderParentFolder, b, a), -1);
}

TEST_F(AlbumOrders, TitleOrderTreatsSimilarTitlesAsOneAndGoesOnByArtist)
{
    TAlbum* zappa = album("Zappa", "Greatest Hits", 2000);
    TAlbum* abba = album("Abba", "Greatest Hits (Remastered)", 2000);
    TAlbum* blur = album("Blur", "Parklife", 1994);
    // Compared letter by letter the shorter "Greatest Hits" would go first. Because the two titles
    // count as one, the artist decides and Abba leads.
    EXPECT_EQ(compare(kAlbumOrderTitle, abba, zappa), -1);
    // A title that really differs still outranks the artist: "Greatest Hits" goes before
    // "Parklife" although Zappa comes after Blur.
    EXPECT_EQ(compare(kAlbumOrderTitle, zappa, blur), -1);
}

TEST_F(AlbumOrders, ArtistOrderIgnoresALeadingThe)
{
    EXPECT_EQ(compare(kAlbumOrderArtist, album("The Who", "x", 1970), album("Abba", "x", 1970)), 1);
    // This pair depends on the article: as "Beatles" the name goes before "Cher", with its "The"
    // it would go after.
    EXPECT_EQ(compare(kAlbumOrderArtist, album("The Beatles", "x", 1970), album("Cher", "x", 1970)), -1);
}

TEST_F(AlbumOrders, FolderOrderIgnoresCase)
{
    TAlbum* a = album("x", "x", 0);
    a->Folder = QStringLiteral("/music/b");
    TAlbum* b = album("x", "x", 0);
    b->Folder = QStringLiteral("/music/A");
    EXPECT_EQ(compare(kAlbumOrderFolder, a, b), 1);
}

TEST_F(AlbumOrders, ListSortAppliesTheOrderAndTellsItsListener)
{
    TAlbumList list;
    list.Append(album("c", "c", 2001));
    list.Append(album("a", "a", 1999));
    list.Append(album("b", "b", 2000));
    int sorted = 0;
    // Attached after the albums were added, so the counter shows what SetCompare alone reports:
    // one sort, one call.
    list.OnSorted = [&](TAlbumList*) { ++sorted; };
    // Setting the order sorts at once; the test never calls Sort itself.
    list.SetCompare(kAlbumOrderYear);
    EXPECT_EQ(list.GetAlbum(0)->Year, 1999);
    EXPECT_EQ(list.GetAlbum(2)->Year, 2001);
    EXPECT_EQ(sorted, 1);
}

TEST_F(AlbumOrders, DefaultOrderSortsNumberedArtistsByName)
{
    // Names that differ only in a number are as similar as spellings of one name; were they taken
    // as one artist, the year would decide and "Artist 13" could stand before "Artist 1".
    std::vector<QString> names;
    // The numbers 0 to 59 include pairs such as 1 and 13, where one name is the beginning of the
    // other.
    for (int i = 0; i < 60; ++i)
        names.push_back(QStringLiteral("Artist %1").arg(i));
    std::vector<QString> shuffled = names;
    // The seed is fixed, so a failing run can be repeated with the same starting order.
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(3));
    TAlbumList list;
    // Years fall from 2020 to 1961 along the shuffled list, a different one for each album.
    // Wherever the year decided between two artists, the names would end up out of order.
    int year = 2020;
    // The UTF-8 bytes are a temporary that lives until the end of the whole statement, long enough
    // for album() to copy them into a string.
    for (const QString& name : shuffled)
        list.Append(album(name.toUtf8().constData(), "Album", year--));
    list.Sort(false);
    // The expected order uses the locale comparison, so the test does not fix whether "Artist 10"
    // goes before or after "Artist 2". std::sort needs a yes or no answer, hence the test for less
    // than zero.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return LocaleCompareText(a, b) < 0; });
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_EQ(list.GetAlbum(i)->Artist, names[static_cast<std::size_t>(i)]) << "position " << i;
}

// --- the list sort ---------------------------------------------------------------------------

// Comparators that are no order at all: the sort must stay inside the list and keep its items.
// A comparator that says "less" (or "greater") to every pair the sort asks about runs each of the
// partition's scans to the end of its range. The first pair answers "greater", so the list is
// not taken as in order and the quicksort itself runs.
TEST(BoundsSafeQuickSort, SurvivesAComparatorThatAlwaysSaysLessOrAlwaysGreater)
{
    for (const int answer : {-1, 1}) {
        std::vector<int> items(257);
        // The values 0 to 256 are all different, so an item that gets lost or doubled will show.
        for (int i = 0; i < 257; ++i)
            items[static_cast<std::size_t>(i)] = i;
        int asked = 0;
        // The first two items are 0 and 1, so only that pair gets the special answer; the
        // remaining pairs all get the same one.
        BoundsSafeQuickSort(items, [&](int a, int b) {
            ++asked;
            return a == 0 && b == 1 ? 1 : answer;
        });
        // Checking 257 items neighbour by neighbour takes at most 256 comparisons. More than that
        // means that the partitioning was reached.
        EXPECT_GT(asked, 256) << "answer " << answer << ": the quicksort ran";
        // With such a comparator the resulting order means nothing. Sorting again shows that the
        // items are still the same 257 values.
        std::sort(items.begin(), items.end());
        for (int i = 0; i < 257; ++i)
            EXPECT_EQ(items[static_cast<std::size_t>(i)], i) << "answer " << answer;
    }
}

TEST(BoundsSafeQuickSort, SurvivesARandomComparator)
{
    std::mt19937 random(7);
    std::vector<int> items(1000);
    for (int i = 0; i < 1000; ++i)
        items[static_cast<std::size_t>(i)] = i;
    // The remainder is 0, 1 or 2, so the answers are -1, 0 and 1. The cast comes before the
    // subtraction because the generator is unsigned: 0 - 1 would wrap to a huge number.
    BoundsSafeQuickSort(items, [&](int, int) { return static_cast<int>(random() % 3) - 1; });
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), 0);
    EXPECT_EQ(sorted.back(), 999);
    // No two neighbours are equal, so the 1000 values are all different. With 0 as the smallest
    // and 999 as the largest, each number from 0 to 999 is there exactly once.
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(BoundsSafeQuickSort, SortsAConsistentComparator)
{
    std::vector<int> items {5, 3, 9, 1, 1, 7, 0};
    // Subtracting works for these small values; for ints far apart it could overflow and give the
    // wrong sign.
    BoundsSafeQuickSort(items, [](int a, int b) { return a - b; });
    EXPECT_EQ(items, (std::vector<int> {0, 1, 1, 3, 5, 7, 9}));
}

// A list in order is left as it is after one comparison a pair, its ties where they were; a list
// out of order only at its end is still sorted.
TEST(BoundsSafeQuickSort, LeavesAListInOrderAfterOneComparisonAPairAndSortsOneOutOfOrderAtItsEnd)
{
    // Items compared by their tens: 40 and 41 tie.
    std::vector<int> inOrder(1000);
    // Swaps each even number with the odd one after it: 1, 0, 3, 2, up to 999, 998. The tens still
    // rise, so the list is in order for the comparator, but not by value, so a tie that is moved
    // becomes visible.
    for (int i = 0; i < 1000; ++i)
        inOrder[static_cast<std::size_t>(i)] = i % 2 == 0 ? i + 1 : i - 1;
    int comparisons = 0;
    // The counter is captured by reference, so it counts even if the sort works on a copy of the
    // comparator.
    const auto byTens = [&comparisons](int a, int b) {
        ++comparisons;
        return a / 10 - b / 10;
    };
    std::vector<int> items = inOrder;
    BoundsSafeQuickSort(items, byTens);
    EXPECT_EQ(items, inOrder);
    // 1000 items have 999 neighbouring pairs; one more comparison would mean that the sort went on
    // after finding the list in order.
    EXPECT_EQ(comparisons, 999);

    // Only the last pair out of order: the first item moved to the end.
    items = inOrder;
    // The 1 goes from the front to behind 998. Of all neighbouring tens only the last pair falls,
    // from 99 to 0, so a check that stopped one pair early would take the list as sorted.
    std::rotate(items.begin(), items.begin() + 1, items.end());
    BoundsSafeQuickSort(items, byTens);
    // Only the tens are checked, since ties may change places once the sort really runs.
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(), [](int a, int b) { return a / 10 < b / 10; }));
    // Sorting by value and comparing with 0 to 999 shows that no item was lost or doubled on the
    // way.
    std::sort(items.begin(), items.end());
    std::vector<int> all(1000);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(items, all);
}

TEST(SortTable, EachOrderHasItsOwnIndexAndOthersNone)
{
    // The indexes are written as plain numbers, so moving an entry in the table fails here even if
    // the lookup moves along with it.
    const struct {
        int comparator;
        int index;
    } cases[] = {
        {kAlbumOrderDefault, 0},
        {kAlbumOrderYear, 1},
        {kAlbumOrderParentFolder, 2},
        {kAlbumOrderGenre, 3},
        {kAlbumOrderRating, 4},
        {kAlbumOrderDateAdded, 5},
        {kAlbumOrderSearchScore, 6},
        {kAlbumOrderSearchScoreTitle, 7},
        {kAlbumOrderPlayCount, 8},
        {kAlbumOrderArtistSimilarity, 9},
        {kAlbumOrderLastPlayed, 10},
        {kAlbumOrderAverageSongRating, 11},
        {kAlbumOrderSecondsPlayed, 12},
        {kAlbumOrderTitle, 13},
        // Orders outside the window's table.
        {kAlbumOrderYearDescending, -1},
        {kAlbumOrderArtist, -1},
        {kAlbumOrderFolder, -1},
        {kAlbumOrderCount, -1},
        {-1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comparator);
        EXPECT_EQ(SortTableIndexOf(c.comparator), c.index);
        // The opposite direction, from index back to order. It is skipped for -1, which would read
        // in front of the array.
        if (c.index >= 0) {
            EXPECT_EQ(gAlbumSortTable[c.index], c.comparator);
        }
    }
}

// What the table's entries are named after is what they sort by: the first album of each pair
// comes first at that index.
TEST(SortTable, IndexesSortByWhatTheyAreNamedAfter)
{
    // Each row changes one property of two albums that otherwise have the same artist and title,
    // so that property has to decide.
    const struct {
        int index;
        std::function<void(TAlbum&, TAlbum&)> make;
    } cases[] = {
        {1,
         [](TAlbum& a, TAlbum& b) {
             a.Year = 1971;
             b.Year = 1999;
         }},
        {3,
         [](TAlbum& a, TAlbum& b) {
             a.Genre = QStringLiteral("Blues");
             b.Genre = QStringLiteral("Rock");
         }},
        {5,
         [](TAlbum& a, TAlbum& b) {
             // The later time belongs in front; both times are set alike, as the order may read
             // either of them.
             a.NewestCreationTime = a.NewestWriteTime = 2000;
             b.NewestCreationTime = b.NewestWriteTime = 1000;
         }},
        {8,
         [](TAlbum& a, TAlbum& b) {
             // The larger count goes first. As text "10" would stand before "900", so the smaller
             // number would win.
             a.PlayCount = 900;
             b.PlayCount = 10;
         }},
        {12,
         [](TAlbum& a, TAlbum& b) {
             a.PlayedSeconds = 900;
             b.PlayedSeconds = 10;
         }},
        {13,
         [](TAlbum& a, TAlbum& b) {
             a.Title = QStringLiteral("Abbey Road");
             b.Title = QStringLiteral("Let It Be");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TAlbum first(QStringLiteral("/m/one"));
        TAlbum second(QStringLiteral("/m/two"));
        // Artist and title are made equal before the row's function runs, because the title row
        // then replaces the title with its own two.
        first.Artist = second.Artist = QStringLiteral("The Band");
        first.Title = second.Title = QStringLiteral("Same");
        c.make(first, second);
        // Goes through the table and not through a named order, so an entry that sits at the wrong
        // index is caught even if its comparator works.
        EXPECT_LT(CompareAlbums(gAlbumSortTable[c.index], &first, &second), 0);
        EXPECT_GT(CompareAlbums(gAlbumSortTable[c.index], &second, &first), 0);
    }
}

}  // namespace
