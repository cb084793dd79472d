/*
 * Checks how a release's tracks are paired with file rows, first through the score functions and
 * then through the whole assignment. The score tests switch parts off with a zero length or an
 * empty text, so an expected number can be added up by hand. The assignment tests pass a release
 * and a list of rows to MatchLookupTracks and read back a map from a row's full path to a
 * zero-based track index. Each test builds its own rows, so the paths start at /music/1.mp3 again.
 */
#include "studio/identification/lookup_matching.h"
#include "tests/studio/identification/lookup_rows.h"

#include <gtest/gtest.h>

// Assigning a release's tracks to file rows: the score's parts, the tolerances, the filters and
// the passes.

namespace {

// Tests that leave artist and title empty here leave them empty in their rows too, so the filters
// have no texts to compare.
TLookupRelease MakeRelease(const QString& artist, const QString& title,
                           const std::vector<TLookupTrack>& tracks)
{
    TLookupRelease release;
    release.Artist = artist;
    release.Title = title;
    release.Tracks = tracks;
    release.Loaded = true;
    return release;
}

TEST(LookupMatching, DurationPartOfTheScore)
{
    // The ratio is the shorter length over the longer one, whichever side it is on: 195 / 200 =
    // 0.975 and 100 / 106 = 0.943. A length of 0 on either side scores nothing instead of counting
    // against the pair.
    struct TCase {
        int File;
        int Track;
        double Expected;
    };
    for (const TCase& c : {
             TCase {200, 195, 1.5},  // ratio 0.975
             TCase {14, 15, 1.5},  // ratio 0.93, but only 1 s apart
             TCase {15, 10, -1.0},  // ratio 0.67, although only 5 s apart
             TCase {16, 12, 1.0},  // ratio 0.75: 4 s apart counts
             TCase {100, 106, 1.0},  // ratio 0.943
             TCase {100, 110, 0.0},  // ratio 0.909: neither close nor far
             TCase {10, 20, 0.0},  // a file of 10 s is too short to count against
             TCase {0, 200, 0.0},
             TCase {200, 0, 0.0},
         }) {
        SCOPED_TRACE(testing::Message() << c.File << " against " << c.Track);
        EXPECT_DOUBLE_EQ(LookupDurationScore(c.File, c.Track), c.Expected);
    }
}

TEST(LookupMatching, DurationToleranceDecidesWhichFilesMayMatch)
{
    // The difference is taken relative to the track, not the file: 5 / 15 = 0.33 is beyond 0.3,
    // though 5 / 20 would not be. Longer tracks and larger folders get a tighter limit, so 35 /
    // 300 = 0.117 passes with 20 rows and fails with 25.
    struct TCase {
        int Track;
        int File;
        int Rows;
        bool Matched;
    };
    for (const TCase& c : {
             TCase {4, 6, 1, true},  // 50 % longer
             TCase {4, 7, 1, false},  // 75 % longer
             TCase {4, 2, 1, true},  // 50 % shorter
             TCase {8, 11, 1, true},  // 37 %, within 0.5
             TCase {15, 20, 1, false},  // 33 %, beyond 0.3
             TCase {300, 325, 25, true},  // 8 %, within 10 % in a folder of 25
             TCase {300, 335, 25, false},  // 12 %
             TCase {300, 335, 20, true},  // within 20 % in a folder of 20
         }) {
        SCOPED_TRACE(testing::Message() << c.Track << " s against " << c.File << " s in " << c.Rows);
        TLookupRows rows;
        // Added first, which fixes its path as /music/1.mp3 for the check below.
        rows.Add({QStringLiteral("Paper Moon"), c.File});
        // Counting from 1 makes the total c.Rows with the row above. The fillers are far off in
        // title and length, so they only change the folder's size.
        for (int i = 1; i < c.Rows; ++i)
            rows.Add({QStringLiteral("Other %1").arg(i), 1000});
        const TLookupRelease release = MakeRelease({}, {}, {{QStringLiteral("Paper Moon"), {}, c.Track}});
        const TLookupAssignment a = MatchLookupTracks(release, rows, {});
        EXPECT_EQ(a.TrackOfRow.contains(QStringLiteral("/music/1.mp3")), c.Matched);
    }
    // The arguments are the track's seconds and the number of rows.
    EXPECT_DOUBLE_EQ(LookupDurationTolerance(4, 1), 0.66);
    EXPECT_DOUBLE_EQ(LookupDurationTolerance(300, 25), 0.1);
}

TEST(LookupMatching, TrackNumberCountsOnlyWithAnAlbum)
{
    // The rows differ only in the album, and lengths of 0 keep the duration out of the sum. The
    // index counts from zero and the row's text from one, so index 2 is number 3: -1 + 1.0 + 0.5 =
    // 0.5. Index 3 is a neighbour: -1 + 0.5 = -0.5.
    TLookupRows rows;
    const TFileRow& withAlbum
        = rows.Add({QStringLiteral("x"), 0, {}, QStringLiteral("Harbour Songs"), QStringLiteral("3")});
    const TFileRow& without = rows.Add({QStringLiteral("x"), 0, {}, {}, QStringLiteral("3")});
    const TLookupTrack track {QStringLiteral("Completely Different Words"), {}, 0};
    // Title far off: -1; same number: +1.0 and +0.5; a neighbour: +0.5.
    EXPECT_DOUBLE_EQ(LookupTrackScore(2, track, withAlbum), 0.5);
    EXPECT_DOUBLE_EQ(LookupTrackScore(3, track, withAlbum), -0.5);
    EXPECT_DOUBLE_EQ(LookupTrackScore(5, track, withAlbum), -1.0);
    // The number agrees here too, but without an album only the title's -1 is left.
    EXPECT_DOUBLE_EQ(LookupTrackScore(2, track, without), -1.0);
}

TEST(LookupMatching, TitleIsComparedWithBothSidesOfADash)
{
    TLookupRows rows;
    // A title that fits after the dash reaches the full 3.0, whether an artist or a track label
    // stands before it.
    const TFileRow& dashed = rows.Add({QStringLiteral("Nova Lanterns - Paper Moon"), 0});
    const TFileRow& track = rows.Add({QStringLiteral("Track 05 - Paper Moon"), 0});
    // An empty title counts as unknown and scores 0.0, where unlike words would cost a point.
    const TFileRow& empty = rows.Add({{}, 0});
    const TLookupTrack paperMoon {QStringLiteral("Paper Moon"), {}, 0};
    EXPECT_DOUBLE_EQ(LookupTrackScore(0, paperMoon, dashed), 3.0);
    EXPECT_DOUBLE_EQ(LookupTrackScore(0, paperMoon, track), 3.0);
    EXPECT_DOUBLE_EQ(LookupTrackScore(0, paperMoon, empty), 0.0);
}

TEST(LookupMatching, ArtistAndAlbumFilters)
{
    // Title, length and track number agree in every case, so a count of 0 comes from the artist or
    // the album filter.
    struct TCase {
        const char* Name;
        QString RowArtist;
        QString RowAlbum;
        // The flags are positional. As the cases here and in the minimum score test use them, they
        // are close, loose, ignore artist, ignore album and various artists.
        TLookupMatchOptions Options;
        QString ReleaseArtist;
        bool Matched;
    };
    const QString album = QStringLiteral("Harbour Songs");
    for (const TCase& c : {
             TCase {"same artist",
                    QStringLiteral("Nova Lanterns"),
                    album,
                    {},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"other artist",
                    QStringLiteral("Grey Orchard"),
                    album,
                    {},
                    QStringLiteral("Nova Lanterns"),
                    false},
             TCase {"other artist ignored",
                    QStringLiteral("Grey Orchard"),
                    album,
                    {false, false, true, false, false},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"other artist, VA down",
                    QStringLiteral("Grey Orchard"),
                    album,
                    {false, false, false, false, true},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"various artists release",
                    QStringLiteral("Grey Orchard"),
                    album,
                    {},
                    QStringLiteral("Various Artists"),
                    true},
             TCase {"3-character key, equal", QStringLiteral("ABC"), album, {}, QStringLiteral("abc"), true},
             TCase {"3-character key, one letter off",
                    QStringLiteral("ABD"),
                    album,
                    {},
                    QStringLiteral("ABC"),
                    false},
             TCase {"artist key ends the other",
                    QStringLiteral("Lanterns"),
                    album,
                    {},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"other album",
                    QStringLiteral("Nova Lanterns"),
                    QStringLiteral("Winter Field Recordings"),
                    {},
                    QStringLiteral("Nova Lanterns"),
                    false},
             TCase {"other album ignored",
                    QStringLiteral("Nova Lanterns"),
                    QStringLiteral("Winter Field Recordings"),
                    {false, false, false, true, false},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"album key begins the other, loose only",
                    QStringLiteral("Nova Lanterns"),
                    QStringLiteral("Harbour Songs and Other Pieces of Evening"),
                    {false, true, false, false, false},
                    QStringLiteral("Nova Lanterns"),
                    true},
             TCase {"album key begins the other, normal",
                    QStringLiteral("Nova Lanterns"),
                    QStringLiteral("Harbour Songs and Other Pieces of Evening"),
                    {},
                    QStringLiteral("Nova Lanterns"),
                    false},
         }) {
        SCOPED_TRACE(c.Name);
        TLookupRows rows;
        rows.Add({QStringLiteral("Paper Moon"), 200, c.RowArtist, c.RowAlbum, QStringLiteral("1")});
        const TLookupRelease release
            = MakeRelease(c.ReleaseArtist, album, {{QStringLiteral("Paper Moon"), {}, 200}});
        EXPECT_EQ(MatchLookupTracks(release, rows, c.Options).MatchedCount, c.Matched ? 1 : 0);
    }
}

TEST(LookupMatching, MinimumScoreFollowsTheMatchOption)
{
    // A title of middling likeness, a track without duration, no album: below close's 3.0, above
    // normal's 1.5.
    TLookupRows rows;
    // The track has no length, so these 200 s add nothing to the score.
    rows.Add({QStringLiteral("Paper Moon Dance"), 200});
    const TLookupRelease release = MakeRelease({}, {}, {{QStringLiteral("Paper Moon"), {}, 0}});
    const double score = LookupTrackScore(0, release.Tracks[0], rows.Row(0));
    // Outside the range from 1.5 to 3.0 close and normal would give the same result, so the test
    // stops here if the title comparison moves the score out of it.
    ASSERT_GT(score, 1.5);
    ASSERT_LT(score, 3.0);
    EXPECT_EQ(MatchLookupTracks(release, rows, {true, false, false, false, false}).MatchedCount, 0);
    EXPECT_EQ(MatchLookupTracks(release, rows, {}).MatchedCount, 1);
    EXPECT_EQ(MatchLookupTracks(release, rows, {false, true, false, false, false}).MatchedCount, 1);
}

TEST(LookupMatching, TwoRowsCompetingForOneTrack)
{
    // All lengths are equal and no row has a number or an album, so only the titles tell the pairs
    // apart.
    TLookupRows rows;
    rows.Add({QStringLiteral("Harbr Lite"), 200});
    rows.Add({QStringLiteral("Harbour Lights Reprise"), 200});
    const TLookupRelease release = MakeRelease(
        {}, {},
        {{QStringLiteral("Harbour Lights"), {}, 200}, {QStringLiteral("Harbour Lights Reprise"), {}, 200}});
    // The reprise wins the first track in the first pass, then the second track, which it fits
    // better; the first track goes back and the other row gets it in the next pass.
    ASSERT_GT(LookupTrackScore(0, release.Tracks[0], rows.Row(1)),
              LookupTrackScore(0, release.Tracks[0], rows.Row(0)));
    const TLookupAssignment a = MatchLookupTracks(release, rows, {});
    EXPECT_EQ(a.MatchedCount, 2);
    // The default of -1 keeps a row missing from the map distinct from one that got track 0.
    EXPECT_EQ(a.TrackOfRow.value(QStringLiteral("/music/1.mp3"), -1), 0);
    EXPECT_EQ(a.TrackOfRow.value(QStringLiteral("/music/2.mp3"), -1), 1);
}

TEST(LookupMatching, AlbumOfThirtyTracks)
{
    TLookupRows rows;
    rows.AddNumbered(30, QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    std::vector<TLookupTrack> tracks;
    // Filled backwards, so index i holds Song 30 - i, and Song 7 is at index 23. The row's number
    // 7 points at index 6 instead, which is Song 24, so the number must not outweigh an exact
    // title.
    for (int i = 30; i >= 1; --i)
        tracks.push_back({QStringLiteral("Song %1").arg(i), {}, 200});
    const TLookupAssignment a = MatchLookupTracks(
        MakeRelease(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), tracks), rows, {});
    EXPECT_EQ(a.MatchedCount, 30);
    // Row "Song 7" carries track number 7 but its title is track 24 of the reversed release.
    EXPECT_EQ(a.TrackOfRow.value(QStringLiteral("/music/7.mp3"), -1), 23);
}

TEST(LookupMatching, RowsWithoutTagAreNotMatched)
{
    TLookupRows rows;
    // Add returns the stored row, so the reset reaches the list. The column texts still hold the
    // matching title, which is not enough without a tag.
    rows.Add({QStringLiteral("Paper Moon"), 200}).Tag.reset();
    EXPECT_EQ(MatchLookupTracks(MakeRelease({}, {}, {{QStringLiteral("Paper Moon"), {}, 200}}), rows, {})
                  .MatchedCount,
              0);
}

}  // namespace
