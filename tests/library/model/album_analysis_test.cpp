/*
 * Checks what AnalyseAlbum derives for an album from the tags and file times of its songs. A table
 * lists groups of equally tagged songs with the artist, title, flags, song order and year
 * expected; one parameterised test turns each row into an album, analyses it and compares.
 * Separate tests cover an album without songs, the return value of a repeated analysis, the newest
 * file times and the sorting of a mixed album. Songs go into the list before AnalyseAlbum runs,
 * and the results are then read from the album's fields.
 */
#include "library/model/album.h"
#include "library/model/multi_album_settings.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <gtest/gtest.h>

using namespace zv::test;

namespace {

// A run of count songs with the same tags. The groups of a case are added in the order written, so
// groups of 8 and 4 become songs 1 to 8 and 9 to 12.
struct SongGroup {
    int count;
    const char* artist;
    const char* album;
    // Rows that leave the year out give their songs an empty year tag, and the album is then
    // expected to have year 0.
    const char* year = "";
};

// Rows fill these fields by position, so a new field belongs at the end with a default value, or
// the values of existing rows shift. A row that needs a late field must spell out those before it:
// MostFrequentYearWins writes -1 for songOrder to reach year.
struct AnalysisCase {
    const char* name;
    std::vector<SongGroup> groups;
    const char* artist;
    const char* title;
    bool various;
    bool multi;
    bool unknownArtist;
    int songOrder = -1;
    int year = 0;
};

// GoogleTest prints a parameter through this operator when a case fails; without it the message
// would show raw bytes. It has to stand in the namespace of AnalysisCase to be found.
std::ostream& operator<<(std::ostream& out, const AnalysisCase& c)
{
    return out << c.name;
}

// ModelTest is already a GoogleTest fixture, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AlbumAnalysis : public ModelTest, public ::testing::WithParamInterface<AnalysisCase> {};

TEST_P(AlbumAnalysis, DecidesArtistTitleAndFlags)
{
    const AnalysisCase& c = GetParam();
    // No song is tagged with the folder's name, so seeing it as the title proves that the folder
    // was used. The row with 8 songs of one title and 4 of another expects exactly that.
    TAlbum album(QStringLiteral("/music/Folder Name"));
    // Runs on across the groups, so that title, track and path stay distinct within the whole
    // album.
    int n = 0;
    for (const SongGroup& group : c.groups) {
        for (int i = 0; i < group.count; ++i) {
            TrackSpec spec;
            spec.artist = QString::fromUtf8(group.artist);
            spec.album = QString::fromUtf8(group.album);
            spec.year = QString::fromUtf8(group.year);
            // The increment has to come before track and path are set, as all three share the
            // number.
            spec.title = QStringLiteral("Song %1").arg(++n);
            spec.track = n;
            spec.path = QStringLiteral("/music/Folder Name/%1.mp3").arg(n);
            album.Songs->Add(MakeSong(&album, spec));
        }
    }
    AnalyseAlbum(album);
    EXPECT_EQ(album.Artist, QString::fromUtf8(c.artist));
    EXPECT_EQ(album.Title, QString::fromUtf8(c.title));
    EXPECT_EQ(album.VariousArtists, c.various);
    EXPECT_EQ(album.MultiAlbum, c.multi);
    EXPECT_EQ(album.UnknownArtist, c.unknownArtist);
    EXPECT_EQ(album.SongOrder, c.songOrder);
    EXPECT_EQ(album.Year, c.year);
}

// "A past the middle" markers: "(" at 15 of "greatest hits (disc 1)" (22 characters) cuts there.
// In the last case "(" at 10 of 19 cuts the title to "Abcdefgh"; " cd" at 16 then lies past the
// end of what is left, and no cut is made there.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlbumAnalysis,
    ::testing::Values(
        AnalysisCase {"SimilarArtistsShareOneTally",
                      {{6, "The Beatles", "Help"}, {4, "Beatles", "Help"}},
                      "The Beatles",
                      "Help",
                      false,
                      false,
                      false},
        AnalysisCase {"TenArtistsAreVariousArtists",
                      {{1, "Abba", "Hits"},
                       {1, "Blur", "Hits"},
                       {1, "Cher", "Hits"},
                       {1, "Doors", "Hits"},
                       {1, "Eagles", "Hits"},
                       {1, "Faust", "Hits"},
                       {1, "Genesis", "Hits"},
                       {1, "Heart", "Hits"},
                       {1, "Incubus", "Hits"},
                       {1, "Jamiroquai", "Hits"}},
                      "Various Artists",
                      "Hits",
                      true,
                      false,
                      false},
        AnalysisCase {"ArtistSayingVariousIsVariousArtists",
                      {{3, "Various Artists", "Bravo Hits"}},
                      "Various Artists",
                      "Bravo Hits",
                      true,
                      false,
                      false},
        AnalysisCase {"NoUsableArtistIsUnknown",
                      {{3, "", "Demo"}, {2, "unknown", "Demo"}},
                      "Unknown Artist",
                      "Demo",
                      false,
                      false,
                      true},
        AnalysisCase {"TwoTitlesInTwelveSongsAreSeveralAlbums",
                      {{8, "Abba", "Hits"}, {4, "Abba", "Other"}},
                      "Abba",
                      "Folder Name",
                      false,
                      true,
                      false},
        AnalysisCase {"FiveSongsAreTooFewForSeveralAlbums",
                      {{3, "Abba", "Hits"}, {2, "Abba", "Other"}},
                      "Abba",
                      "Hits",
                      false,
                      false,
                      false},
        AnalysisCase {"DiscTitlesLoseTheirMarker",
                      {{3, "Queen", "Greatest Hits (Disc 1)"}, {3, "Queen", "Greatest Hits (Disc 2)"}},
                      "Queen",
                      "Greatest Hits",
                      false,
                      false,
                      false,
                      6},
        AnalysisCase {
            "OneDiscTitleIsNotCut", {{4, "Queen", "Live CD2"}}, "Queen", "Live CD2", false, false, false, 6},
        AnalysisCase {"CutPastTheEndOfTheCutTitleIsNotMade",
                      {{2, "Queen", "Abcdefgh (Live) CD2"}, {2, "Queen", "Abcdefgh (Live) CD1"}},
                      "Queen",
                      "Abcdefgh",
                      false,
                      false,
                      false,
                      6},
        AnalysisCase {"MostFrequentYearWins",
                      {{3, "Queen", "Jazz", "1978"}, {1, "Queen", "Jazz", "1979"}},
                      "Queen",
                      "Jazz",
                      false,
                      false,
                      false,
                      -1,
                      1978}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ModelTest, AlbumWithoutSongsIsNamedAfterItsFolder)
{
    // The folder name is taken whole as the title. It is not split at the dash, so the artist
    // stays unknown although the name seems to hold one.
    TAlbum album(QStringLiteral("/music/Queen - Jazz"));
    AnalyseAlbum(album);
    EXPECT_EQ(album.Title, QStringLiteral("Queen - Jazz"));
    EXPECT_EQ(album.Artist, QStringLiteral("Unknown Artist"));
    EXPECT_EQ(album.Year, 0);
    EXPECT_TRUE(album.UnknownTitle);
}

TEST_F(ModelTest, AnalysisReportsChangeOnlyOnce)
{
    TAlbum album(QStringLiteral("/music/x"));
    TrackSpec spec;
    spec.artist = QStringLiteral("Queen");
    spec.album = QStringLiteral("Jazz");
    album.Songs->Add(MakeSong(&album, spec));
    EXPECT_TRUE(AnalyseAlbum(album));
    EXPECT_FALSE(AnalyseAlbum(album));
}

TEST_F(ModelTest, AnalysisTakesTheNewestFileTimes)
{
    TAlbum album(QStringLiteral("/music/x"));
    TrackSpec spec;
    spec.created = 100;
    spec.written = 300;
    album.Songs->Add(MakeSong(&album, spec));
    // The spec is reused, so the second song differs from the first just in its times and path.
    spec.created = 200;
    spec.written = 250;
    spec.path = QStringLiteral("/music/x/2.mp3");
    album.Songs->Add(MakeSong(&album, spec));
    AnalyseAlbum(album);
    // Each time is a maximum of its own: 200 comes from the second song and 300 from the first, so
    // neither song holds both.
    EXPECT_EQ(album.NewestCreationTime, 200u);
    EXPECT_EQ(album.NewestWriteTime, 300u);
    EXPECT_EQ(album.GetDateAdded(), 200u);
}

TEST_F(ModelTest, SeveralAlbumsOfVariousArtistsSortByArtist)
{
    TAlbum album(QStringLiteral("/music/Mixed"));
    const char* artists[] = {"Abba", "Blur", "Cher", "Doors", "Eagles", "Faust"};
    const char* titles[] = {"One", "Two", "Three", "Four", "Five", "Six"};
    for (int i = 0; i < 6; ++i) {
        TrackSpec spec;
        // Artists go in backwards: i = 0 adds Faust and i = 5 adds Abba, so Abba can be first only
        // after sorting.
        spec.artist = QString::fromUtf8(artists[5 - i]);
        spec.album = QString::fromUtf8(titles[i]);
        spec.path = QStringLiteral("/music/Mixed/%1.mp3").arg(i);
        album.Songs->Add(MakeSong(&album, spec));
    }
    AnalyseAlbum(album);
    // The first song tells the orders apart: by path it would be Faust, by album title Blur
    // (tagged "Five"), by artist it is Abba.
    EXPECT_EQ(album.Songs->Compare, 0);
    EXPECT_EQ(album.Songs->GetSong(0)->Artist(), QStringLiteral("Abba"));
}

}  // namespace
