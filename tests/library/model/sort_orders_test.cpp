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
#include <random>

using namespace zv::test;

namespace {

int sign(int value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

struct SongPair {
    const char* name;
    int order;
    TrackSpec a;
    TrackSpec b;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const SongPair& c)
{
    return out << c.name;
}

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
    std::unique_ptr<TSong> a(MakeSong(nullptr, c.a));
    std::unique_ptr<TSong> b(MakeSong(nullptr, c.b));
    EXPECT_EQ(sign(CompareSongs(c.order, a.get(), b.get())), c.expected);
    EXPECT_EQ(sign(CompareSongs(c.order, b.get(), a.get())), -c.expected);
}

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
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, a.get(), b.get())), 1);
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, loose.get(), b.get())), -1);
}

TEST_F(ModelTest, CompilationComparatorUsesTheAlbumsOwnOrderInsideOneAlbum)
{
    TAlbum album(QStringLiteral("/music/a"));
    album.Songs->Compare = 5;
    std::unique_ptr<TSong> a(MakeSong(&album, song("a", "a", 1, "a", "Zebra")));
    std::unique_ptr<TSong> b(MakeSong(&album, song("a", "a", 2, "b", "Apple")));
    EXPECT_EQ(sign(CompareSongs(kCompilationSongCompare, a.get(), b.get())), 1);
}

// --- album orders ---------------------------------------------------------------------------

class AlbumOrders : public ModelTest {
protected:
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
    EXPECT_EQ(compare(kAlbumOrderDefault, early, late), -1);
}

TEST_F(AlbumOrders, DefaultOrderIgnoringYearsGoesByTitle)
{
    gIgnoreYearInArtistOrder = true;
    TAlbum* late = album("Abba", "Arrival", 1976);
    TAlbum* early = album("Abba", "Waterloo", 1974);
    EXPECT_EQ(compare(kAlbumOrderDefault, late, early), -1);
}

TEST_F(AlbumOrders, DefaultOrderNeverCallsTwoAlbumsEqual)
{
    TAlbum* a = album("Abba", "Gold", 1992);
    TAlbum* b = album("Abba", "Gold", 1992);
    EXPECT_NE(compare(kAlbumOrderDefault, a, b), 0);
    EXPECT_EQ(compare(kAlbumOrderDefault, a, b), -compare(kAlbumOrderDefault, b, a));
    EXPECT_EQ(compare(kAlbumOrderDefault, a, a), 0);
}

TEST_F(AlbumOrders, YearDescendingPutsTheNewerFirstAndFallsBackToDefault)
{
    EXPECT_EQ(compare(kAlbumOrderYearDescending, album("Blur", "Think Tank", 2001), album("Abba", "x", 1999)),
              -1);
    EXPECT_EQ(compare(kAlbumOrderYearDescending, album("Blur", "a", 1999), album("Abba", "b", 1999)), 1);
}

TEST_F(AlbumOrders, DateAddedPutsTheNewestFirst)
{
    TAlbum* old = album("a", "a", 0);
    old->NewestCreationTime = old->NewestWriteTime = 100;
    TAlbum* fresh = album("b", "b", 0);
    fresh->NewestCreationTime = fresh->NewestWriteTime = 200;
    EXPECT_EQ(compare(kAlbumOrderDateAdded, fresh, old), -1);
}

struct Stats {
    int rating = -2;
    int playCount = 0;
    double lastPlayed = 0;
    int playedSeconds = 0;
    double score = 0;
    const char* genre = "";
};

struct StatCase {
    const char* name;
    int order;
    Stats higher;
    Stats lower;
};

std::ostream& operator<<(std::ostream& out, const StatCase& c)
{
    return out << c.name;
}

class StatisticOrders : public AlbumOrders, public ::testing::WithParamInterface<StatCase> {
protected:
    TAlbum* withStats(const char* artist, const Stats& stats)
    {
        TAlbum* a = album(artist, "x", 2000);
        a->Rating = stats.rating;
        a->PlayCount = stats.playCount;
        a->LastPlayed = stats.lastPlayed;
        a->PlayedSeconds = stats.playedSeconds;
        a->SearchScore = stats.score;
        a->Genre = QString::fromUtf8(stats.genre);
        return a;
    }
};

// The first album of each case sorts first although its artist sorts last.
TEST_P(StatisticOrders, PutTheFirstAlbumFirst)
{
    const StatCase& c = GetParam();
    TAlbum* first = withStats("Zappa", c.higher);
    TAlbum* second = withStats("Abba", c.lower);
    EXPECT_EQ(compare(c.order, first, second), -1);
}

