/*
 * Checks which track of a PUID lookup PickBestTrack chooses for a file of known length. Without an
 * album hint the nearest duration wins, and the scan ends at the first track less than 2 seconds
 * away. With a hint, tracks inside those 2 seconds compete by the likeness of their release title,
 * and the nearest duration is the fallback when no title is close enough. The chosen track is
 * written into the query and the release id, and pick() reads its id back from FileName.
 */
#include "foundation/text/similarity.h"
#include "online/identify/musicbrainz.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Durations are in milliseconds here, while the query counts in seconds. A duration of 0 stands
// for an unknown one.
struct Candidate {
    QByteArray id;
    int durationMs;
    QByteArray releaseTitle;
};

// A PUID lookup reply: each candidate on one release ("rel-" + its id), the third track of it.
class Tracks : public TMusicBrainzXML {
public:
    // The id is repeated in title, artist and release id, so a filled query shows which track each
    // field came from. The texts are put into the XML unescaped, so a candidate must not contain
    // "&" or "<".
    explicit Tracks(const std::vector<Candidate>& candidates)
    {
        QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?><metadata><track-list>)";
        for (const Candidate& c : candidates) {
            text += R"(<track id=")" + c.id + R"("><title>Title )" + c.id + "</title><duration>"
                + QByteArray::number(c.durationMs) + R"(</duration><artist id="a"><name>Artist )" + c.id
                + R"(</name><sort-name>x</sort-name></artist><release-list><release id="rel-)" + c.id
                + R"("><title>)" + c.releaseTitle
                + R"(</title><track-list offset="2"/></release></release-list></track>)";
        }
        Parse(text + "</track-list></metadata>");
    }
};

TTrackFileInfoQuery queryOfLength(uint32_t seconds)
{
    TTrackFileInfoQuery query;
    query.Duration = seconds;
    return query;
}

// The id of the track PickBestTrack chose, empty when it chose none.
QString pick(uint32_t seconds, const std::vector<Candidate>& candidates, const QString& albumHint = {})
{
    TTrackFileInfoQuery query = queryOfLength(seconds);
    QString releaseId;
    if (!TMetaBrainz::PickBestTrack(Tracks(candidates), query, releaseId, albumHint))
        return {};
    return query.FileName();
}

