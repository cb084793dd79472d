/*
 * Feeds hand-built XML replies to the MusicBrainz parsers, with no network involved. Small
 * builders make one artist, release or track each, metadata() wraps them, and Reply parses the
 * text. The parsers walk the entries in order and append to parallel string lists, where an item's
 * object slot carries a number that numberAt reads back: the score, or for tracks the duration. An
 * entry that lacks a needed part is skipped, but a score below the minimum ends the walk.
 */
#include "foundation/text/string_list.h"
#include "online/identify/musicbrainz.h"
#include "tests/online/identify/list_numbers.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using identify_test::numberAt;

// A reply parsed as the client parses it.
class Reply : public TMusicBrainzXML {
public:
    // Parsing in the constructor lets a test pass a temporary Reply straight to a parser. A text
    // that is not XML raises nothing here; the parser under test has to cope with the result.
    explicit Reply(const QByteArray& text) { Parse(text); }
};

const QByteArray kHeader = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// Wraps the content in the root element the parsers look for and declares the ext prefix that the
// score attributes use. The content goes in as it is, so it must already be escaped, as in "Nova
// &amp; The Lanterns".
QByteArray metadata(const QByteArray& content)
{
    return kHeader
        + R"(<metadata xmlns="http://musicbrainz.org/ns/mmd-1.0#" xmlns:ext="http://musicbrainz.org/ns/ext-1.0#">)"
        + content + "</metadata>";
}

// Null and empty differ here: QByteArray() leaves the id or the name out altogether, while ""
// writes an empty name element. The tests need both forms.
QByteArray artist(const QByteArray& id, int score, const QByteArray& name)
{
    QByteArray node = "<artist";
    if (!id.isNull())
        node += R"( id=")" + id + '"';
    node += R"( type="Group" ext:score=")" + QByteArray::number(score) + R"(">)";
    if (!name.isNull())
        node += "<name>" + name + "</name>";
    return node + "<sort-name>x</sort-name></artist>";
}

// Without the artist element a release is not usable for ParseReleaseList; withArtist = false
// builds such an entry.
QByteArray release(const QByteArray& id, int score, const QByteArray& title, bool withArtist = true)
{
    QByteArray node = R"(<release type="Album Official" id=")" + id + R"(" ext:score=")"
        + QByteArray::number(score) + R"("><title>)" + title + "</title>";
    if (withArtist)
        node += R"(<artist id="a1"><name>Nova Lanterns</name></artist>)";
    return node + "</release>";
}

// A null releaseId leaves the whole release list out. The duration is written even when it is 0,
// and the release title matters only together with a release id.
QByteArray trackXml(const QByteArray& id, int score, const QByteArray& title, int duration,
                    const QByteArray& releaseId, const QByteArray& releaseTitle)
{
    QByteArray node = R"(<track id=")" + id + R"(" ext:score=")" + QByteArray::number(score) + R"("><title>)"
        + title + "</title><duration>" + QByteArray::number(duration)
        + R"(</duration><artist id="a1"><name>Nova Lanterns</name></artist>)";
    if (!releaseId.isNull())
        node += R"(<release-list><release id=")" + releaseId + R"("><title>)" + releaseTitle
            + R"(</title><track-list offset="2"/></release></release-list>)";
    return node + "</track>";
}

// --- artist search ---

TEST(MusicBrainzArtistList, TakesEntriesInOrderWithTheirScores)
{
    // The minimum is 30, so the scores 100, 64 and 40 all pass. The escaped ampersand of the
    // second name must come back as a plain one.
    const Reply xml(metadata(R"(<artist-list count="3" offset="0">)" + artist("id-1", 100, "Nova Lanterns")
                             + artist("id-2", 64, "Nova &amp; The Lanterns") + artist("id-3", 40, "Lanterns")
                             + "</artist-list>"));
    TXStringList ids;
    TXStringList names;
    ASSERT_TRUE(TMetaBrainz::ParseArtistList(xml, ids, 30, names));
    EXPECT_EQ(ids.ToStringList(), (QStringList {"id-1", "id-2", "id-3"}));
    EXPECT_EQ(names.ToStringList(), (QStringList {"Nova Lanterns", "Nova & The Lanterns", "Lanterns"}));
    // Both lists carry the score: the second id has 64 and the third name has 40.
    EXPECT_EQ(numberAt(ids, 1), 64);
    EXPECT_EQ(numberAt(names, 2), 40);
}