INSTANTIATE_TEST_SUITE_P(
    Statistics, StatisticOrders,
    ::testing::Values(
        StatCase {"Genre", kAlbumOrderGenre, {.genre = "blues"}, {.genre = "Rock"}},
        StatCase {"Rating", kAlbumOrderRating, {.rating = 2}, {.rating = 1}},
        StatCase {"SearchScore", kAlbumOrderSearchScore, {.score = 0.5}, {.score = 0.4}},
        StatCase {"SearchScoreThenTitle", kAlbumOrderSearchScoreTitle, {.score = 0.9}, {.score = 0.8}},
        StatCase {"PlayCount", kAlbumOrderPlayCount, {.playCount = 9}, {.playCount = 3}},
        StatCase {"LastPlayed", kAlbumOrderLastPlayed, {.lastPlayed = 45000}, {.lastPlayed = 44000}},
        StatCase {"SecondsPlayed", kAlbumOrderSecondsPlayed, {.playedSeconds = 600}, {.playedSeconds = 60}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AlbumOrders, SearchScoresCloserThanTheScaleFallBackToDefault)
{
    TAlbum* zappa = album("Zappa", "x", 2000);
    zappa->SearchScore = 0.5004;
    TAlbum* abba = album("Abba", "x", 2000);
    abba->SearchScore = 0.5;
    EXPECT_EQ(compare(kAlbumOrderSearchScoreTitle, zappa, abba), 1);
    EXPECT_EQ(compare(kAlbumOrderSearchScore, zappa, abba), -1);
}

class TableSimilarity : public TLastFM {
public:
    quint32 GetAlbumSimilarity(const TAlbum* album) override { return table[album]; }
    std::map<const TAlbum*, quint32> table;
};

TEST_F(AlbumOrders, ArtistSimilarityReadsTheLowHalfOnly)
{
    TableSimilarity similarity;
    gLastFMSimilar = &similarity;
    TAlbum* zappa = album("Zappa", "x", 2000);
    TAlbum* abba = album("Abba", "x", 2000);
    similarity.table[zappa] = (1u << 16) | 900;
    similarity.table[abba] = (7u << 16) | 100;
    EXPECT_EQ(compare(kAlbumOrderArtistSimilarity, zappa, abba), -1);
}

TEST_F(AlbumOrders, AverageSongRatingPutsTheBetterSongsFirst)
{
    TAlbum* zappa = album("Zappa", "x", 2000);
    TrackSpec spec;
    AddSong(*zappa, spec)->SetRating(3);
    TAlbum* abba = album("Abba", "x", 2000);
    AddSong(*abba, spec)->SetRating(0);
    EXPECT_EQ(compare(kAlbumOrderAverageSongRating, zappa, abba), -1);
}

TEST_F(AlbumOrders, ParentFolderOrderGroupsByFolderThenYear)
{
    TAlbum* a = album("x", "a", 2000);
    a->Folder = QStringLiteral("/music/B/one");
    TAlbum* b = album("x", "b", 1990);
    b->Folder = QStringLiteral("/music/a/two");
    EXPECT_EQ(compare(kAlbumOrderParentFolder, b, a), -1);
    b->Folder = QStringLiteral("/music/B/two");
    EXPECT_EQ(compare(kAlbumOrderParentFolder, b, a), -1);
}

TEST_F(AlbumOrders, TitleOrderTreatsSimilarTitlesAsOneAndGoesOnByArtist)
{
    TAlbum* zappa = album("Zappa", "Greatest Hits", 2000);
    TAlbum* abba = album("Abba", "Greatest Hits (Remastered)", 2000);
    TAlbum* blur = album("Blur", "Parklife", 1994);
    EXPECT_EQ(compare(kAlbumOrderTitle, abba, zappa), -1);
    EXPECT_EQ(compare(kAlbumOrderTitle, zappa, blur), -1);
}

TEST_F(AlbumOrders, ArtistOrderIgnoresALeadingThe)
{
    EXPECT_EQ(compare(kAlbumOrderArtist, album("The Who", "x", 1970), album("Abba", "x", 1970)), 1);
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
    list.OnSorted = [&](TAlbumList*) { ++sorted; };
    list.SetCompare(kAlbumOrderYear);
    EXPECT_EQ(list.GetAlbum(0)->Year, 1999);
    EXPECT_EQ(list.GetAlbum(2)->Year, 2001);
    EXPECT_EQ(sorted, 1);
}

// --- the list sort ---------------------------------------------------------------------------

// Comparators that are no order at all: the sort must stay inside the list and keep its items.
TEST(BoundsSafeQuickSort, SurvivesAComparatorThatAlwaysSaysLess)
{
    std::vector<int> items(257);
    for (int i = 0; i < 257; ++i)
        items[static_cast<std::size_t>(i)] = i;
    BoundsSafeQuickSort(items, [](int, int) { return -1; });
    std::sort(items.begin(), items.end());
    for (int i = 0; i < 257; ++i)
        EXPECT_EQ(items[static_cast<std::size_t>(i)], i);
}

TEST(BoundsSafeQuickSort, SurvivesARandomComparator)
{
    std::mt19937 random(7);
    std::vector<int> items(1000);
    for (int i = 0; i < 1000; ++i)
        items[static_cast<std::size_t>(i)] = i;
    BoundsSafeQuickSort(items, [&](int, int) { return static_cast<int>(random() % 3) - 1; });
    std::vector<int> sorted = items;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted.front(), 0);
    EXPECT_EQ(sorted.back(), 999);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST(BoundsSafeQuickSort, SortsAConsistentComparator)
{
    std::vector<int> items {5, 3, 9, 1, 1, 7, 0};
    BoundsSafeQuickSort(items, [](int a, int b) { return a - b; });
    EXPECT_EQ(items, (std::vector<int> {0, 1, 1, 3, 5, 7, 9}));
}

TEST(SortTable, EachOrderHasItsOwnIndexAndOthersNone)
{
    const struct {
        int comparator;
        int index;
    } cases[] = {
        {kAlbumOrderDefault, 0},       {kAlbumOrderYear, 1},
        {kAlbumOrderParentFolder, 2},  {kAlbumOrderGenre, 3},
        {kAlbumOrderRating, 4},        {kAlbumOrderDateAdded, 5},
        {kAlbumOrderSearchScore, 6},   {kAlbumOrderSearchScoreTitle, 7},
        {kAlbumOrderPlayCount, 8},     {kAlbumOrderArtistSimilarity, 9},
        {kAlbumOrderLastPlayed, 10},   {kAlbumOrderAverageSongRating, 11},
        {kAlbumOrderSecondsPlayed, 12}, {kAlbumOrderTitle, 13},
        // Orders outside the window's table.
        {kAlbumOrderYearDescending, -1}, {kAlbumOrderArtist, -1},
        {kAlbumOrderFolder, -1},         {kAlbumOrderCount, -1},
        {-1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.comparator);
        EXPECT_EQ(SortTableIndexOf(c.comparator), c.index);
        if (c.index >= 0) {
            EXPECT_EQ(gAlbumSortTable[c.index], c.comparator);
        }
    }
}

// What the table's entries are named after is what they sort by: the first album of each pair
// comes first at that index.
TEST(SortTable, IndexesSortByWhatTheyAreNamedAfter)
{
    const struct {
        int index;
        std::function<void(TAlbum&, TAlbum&)> make;
    } cases[] = {
        {1, [](TAlbum& a, TAlbum& b) { a.Year = 1971; b.Year = 1999; }},
        {3, [](TAlbum& a, TAlbum& b) { a.Genre = QStringLiteral("Blues"); b.Genre = QStringLiteral("Rock"); }},
        {5, [](TAlbum& a, TAlbum& b) { a.NewestCreationTime = a.NewestWriteTime = 2000; b.NewestCreationTime = b.NewestWriteTime = 1000; }},
        {8, [](TAlbum& a, TAlbum& b) { a.PlayCount = 900; b.PlayCount = 10; }},
        {12, [](TAlbum& a, TAlbum& b) { a.PlayedSeconds = 900; b.PlayedSeconds = 10; }},
        {13, [](TAlbum& a, TAlbum& b) { a.Title = QStringLiteral("Abbey Road"); b.Title = QStringLiteral("Let It Be"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TAlbum first(QStringLiteral("/m/one"));
        TAlbum second(QStringLiteral("/m/two"));
        first.Artist = second.Artist = QStringLiteral("The Band");
        first.Title = second.Title = QStringLiteral("Same");
        c.make(first, second);
        EXPECT_LT(CompareAlbums(gAlbumSortTable[c.index], &first, &second), 0);
        EXPECT_GT(CompareAlbums(gAlbumSortTable[c.index], &second, &first), 0);
    }
}

}  // namespace