TEST(PickBestTrack, ByDurationWithoutAnAlbumHint)
{
    struct Case {
        const char* what;
        uint32_t seconds;
        std::vector<Candidate> candidates;
        QString chosen;
    };
    // Distances are measured from 215000 ms. In the second case they are 15000, 4000 and 35000, so
    // "b" wins. At equal distances of 2500 the first stays. A distance of exactly 2000 does not
    // end the scan, so "b" at 500 is still found. For the 10 second file a track 890000 ms away is
    // accepted, but in the last case 1085000 ms is beyond the distance the search starts with, and
    // nothing is chosen.
    const Case cases[] = {
        // The scan stops at the first candidate within 2 s: the nearer third is never looked at.
        {"stops at the first close one", 215, {{"a", 230000, ""}, {"b", 216500, ""}, {"c", 214900, ""}}, "b"},
        {"nearest when none is close", 215, {{"a", 230000, ""}, {"b", 211000, ""}, {"c", 250000, ""}}, "b"},
        {"first of equal distances", 215, {{"a", 217500, ""}, {"b", 212500, ""}}, "a"},
        {"exactly 2 s is not close", 215, {{"a", 217000, ""}, {"b", 215500, ""}}, "b"},
        {"no duration is no candidate", 215, {{"a", 0, ""}, {"b", 400000, ""}}, "b"},
        {"a far one is still a pick", 10, {{"a", 900000, ""}}, "a"},
        {"only unknown durations", 215, {{"a", 0, ""}, {"b", 0, ""}}, ""},
        {"no candidates", 215, {}, ""},
        {"farther than the start distance", 215, {{"a", 1300000, ""}}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick(c.seconds, c.candidates), c.chosen) << c.what;
}

// Release titles whose similarity to the hint lies just below and at the album threshold.
const QString kHint = QStringLiteral("Harbour Songs");
const QByteArray kBelow = "Harp Bongs";
const QByteArray kAtLeast = "Harbor Sons Two";

// Guards the two titles above: the first two hint cases below mean something only while the titles
// lie on either side of 0.6. A change to AlbumSimilarity shows up here first.
TEST(PickBestTrack, FixtureTitlesScoreAroundTheAlbumThreshold)
{
    EXPECT_LT(AlbumSimilarity(kBelow, kHint, true, false, false, 30, false), 0.6);
    EXPECT_GE(AlbumSimilarity(kAtLeast, kHint, true, false, false, 30, false), 0.6);
}

TEST(PickBestTrack, WithAnAlbumHint)
{
    struct Case {
        const char* what;
        std::vector<Candidate> candidates;
        QString chosen;
    };
    // The file has 215 seconds. In the first two cases "a" is 100 ms off and "b" 1000 ms; only the
    // title of "b" changes, and with it the winner. In the third, "a" fits exactly, yet the scan
    // goes on to "c" at 1500 ms, which has the wanted album. In the fourth, "b" stays although "c"
    // is nearer. In the last two the right album is 4000 and 25000 ms away, so the duration
    // decides.
    const Case cases[] = {
        {"a weak album match loses to the duration pick",
         {{"a", 215100, "Greatest Hits"}, {"b", 216000, kBelow}},
         "a"},
        {"a good album match wins over the nearer duration",
         {{"a", 215100, "Greatest Hits"}, {"b", 216000, kAtLeast}},
         "b"},
        {"the scan goes on past the first close one",
         {{"a", 215000, "Greatest Hits"}, {"b", 215900, "Greatest Hits"}, {"c", 213500, "Harbour Songs"}},
         "c"},
        {"first of equal album scores",
         {{"a", 216900, "Greatest Hits"}, {"b", 215500, "Harbour Songs"}, {"c", 215000, "Harbour Songs"}},
         "b"},
        {"album matches outside 2 s do not count",
         {{"a", 213500, "Greatest Hits"}, {"b", 219000, "Harbour Songs"}},
         "a"},
        {"nearest duration when no title is close",
         {{"a", 240000, "Harbour Songs"}, {"b", 214000, "Night Drive"}},
         "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick(215, c.candidates, kHint), c.chosen) << c.what;
}

TEST(PickBestTrack, ChosenTrackFillsTheQuery)
{
    TTrackFileInfoQuery query = queryOfLength(215);
    QString releaseId;
    // 216400 ms become 216 seconds and replace the 215 of the query. The offset 2 counts the
    // tracks before this one, so the number is 3, shown with two digits as "03".
    ASSERT_TRUE(TMetaBrainz::PickBestTrack(Tracks({{"x1", 216400, "Harbour Songs"}}), query, releaseId, {}));
    EXPECT_EQ(query.FileName(), "x1");
    EXPECT_EQ(query.Duration, 216u);
    EXPECT_EQ(query.Title(), "Title x1");
    EXPECT_EQ(query.Artist(), "Artist x1");
    EXPECT_EQ(query.Album(), "Harbour Songs");
    EXPECT_EQ(releaseId, "rel-x1");
    EXPECT_EQ(query.TrackNumber, 3);
    EXPECT_EQ(query.TrackText(), "03");
}

TEST(PickBestTrack, NoPickLeavesTheQueryAlone)
{
    TTrackFileInfoQuery query = queryOfLength(215);
    query.SetTitle(QStringLiteral("Paper Moon"));
    // Filled beforehand to show that the output is not cleared when there is no pick.
    QString releaseId = QStringLiteral("kept");
    EXPECT_FALSE(TMetaBrainz::PickBestTrack(Tracks({{"a", 0, "Harbour Songs"}}), query, releaseId, kHint));
    EXPECT_EQ(query.Title(), "Paper Moon");
    EXPECT_EQ(releaseId, "kept");
}

TEST(PickBestTrack, ArtistAndTrackNumberVariants)
{
    struct Case {
        const char* what;
        QByteArray artist;  // the track's artist element's content
        QByteArray trackList;  // the release's track-list element
        QString expectedArtist;
        int expectedNumber;
    };
    const Case cases[] = {
        {"plain name", "<name>Nova Lanterns</name><sort-name>Lanterns, Nova</sort-name>",
         R"(<track-list offset="0"/>)", "Nova Lanterns", 1},
        {"unspellable name takes the sort name turned round",
         "<name>\?\?\? \?\?\?\?</name><sort-name>Lanterns, The</sort-name>", R"(<track-list offset="11"/>)",
         "The Lanterns", 12},
        {"sort name without a comma", "<name>\?\?</name><sort-name>Lanterns</sort-name>", "", "Lanterns", 7},
        {"no offset keeps the number", "<name>Nova Lanterns</name>", "<track-list/>", "Nova Lanterns", 7},
    };
    for (const Case& c : cases) {
        TMusicBrainzXML xml;
        xml.Parse(
            R"(<metadata><track-list><track id="t"><title>Paper Moon</title><duration>215000</duration><artist>)"
            + c.artist + R"(</artist><release-list><release id="r"><title>Harbour Songs</title>)"
            + c.trackList + "</release></release-list></track></track-list></metadata>");
        TTrackFileInfoQuery query = queryOfLength(215);
        // A number no offset in the table leads to, so 7 in the result means that the query's own
        // number was kept.
        query.SetTrackNumber(7);
        QString releaseId;
        ASSERT_TRUE(TMetaBrainz::PickBestTrack(xml, query, releaseId, {})) << c.what;
        EXPECT_EQ(query.Artist(), c.expectedArtist) << c.what;
        EXPECT_EQ(query.TrackNumber, c.expectedNumber) << c.what;
    }
}

}  // namespace