TEST(MusicBrainzArtistList, StopsAtTheFirstScoreBelowTheMinimum)
{
    // The second entry has 29, one below the minimum of 30. The third has 80 but stands behind it
    // and is not reached, since the walk ends at the first low score.
    const Reply xml(metadata("<artist-list>" + artist("id-1", 90, "Nova Lanterns")
                             + artist("id-2", 29, "Novalanterns") + artist("id-3", 80, "Nova Lantern")
                             + "</artist-list>"));
    TXStringList ids;
    TXStringList names;
    ASSERT_TRUE(TMetaBrainz::ParseArtistList(xml, ids, 30, names));
    EXPECT_EQ(names.ToStringList(), QStringList {"Nova Lanterns"});
}

TEST(MusicBrainzArtistList, SkipsEntriesWithoutIdOrName)
{
    // Three kinds of unusable entry: no id, no name element, and an empty name. Their scores are
    // high, so they are skipped without ending the walk, and the fourth entry is still taken.
    const Reply xml(metadata("<artist-list>" + artist(QByteArray(), 100, "No Id")
                             + artist("id-2", 100, QByteArray()) + artist("id-3", 100, "")
                             + artist("id-4", 95, "Kept") + "</artist-list>"));
    TXStringList ids;
    TXStringList names;
    ASSERT_TRUE(TMetaBrainz::ParseArtistList(xml, ids, 30, names));
    EXPECT_EQ(ids.ToStringList(), QStringList {"id-4"});
    EXPECT_EQ(names.ToStringList(), QStringList {"Kept"});
}

TEST(MusicBrainzArtistList, NothingUsableAnswersFalse)
{
    // These fail at different depths: no document, no XML, an empty list, a score of 25 under the
    // minimum of 30, a list of another kind, and a good entry in a list that is not closed, which
    // makes the whole reply malformed.
    const QByteArray replies[] = {
        QByteArray(),
        "not xml at all",
        metadata("<artist-list></artist-list>"),
        metadata("<artist-list>" + artist("id-1", 25, "Nova Lanterns") + "</artist-list>"),
        metadata(R"(<release-list>)" + release("r1", 100, "Harbour Songs") + "</release-list>"),
        metadata("<artist-list>" + artist("id-1", 100, "Cut off")),
    };
    for (const QByteArray& reply : replies) {
        // New lists in each round, so that the count shows what this reply alone has added.
        TXStringList ids;
        TXStringList names;
        EXPECT_FALSE(TMetaBrainz::ParseArtistList(Reply(reply), ids, 30, names)) << reply.constData();
        EXPECT_EQ(ids.Count(), 0) << reply.constData();
    }
}

// --- release search ---

TEST(MusicBrainzReleaseList, TakesReleasesUpToTheFirstLowScore)
{
    // With a minimum of 50 the scores 100 and 70 are taken and 20 ends the walk. The fourth
    // release has 90 and the title of the first, but comes too late.
    const Reply xml(metadata("<release-list>" + release("r1", 100, "Harbour Songs")
                             + release("r2", 70, "Harbour Songs Live") + release("r3", 20, "Other Record")
                             + release("r4", 90, "Harbour Songs") + "</release-list>"));
    // ParseReleaseList works on the entries of the list, not on the document, so the test goes
    // down to them itself.
    const TXMLNodes& nodes = xml.GetByName("metadata").FindChild("release-list").Children;
    TXStringList ids;
    TXStringList titles;
    // An empty album hint switches the title comparison off; only the score decides. The result is
    // the number of releases added.
    EXPECT_EQ(TMetaBrainz::ParseReleaseList(nodes, QString(), 50, ids, titles), 2);
    EXPECT_EQ(ids.ToStringList(), (QStringList {"r1", "r2"}));
    EXPECT_EQ(titles.ToStringList(), (QStringList {"Harbour Songs", "Harbour Songs Live"}));
    EXPECT_EQ(numberAt(titles, 1), 70);
}

