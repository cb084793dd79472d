#include "studio/identification/lookup_release.h"

#include <gtest/gtest.h>

// A release read from the service's detail reply, and the genre list's offer.

namespace {

QByteArray ReleaseXml(const QByteArray& artist, const QByteArray& events, const QByteArray& tracks)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release id="r1" type="Album Official">)"
           R"(<title>Harbour Songs</title>)"
        + artist + events + "<track-list>" + tracks + "</track-list></release></metadata>";
}

const QByteArray kNova
    = R"(<artist id="a1"><name>Nova Lanterns</name><sort-name>Lanterns, Nova</sort-name></artist>)";

TEST(LookupRelease, ReadsTracksYearAndArtists)
{
    const QByteArray xml = ReleaseXml(
        kNova,
        R"(<release-event-list><event date="2004-05-01" country="GB"/><event date="1999"/></release-event-list>)",
        R"(<track id="t1"><title>Paper Moon</title><duration>215300</duration></track>)"
        R"(<track id="t2"><title>Low Tide</title><duration>61999</duration>)"
        R"(<artist id="a2"><name>??Grey Orchard</name><sort-name>Orchard, The Grey</sort-name></artist></track>)");
    TLookupRelease release;
    ASSERT_TRUE(ReadLookupRelease(xml, release));
    EXPECT_TRUE(release.Loaded);
    EXPECT_EQ(release.Title, QStringLiteral("Harbour Songs"));
    EXPECT_EQ(release.Artist, QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(release.Year, QStringLiteral("2004"));
    ASSERT_EQ(release.Tracks.size(), 2u);
    EXPECT_EQ(release.Tracks[0].Artist, QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(release.Tracks[0].Duration, 215);
    EXPECT_EQ(release.Tracks[1].Artist, QStringLiteral("The Grey Orchard"));
    EXPECT_EQ(release.Tracks[1].Duration, 61);
    EXPECT_EQ(release.TotalDuration, 276);
    EXPECT_TRUE(release.PerTrackArtists);
}

TEST(LookupRelease, SortNameSwapForAnUnspelledAlbumArtist)
{
    const QByteArray xml
        = ReleaseXml(R"(<artist><name>??</name><sort-name>Lanterns, The</sort-name></artist>)", {},
                     R"(<track><title>Paper Moon</title><duration>1000</duration></track>)");
    TLookupRelease release;
    ASSERT_TRUE(ReadLookupRelease(xml, release));
    EXPECT_EQ(release.Artist, QStringLiteral("The Lanterns"));
    EXPECT_EQ(release.Tracks[0].Artist, QStringLiteral("The Lanterns"));
    EXPECT_FALSE(release.PerTrackArtists);
    EXPECT_TRUE(release.Year.isEmpty());
}

TEST(LookupRelease, BadRepliesLeaveTheReleaseAsItWas)
{
    const QByteArray good
        = ReleaseXml(kNova, {}, R"(<track><title>Paper Moon</title><duration>1000</duration></track>)");
    struct TCase {
        const char* Name;
        QByteArray Xml;
    };
    for (const TCase& c : {
             TCase {"empty", QByteArray()},
             TCase {"error page", QByteArray("<html><body>503 Service Unavailable</body></html>")},
             TCase {"no track list",
                    QByteArray(R"(<metadata><release id="r"><title>x</title></release></metadata>)")},
             TCase {"empty track list", ReleaseXml(kNova, {}, {})},
             TCase {"cut before the list", good.left(good.indexOf("<track-list>") + 5)},
             TCase {"cut inside the first track", good.left(good.indexOf("<duration>"))},
         }) {
        SCOPED_TRACE(c.Name);
        TLookupRelease release;
        release.Title = QStringLiteral("Kept");
        EXPECT_FALSE(ReadLookupRelease(c.Xml, release));
        EXPECT_FALSE(release.Loaded);
        EXPECT_EQ(release.Title, QStringLiteral("Kept"));
    }
}

TEST(LookupRelease, GenresOfferedAndChosen)
{
    const QList<QPair<QString, int>> tags
        = {{QStringLiteral("folk"), 100}, {QStringLiteral("Indie"), 20}, {QStringLiteral("seen live"), 19}};
    const QStringList offered = OfferedLookupGenres(tags);
    EXPECT_EQ(offered, (QStringList {QStringLiteral("folk"), QStringLiteral("Indie")}));
    struct TCase {
        QString Remembered;
        int Expected;
    };
    for (const TCase& c : {TCase {{}, 0}, TCase {QStringLiteral("indie"), 1},
                           TCase {QStringLiteral("INDIE"), 1}, TCase {QStringLiteral("jazz"), 0},
                           // Counted too seldom to be offered: the first offered genre instead.
                           TCase {QStringLiteral("seen live"), 0}, TCase {QStringLiteral("indie rock"), 0}}) {
        SCOPED_TRACE(c.Remembered.toStdString());
        EXPECT_EQ(ChooseLookupGenre(offered, c.Remembered), c.Expected);
    }
    EXPECT_EQ(ChooseLookupGenre({}, QStringLiteral("folk")), -1);
}

TEST(LookupRelease, TrackTime)
{
    EXPECT_EQ(LookupTrackTime(0), QStringLiteral("0:00"));
    EXPECT_EQ(LookupTrackTime(215), QStringLiteral("3:35"));
    EXPECT_EQ(LookupTrackTime(3605), QStringLiteral("60:05"));
}

}  // namespace
