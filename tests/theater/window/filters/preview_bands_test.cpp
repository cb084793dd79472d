/*
 * Checks how a list of albums is cut into consecutive labelled groups under each album order, and
 * how a position in the list is mapped back to its group. Each test fills the fixture's list
 * through its add helper, sets the fields the order looks at on the returned album, then builds
 * the groups and compares label, first index and count. The albums must be added in the sequence
 * the test expects, because the groups index the list as it was filled.
 */
#include "theater/window/filters/preview_bands.h"

#include "library/model/album.h"
#include "library/model/album_orders.h"
#include "library/model/album_texts.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The preview bands' groups under each album order, over albums made by hand.

namespace {

class PreviewBands : public zv::test::ModelTest {
protected:
    // Year, genre, rating and played time are left for the caller to set on the returned album.
    // The path has the form /m/artist/title, which the parent folder check relies on.
    TAlbum* add(const QString& artist, const QString& title)
    {
        auto album = std::make_unique<TAlbum>(QStringLiteral("/m/") + artist + QLatin1Char('/') + title);
        album->Artist = artist;
        album->Title = title;
        album->UpdateMatchKeys();
        // One unrated song: the average song rating follows the album's rating.
        zv::test::TrackSpec song;
        song.artist = artist;
        song.album = title;
        song.title = title;
        zv::test::AddSong(*album, song);
        owned_.push_back(std::move(album));
        albums.push_back(owned_.back().get());
        // The pointer stays good while more albums are added: a growing owned_ moves its
        // unique_ptrs, not the albums they hold.
        return albums.back();
    }

    // Index in albums of each group's first album, for tests where labels and counts don't matter.
    std::vector<int> firsts(int order) const
    {
        std::vector<int> result;
        for (const TBandGroup& g : BuildBandGroups(albums, order, context))
            result.push_back(g.First);
        return result;
    }

    std::vector<TAlbum*> albums;
    TBandContext context;

private:
    std::vector<std::unique_ptr<TAlbum>> owned_;
};

TEST_F(PreviewBands, ArtistGroupsIgnoreCaseAndTheirLabelsDropALeadingThe)
{
    add(QStringLiteral("The Beatles"), QStringLiteral("Abbey Road"));
    add(QStringLiteral("the beatles"), QStringLiteral("Help"));
    add(QStringLiteral("Miles Davis"), QStringLiteral("Kind of Blue"));
    const std::vector<TBandGroup> groups = BuildBandGroups(albums, kAlbumOrderDefault, context);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0], (TBandGroup {QStringLiteral("The Beatles"), 0, 2}));
    EXPECT_EQ(groups[1], (TBandGroup {QStringLiteral("Miles Davis"), 2, 1}));

    // The article is dropped before the cut to the given number of characters, so 3 gives "Bea"
    // and not "The". Under the genre order the text is kept as it is, and 5 gives "The B".
    const struct {
        int order;
        int chars;
        const char* shown;
    } labels[] = {
        {kAlbumOrderDefault, 20, "Beatles"}, {kAlbumOrderDefault, 3, "Bea"}, {kAlbumOrderArtist, 1, "B"},
        {kAlbumOrderGenre, 5, "The B"},      {kAlbumOrderDefault, 0, ""},
    };
    for (const auto& l : labels)
        EXPECT_EQ(ShownBandLabel(QStringLiteral("The Beatles"), l.order, l.chars), QString::fromUtf8(l.shown))
            << l.order << " " << l.chars;
}

TEST_F(PreviewBands, MinutesPlayedStartAGroupBelowAMinuteOrFifteenMinutesOnFromTheGroupsFirst)
{
    // 0 and 30 s are each their own group (below a minute); 100 and 500 s stay with 30 s; 1000 s
    // is 970 s on, 1200 s only 200 s after it; 2000 s is 1000 s on.
    for (int seconds : {0, 30, 100, 500, 1000, 1200, 2000})
        add(QStringLiteral("A"), QString::number(seconds))->PlayedSeconds = seconds;
    // The last start shows that distance counts from the group's first album: 2000 s is only 800 s
    // after its neighbour 1200 s, yet 1000 s after 1000 s, so it opens a group.
    EXPECT_EQ(firsts(kAlbumOrderSecondsPlayed), (std::vector<int> {0, 1, 4, 6}));
}

TEST_F(PreviewBands, AverageRatingClassesSplitEveryHundredAlbumsWithoutALabel)
{
    for (int i = 0; i < 250; ++i)
        add(QStringLiteral("A"), QString::number(i))->Rating = 1;
    for (int i = 0; i < 3; ++i)
        add(QStringLiteral("B"), QString::number(i))->Rating = 3;
    // The 250 albums split into 100, 100 and 50; the change of class ends the third run early.
    const std::vector<TBandGroup> groups = BuildBandGroups(albums, kAlbumOrderAverageSongRating, context);
    ASSERT_EQ(groups.size(), 4u);
    // Average 3 (class 1), then 5 (class 3): each class labelled once, the runs of 100 blank.
    EXPECT_EQ(groups[0], (TBandGroup {RatingText(1), 0, 100}));
    EXPECT_EQ(groups[1], (TBandGroup {QString(), 100, 100}));
    EXPECT_EQ(groups[2], (TBandGroup {QString(), 200, 50}));
    EXPECT_EQ(groups[3], (TBandGroup {RatingText(3), 250, 3}));
}

TEST_F(PreviewBands, LabelsOfTheOtherOrdersAndTheGroupOfAnAlbum)
{
    TAlbum* a = add(QStringLiteral("A"), QStringLiteral("Blue Train"));
    TAlbum* b = add(QStringLiteral("B"), QStringLiteral("Blue Train (Remaster)"));
    TAlbum* c = add(QStringLiteral("C"), QStringLiteral("Giant Steps"));
    a->Year = b->Year = 1957;
    c->Year = 1960;
    a->Genre = QStringLiteral("Jazz");
    b->Genre = c->Genre = QStringLiteral("Bop");
    context.StartFolders = {QStringLiteral("/m")};
    EXPECT_EQ(firsts(kAlbumOrderYear), (std::vector<int> {0, 2}));
    // Jazz precedes Bop here, so starts of 0 and 1 also show that the albums are not sorted first.
    EXPECT_EQ(firsts(kAlbumOrderGenre), (std::vector<int> {0, 1}));
    // Similar titles stay in one group.
    EXPECT_EQ(firsts(kAlbumOrderTitle), (std::vector<int> {0, 2}));
    const std::vector<TBandGroup> folders = BuildBandGroups(albums, kAlbumOrderParentFolder, context);
    ASSERT_EQ(folders.size(), 3u);
    // The label is the album's path /m/C/Giant Steps without the start folder.
    EXPECT_EQ(folders[2].Label, QStringLiteral("C/Giant Steps"));

    const std::vector<TBandGroup> years = BuildBandGroups(albums, kAlbumOrderYear, context);
    // The year groups cover positions 0 to 1 and 2; position 3 is past the last album and gives
    // -1, as does any lookup without groups.
    EXPECT_EQ(BandGroupOf(years, 1), 0);
    EXPECT_EQ(BandGroupOf(years, 2), 1);
    EXPECT_EQ(BandGroupOf(years, 3), -1);
    EXPECT_TRUE(BuildBandGroups({}, kAlbumOrderYear, context).empty());
    EXPECT_EQ(BandGroupOf({}, 0), -1);
}

}  // namespace