TEST(MusicBrainzReleaseList, AlbumHintFiltersReleasesBelowAFullScore)
{
    struct Case {
        const char* what;
        int score;
        QByteArray title;
        bool kept;
    };
    // The minimum is 60, so the score lets each of the three through and the hint "Harbour Songs"
    // decides. At 80 a different title is dropped; at 100 it is kept.
    const Case cases[] = {
        {"same album", 80, "Harbour Songs", true},
        {"other album", 80, "Midnight Engines", false},
        {"full score is trusted", 100, "Midnight Engines", true},
    };
    for (const Case& c : cases) {
        const Reply xml(metadata("<release-list>" + release("r1", c.score, c.title) + "</release-list>"));
        TXStringList ids;
        TXStringList titles;
        const int added
            = TMetaBrainz::ParseReleaseList(xml.GetByName("metadata").FindChild("release-list").Children,
                                            QStringLiteral("Harbour Songs"), 60, ids, titles);
        EXPECT_EQ(added, c.kept ? 1 : 0) << c.what;
    }
}

TEST(MusicBrainzReleaseList, ReleaseWithoutArtistIsSkipped)
{
    // The first release has a full score and a title, but no artist. It is neither stored nor
    // counted, and the walk goes on to the second.
    const Reply xml(metadata("<release-list>" + release("r1", 100, "Harbour Songs", false)
                             + release("r2", 100, "Harbour Songs") + "</release-list>"));
    TXStringList ids;
    TXStringList titles;
    EXPECT_EQ(TMetaBrainz::ParseReleaseList(xml.GetByName("metadata").FindChild("release-list").Children,
                                            QString(), 50, ids, titles),
              1);
    EXPECT_EQ(ids.ToStringList(), QStringList {"r2"});
}

// --- track search ---

TEST(MusicBrainzTrackList, TracksWithAReleaseFillTheGivenLists)
{
    // The middle track has no release, so it adds nothing to any list in spite of its 90 points.
    // This keeps the lists parallel: index 1 is the third track in each of them.
    const Reply xml(metadata("<track-list>" + trackXml("t1", 100, "Paper Moon", 215000, "r1", "Harbour Songs")
                             + trackXml("t2", 90, "Paper Moon (demo)", 0, QByteArray(), QByteArray())
                             + trackXml("t3", 80, "Paper Moon", 221000, "r2", "Live at the Pier")
                             + "</track-list>"));
    const TXMLNodes& nodes = xml.GetByName("metadata").FindChild("track-list").Children;
    TXStringList releaseTitles;
    TXStringList trackTitles;
    TXStringList releaseIds;
    EXPECT_EQ(TMetaBrainz::ParseTrackList(nodes, &releaseTitles, 50, &trackTitles, &releaseIds), 2);
    EXPECT_EQ(trackTitles.ToStringList(), (QStringList {"Paper Moon", "Paper Moon"}));
    EXPECT_EQ(releaseIds.ToStringList(), (QStringList {"r1", "r2"}));
    EXPECT_EQ(releaseTitles.ToStringList(), (QStringList {"Harbour Songs", "Live at the Pier"}));
    // For tracks the object slot holds the duration in milliseconds, not the score, which was 80
    // for this entry.
    EXPECT_EQ(numberAt(releaseIds, 1), 221000);
}

TEST(MusicBrainzTrackList, ListsNotGivenAreLeftOutAndLowScoresEndTheList)
{
    const Reply xml(metadata("<track-list>" + trackXml("t1", 100, "Paper Moon", 215000, "r1", "Harbour Songs")
                             + trackXml("t2", 10, "Paper Moon", 215000, "r2", "Other") + "</track-list>"));
    TXStringList releaseIds;
    // Null stands for a list the caller does not want. The order of the pointers is release
    // titles, track titles, release ids. The second track has 10 points against a minimum of 50
    // and ends the walk.
    EXPECT_EQ(TMetaBrainz::ParseTrackList(xml.GetByName("metadata").FindChild("track-list").Children, nullptr,
                                          50, nullptr, &releaseIds),
              1);
    EXPECT_EQ(releaseIds.ToStringList(), QStringList {"r1"});
}

// --- search replies ---

TEST(MusicBrainzSearch, FirstChildOfMetadataDecidesTheParser)
{
    const QByteArray releases = metadata("<release-list>" + release("r1", 100, "Harbour Songs")
                                         + release("r2", 90, "Harbour Songs") + "</release-list>");
    const QByteArray tracks = metadata(
        "<track-list>" + trackXml("t1", 100, "Paper Moon", 215000, "r7", "Harbour Songs") + "</track-list>");
    TXStringList trackTitles;
    TXStringList releaseIds;
    TXStringList releaseTitles;
    EXPECT_EQ(TMetaBrainz::ParseSearch(releases, QString(), 50, &trackTitles, releaseIds, releaseTitles), 2);
    EXPECT_EQ(trackTitles.Count(), 0);
    // The lists are not cleared between searches: "r7" is appended behind "r1" and "r2". The
    // result counts only what this call added, so it is 1 and not 3. The release search before it
    // left the track titles empty, as releases have none to give.
    EXPECT_EQ(TMetaBrainz::ParseSearch(tracks, QString(), 50, &trackTitles, releaseIds, releaseTitles), 1);
    EXPECT_EQ(releaseIds.ToStringList(), (QStringList {"r1", "r2", "r7"}));
    EXPECT_EQ(trackTitles.ToStringList(), QStringList {"Paper Moon"});
}

TEST(MusicBrainzSearch, OtherRepliesGiveNothing)
{
    // An artist list is well formed but is not an answer to this search. The last reply is cut
    // after 120 bytes, which is still inside the opening metadata tag, so it cannot be parsed.
    const QByteArray replies[] = {
        QByteArray(),
        "<html><body>Service Temporarily Unavailable</body></html>",
        metadata(QByteArray()),
        metadata("<artist-list>" + artist("a1", 100, "Nova Lanterns") + "</artist-list>"),
        metadata("<release-list>" + release("r1", 10, "Harbour Songs") + "</release-list>"),
        metadata("<release-list>" + release("r1", 100, "Harbour Songs") + "</release-list>").left(120),
    };
    for (const QByteArray& reply : replies) {
        TXStringList releaseIds;
        TXStringList releaseTitles;
        const Reply xml(reply);
        // Both entries are checked: ParseSearchResult takes a parsed document and answers false,
        // ParseSearch takes the raw bytes and answers 0.
        EXPECT_FALSE(TMetaBrainz::ParseSearchResult(xml, QString(), 50, nullptr, releaseIds, releaseTitles))
            << reply.constData();
        EXPECT_EQ(TMetaBrainz::ParseSearch(reply, QString(), 50, nullptr, releaseIds, releaseTitles), 0)
            << reply.constData();
    }
}

TEST(MusicBrainzSearch, ReleaseTrackListIsTheReleasesTracks)
{
    const Reply xml(metadata(
        R"(<release id="r1"><title>Harbour Songs</title><track-list><track id="t1"><title>Paper Moon</title></track>)"
        R"(<track id="t2"><title>Low Tide</title></track></track-list></release>)"));
    const TXMLNodes* tracks = TMetaBrainz::GetReleaseTrackList(xml);
    ASSERT_NE(tracks, nullptr);
    ASSERT_EQ(tracks->Count(), 2);
    // GetNode counts from 0, so this is the second track.
    EXPECT_EQ(tracks->GetNode(1)->FindChild("title").Value, "Low Tide");
}

TEST(MusicBrainzSearch, ReleaseWithoutTracksHasNoTrackList)
{
    // An empty track-list element is treated like a missing one: the answer is null, not a list of
    // length 0.
    const QByteArray replies[] = {
        metadata(R"(<release id="r1"><title>Harbour Songs</title><track-list/></release>)"),
        metadata(R"(<release id="r1"><title>Harbour Songs</title></release>)"),
        QByteArray("garbage"),
    };
    for (const QByteArray& reply : replies)
        EXPECT_EQ(TMetaBrainz::GetReleaseTrackList(Reply(reply)), nullptr) << reply.constData();
}

}  // namespace
