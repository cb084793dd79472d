/*
 * Runs IdentifyTrack and the artist lookups against a fake HTTP server that records each request.
 * The server is entered as the proxy, so requests for the real host names arrive there.
 * Identification goes in steps, each needing the one before: fingerprint to PUID, PUID to tracks,
 * chosen track to release events and to the artist's top tags. Most tests place the fingerprint in
 * gTrackDNSInfoDB first, so they start at the PUID step. Replies may also come from gHttpCache, so
 * tables that ask one address repeatedly need a new cache for each case.
 */
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/string_list.h"
#include "online/identify/musicbrainz.h"
#include "online/identify/musicbrainz_settings.h"
#include "tests/online/identify/list_numbers.h"
#include "tests/online/online_fixture.h"
#include "tests/support/files.h"
#include "tests/support/wav_writer.h"

#include <cstdint>

namespace {

const QByteArray kPuid = "0c5a1f2e-7d3b-4e8a-9b61-2f4d8c7e1a93";
const QByteArray kReleaseId = "5d2f6a10-3c4b-4a7e-8f90-1b2c3d4e5f60";
// What libofa prints is base64: "+", "/" and "=" must all reach the service as themselves.
const QString kFingerprint = QStringLiteral("AQAB+x/9=");
// Written out by hand, so it must be changed together with kFingerprint: "+" is %2B, "/" is %2F
// and "=" is %3D.
const QByteArray kEncodedFingerprint = "AQAB%2Bx%2F9%3D";

// The hints are passed already encoded, since their encoding is what the tests compare. The
// duration 215300 is the one cachedFile puts into its record, and the cid is the default client
// id.
QByteArray puidLookupPath(const QByteArray& hints)
{
    return "/ofa/1/track?lkt=1&cid=9f3c71e0b5d28a4c6e17f0b93d5a2c81&cvr=1.0&fpt=" + kEncodedFingerprint
        + "&rmd=0&brt=0&fmt=wav&dur=215300" + hints + "&gnr=unknown&yrr=0&";
}

QByteArray puidReply(const QByteArray& puid)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata xmlns="http://musicip.com/ns/mip-1.0#"><track>)"
           R"(<title>Paper Moon</title><puid-list><puid id=")"
        + puid + R"("/></puid-list></track></metadata>)";
}

QByteArray tracksPath(const QByteArray& puid = kPuid)
{
    return "/ws/1/track/?type=xml&puid=" + puid;
}

// The first track is 86000 ms away from the 215 seconds of the query, the second only 1100 ms. The
// wrong one stands first, so merely taking the first track would fail. The offset 4 makes the
// chosen track number 5.
QByteArray tracksReply()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><track-list>)"
           R"(<track id="trk-far"><title>Paper Moon (Extended)</title><duration>301000</duration>)"
           R"(<artist id="a1"><name>Nova Lanterns</name></artist><release-list><release id="rel-far">)"
           R"(<title>Night Versions</title><track-list offset="0"/></release></release-list></track>)"
           R"(<track id="trk-1"><title>Paper Moon</title><duration>216100</duration>)"
           R"(<artist id="a1"><name>Nova Lanterns</name></artist><release-list><release id=")"
        + kReleaseId
        + R"("><title>Harbour Songs</title><track-list offset="4"/></release></release-list></track>)"
          R"(</track-list></metadata>)";
}

QByteArray releasePath(const QByteArray& id = kReleaseId)
{
    return "/ws/1/release/" + id + "?type=xml&inc=release-events";
}

// The second event has a fixed year, 2004. If it were used instead of the first, the year in the
// query would show it.
QByteArray releaseReply(const QByteArray& date)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release id="x"><title>Harbour Songs</title>)"
           R"(<release-event-list><event date=")"
        + date
        + R"(" country="GB"/><event date="2004" country="US"/></release-event-list></release></metadata>)";
}

// Names go in unescaped, so they must be valid XML text. An empty list gives a toptags element
// without children.
QByteArray topTagsReply(const QList<std::pair<QByteArray, int>>& tags)
{
    QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?><toptags artist="x">)";
    for (const auto& [name, count] : tags)
        text += "<tag><name>" + name + "</name><count>" + QByteArray::number(count)
            + "</count><url>u</url></tag>";
    return text + "</toptags>";
}

using identify_test::numberAt;

class TrackIdentifyTest : public OnlineTest {
protected:
    // The settings are global and tests change them, so each test starts from the defaults.
    // Otherwise the hosts set by ChangedHostsAreAsked would reach the tests after it.
    void SetUp() override
    {
        OnlineTest::SetUp();
        gMetaBrainzSettings = TMetaBrainzSettings();
    }

    // A real file whose fingerprint the cache already holds, so nothing is decoded.
    QString cachedFile(const QString& name, uint64_t checksum)
    {
        // The file has to exist, as IdentifyTrack refuses a missing one, but its sound plays no
        // part: the record claims 215300 ms whatever the tone's length.
        const QString file = zv::test::writeFile(name, zv::test::toneWav(4410));
        TTrackFileInfoQuery record;
        record.SetFullPath(file);
        // Records are found by this key and outlive the test, so each call is given a checksum of
        // its own.
        record.AudioChecksum = checksum;
        record.Fingerprint = kFingerprint;
        record.DurationMs = 215300;
        gTrackDNSInfoDB->Put(std::make_unique<TTrackFileInfoQuery>(record));
        return file;
    }

    TTrackFileInfoQuery queryOf(const QString& file)
    {
        TTrackFileInfoQuery query;
        query.SetFullPath(file);
        query.ArtistHint = QStringLiteral("Nova Lanterns");
        query.TitleHint = QStringLiteral("Paper Moon");
        query.AlbumHint = QStringLiteral("Harbour Songs");
        // The leading zero is not sent: "05" reaches the service as tnm=5.
        query.TrackHint = QStringLiteral("05");
        return query;
    }

    void serveAll()
    {
        // The four answers a full identification needs, in the order they are asked for. The hints
        // match those of queryOf, so the two have to be changed together.
        server_.serve(puidLookupPath("&art=Nova%20Lanterns&ttl=Paper%20Moon&alb=Harbour%20Songs&tnm=5"),
                      puidReply(kPuid));
        server_.serve(tracksPath(), tracksReply());
        server_.serve(releasePath(), releaseReply("1999-04-12"));
        server_.serve("/1.0/artist/Nova+Lanterns/toptags.xml",
                      topTagsReply({{"dream pop", 100}, {"indie", 80}}));
    }

    // The recorded paths with their query part, in the order of arrival, so that comparing them
    // also checks the order of the steps.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> result;
        for (const auto& request : server_.requests())
            result.append(request.path);
        return result;
    }

    int countOf(const QByteArray& path) const { return static_cast<int>(paths().count(path)); }

    // An empty reply cache, for each case of a table.
    void freshCache()
    {
        // The counter gives each cache a folder of its own, case-1, case-2 and so on. With a
        // shared one, a second case asking the same address could get the first case's reply.
        gHttpCache = std::make_unique<TkxHTTPCache>(cacheDir_ + QStringLiteral("/case-%1").arg(++cases_));
    }

    int cases_ = 0;
};

TEST_F(TrackIdentifyTest, CachedFingerprintIsIdentifiedThroughTheThreeServices)
{
    serveAll();
    TTrackFileInfoQuery query = queryOf(cachedFile("identify.wav", 0x7001));
    ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query));
    EXPECT_EQ(query.PUID, QString::fromLatin1(kPuid));
    EXPECT_EQ(query.ReleaseId, QString::fromLatin1(kReleaseId));
    EXPECT_EQ(query.FileName(), "trk-1");
    EXPECT_EQ(query.Title(), "Paper Moon");
    EXPECT_EQ(query.Artist(), "Nova Lanterns");
    EXPECT_EQ(query.Album(), "Harbour Songs");
    EXPECT_EQ(query.TrackNumber, 5);
    // The length of the chosen track, 216100 ms cut to seconds, replaces the 215 of the record.
    EXPECT_EQ(query.Duration, 216u);
    EXPECT_EQ(query.Year(), "1999");
    EXPECT_EQ(query.GenreText(), "dream pop");
    EXPECT_TRUE(query.Identified);
    // The order is fixed by what each step needs: the PUID for the tracks, the chosen track's
    // release for the events, and its artist for the top tags.
    const QList<QByteArray> expected {
        puidLookupPath("&art=Nova%20Lanterns&ttl=Paper%20Moon&alb=Harbour%20Songs&tnm=5"),
        tracksPath(),
        releasePath(),
        "/1.0/artist/Nova+Lanterns/toptags.xml",
    };
    EXPECT_EQ(paths(), expected);
}

TEST_F(TrackIdentifyTest, EachServiceIsAskedAtItsConfiguredHost)
{
    serveAll();
    TTrackFileInfoQuery query = queryOf(cachedFile("hosts.wav", 0x7002));
    ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 4);
    // The connections all go to the fake server, but it keeps the host the client meant to reach.
    EXPECT_EQ(requests[0].host, "ofa.musicdns.org");
    EXPECT_EQ(requests[1].host, "musicbrainz.org");
    EXPECT_EQ(requests[2].host, "musicbrainz.org");
    EXPECT_EQ(requests[3].host, "ws.audioscrobbler.com");
}

TEST_F(TrackIdentifyTest, TagTextsReachTheServicesEncoded)
{
    // In the query part a blank is %20 and "&" is %26, while "/" stays. The line break at the end
    // of the artist is gone. A blank album is sent as "unknown", and the track hint "B2", which is
    // not a number, as 0.
    server_.serve(
        puidLookupPath("&art=Sigur%20R%C3%B3s%20%26%20Co/2&ttl=100%25%20%22Live%22%3F&alb=unknown&tnm=0"),
        puidReply(kPuid));
    server_.serve(tracksPath(),
                  QByteArray(tracksReply()).replace("Nova Lanterns", "Sigur R\xC3\xB3s & Co/2"));
    server_.serve(releasePath(), releaseReply("1999"));
    TTrackFileInfoQuery query;
    query.SetFullPath(cachedFile("encoding.wav", 0x7003));
    query.ArtistHint = QStringLiteral("Sigur R\u00f3s & Co/2\r\n");
    query.TitleHint = QStringLiteral("100% \"Live\"?");
    query.AlbumHint = QStringLiteral(" ");
    query.TrackHint = QStringLiteral("B2");
    ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query));
    EXPECT_EQ(query.Artist(), QStringLiteral("Sigur R\u00f3s & Co/2"));
    // The artist is one step of the top-tag path: its "/" is encoded, its blanks are "+".
    EXPECT_EQ(countOf("/1.0/artist/Sigur+R%C3%B3s+%26+Co%2F2/toptags.xml"), 1);
    // A raw blank or line break would break up the request line, so no address may contain one.
    for (const QByteArray& path : paths()) {
        EXPECT_FALSE(path.contains('\r')) << path.constData();
        EXPECT_FALSE(path.contains(' ')) << path.constData();
    }
}

TEST_F(TrackIdentifyTest, FailuresAnswerFalse)
{
    struct Case {
        const char* what;
        QByteArray puidReply;
        QByteArray tracksReply;
        QList<QByteArray> asked;
    };
    const QByteArray lookup
        = puidLookupPath("&art=Nova%20Lanterns&ttl=Paper%20Moon&alb=Harbour%20Songs&tnm=5");
    // The asked column shows where the chain ends. Without a PUID only the first service is asked.
    // With a PUID but no track of known duration, the second is asked too, and no release events
    // or top tags follow.
    const Case cases[] = {
        {"no PUID in the reply",
         "<metadata><track><title>Paper Moon</title><puid-list></puid-list></track></metadata>",
         tracksReply(),
         {lookup}},
        {"error page for the PUID", "<html>502 Bad Gateway</html>", tracksReply(), {lookup}},
        {"no track with a duration",
         puidReply(kPuid),
         R"(<metadata><track-list><track id="t"><title>x</title></track></track-list></metadata>)",
         {lookup, tracksPath()}},
        {"no tracks at all", puidReply(kPuid), "<metadata/>", {lookup, tracksPath()}},
    };
    uint64_t checksum = 0x7100;
    for (const Case& c : cases) {
        // A new server for each case starts with an empty request list. It listens on its own
        // port, so the proxy setting has to follow it.
        zv::test::FakeHttpServer server;
        gProxyInfo->Port = QString::number(server.port());
        server.serve(lookup, c.puidReply);
        server.serve(tracksPath(), c.tracksReply);
        // A new checksum, and with it a new file name, keeps the records of earlier cases out of
        // this one.
        ++checksum;
        TTrackFileInfoQuery query
            = queryOf(cachedFile(QStringLiteral("fail-%1.wav").arg(checksum), checksum));
        EXPECT_FALSE(TMetaBrainz::IdentifyTrack(query)) << c.what;
        EXPECT_FALSE(query.Identified) << c.what;
        EXPECT_TRUE(query.ReleaseId.isEmpty()) << c.what;
        QList<QByteArray> asked;
        for (const auto& request : server.requests())
            asked.append(request.path);
        EXPECT_EQ(asked, c.asked) << c.what;
    }
}

TEST_F(TrackIdentifyTest, MissingFileIsNotIdentifiedAndAsksNothing)
{
    serveAll();
    TTrackFileInfoQuery withoutPath;
    EXPECT_FALSE(TMetaBrainz::IdentifyTrack(withoutPath));
    // Fingerprint and hints are all there, so nothing but the missing file can be the reason to
    // refuse. That is found out before any request is made.
    TTrackFileInfoQuery gone = queryOf(QStringLiteral("/nowhere/gone.wav"));
    gone.Fingerprint = kFingerprint;
    EXPECT_FALSE(TMetaBrainz::IdentifyTrack(gone));
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(TrackIdentifyTest, TooShortFileGetsNoFingerprintAndAsksNothing)
{
    serveAll();
    // No record is stored for this path, so the file itself is tried, and 1000 frames are too few
    // for a print.
    TTrackFileInfoQuery query = queryOf(zv::test::writeFile("tiny.wav", zv::test::toneWav(1000)));
    EXPECT_FALSE(TMetaBrainz::IdentifyTrack(query));
    EXPECT_TRUE(query.Fingerprint.isEmpty());
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(TrackIdentifyTest, KnownReleaseWithoutHintsIsNotLookedUpAgain)
{
    serveAll();
    TTrackFileInfoQuery query;
    query.SetFullPath(cachedFile("known.wav", 0x7201));
    // Fingerprint, PUID and release id are known and there are no hints, so both lookups are left
    // out. Only the year is still missing, which the release events supply.
    query.Fingerprint = kFingerprint;
    query.PUID = QString::fromLatin1(kPuid);
    query.ReleaseId = QString::fromLatin1(kReleaseId);
    query.SetArtist(QStringLiteral("Various Artists"));
    ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query));
    EXPECT_EQ(query.Year(), "1999");
    // Various artists get no genre guess: the release events are all that was asked.
    EXPECT_EQ(paths(), QList<QByteArray> {releasePath()});
    EXPECT_TRUE(query.GenreText().isEmpty());
}

TEST_F(TrackIdentifyTest, LookupsAlwaysAskWhileReleaseEventsComeFromTheCache)
{
    serveAll();
    const QString file = cachedFile("twice.wav", 0x7301);
    // The query is built anew in each run, so the second one brings no results along. The PUID and
    // track requests are sent again, while the release events and the top tags are answered from
    // the reply cache.
    for (int run = 0; run < 2; ++run) {
        TTrackFileInfoQuery query = queryOf(file);
        ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query)) << run;
    }
    EXPECT_EQ(countOf(puidLookupPath("&art=Nova%20Lanterns&ttl=Paper%20Moon&alb=Harbour%20Songs&tnm=5")), 2);
    EXPECT_EQ(countOf(tracksPath()), 2);
    EXPECT_EQ(countOf(releasePath()), 1);
    EXPECT_EQ(countOf("/1.0/artist/Nova+Lanterns/toptags.xml"), 1);
}

TEST_F(TrackIdentifyTest, ReleaseYearIsTheFirstEventCutToFourCharacters)
{
    struct Case {
        QByteArray date;
        QString year;
    };
    // The date is cut to its first four characters: "1999-04-12" gives "1999" and "87" stays as it
    // is. An empty date leaves the 1975 of the query in place; the 2004 of the second event is not
    // used instead.
    const Case cases[] = {{"1999-04-12", "1999"}, {"2003", "2003"}, {"87", "87"}, {"", "1975"}};
    uint64_t checksum = 0x7400;
    for (const Case& c : cases) {
        zv::test::FakeHttpServer server;
        gProxyInfo->Port = QString::number(server.port());
        server.serve(releasePath(), releaseReply(c.date));
        TTrackFileInfoQuery query;
        ++checksum;
        query.SetFullPath(cachedFile(QStringLiteral("year-%1.wav").arg(checksum), checksum));
        query.Fingerprint = kFingerprint;
        query.PUID = QString::fromLatin1(kPuid);
        query.ReleaseId = QString::fromLatin1(kReleaseId);
        query.SetYear(QStringLiteral("1975"));
        // The cases share one release address, and release events are cached. Without a new cache
        // the later cases would get the date of the first.
        freshCache();
        ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query)) << c.date.constData();
        EXPECT_EQ(query.Year(), c.year) << c.date.constData();
    }
}

TEST_F(TrackIdentifyTest, TopTagsInOrderWithTheirCounts)
{
    // The middle tag is left out because its text contains "mistagged". The others keep their
    // order and counts, so 42 belongs to index 1 of the result.
    server_.serve("/1.0/artist/Nova+Lanterns/toptags.xml",
                  topTagsReply({{"dream pop", 100}, {"Mistagged Artist", 60}, {"shoegaze", 42}}));
    TXStringList tags;
    TMusicBrainzXML xml;
    TMetaBrainz::GetArtistTopTags(QStringLiteral("Nova Lanterns"), tags, &xml);
    EXPECT_EQ(tags.ToStringList(), (QStringList {"dream pop", "shoegaze"}));
    EXPECT_EQ(numberAt(tags, 1), 42);
    // The optional document receives the reply as it came, so it still has the three tags,
    // including the one left out of the list.
    EXPECT_EQ(xml.GetByName("toptags").Children.Count(), 3);
}

TEST_F(TrackIdentifyTest, TopTagsStopAfterOneHundredAndOne)
{
    QList<std::pair<QByteArray, int>> many;
    // The counts fall from 200 to 71, so no low count ends the list early. Only the limit can stop
    // it, with "tag100" at index 100 as the last.
    for (int i = 0; i < 130; ++i)
        many.append({"tag" + QByteArray::number(i), 200 - i});
    server_.serve("/1.0/artist/Nova+Lanterns/toptags.xml", topTagsReply(many));
    TXStringList tags;
    TMetaBrainz::GetArtistTopTags(QStringLiteral("Nova Lanterns"), tags);
    ASSERT_EQ(tags.Count(), 101);
    EXPECT_EQ(tags.Get(100), "tag100");
}

TEST_F(TrackIdentifyTest, TopTagGenreGuess)
{
    struct Case {
        const char* what;
        QString artist;
        QByteArray reply;
        QString genre;
        int requests;
    };
    // Only the first tag is considered. When it says "mistagged", in any case of letters, the
    // guess is empty and the second tag does not step in. An empty artist and "Various Artists"
    // are turned away before any request, hence the 0 in their last column.
    const Case cases[] = {
        {"first tag", QStringLiteral("Nova Lanterns"), topTagsReply({{"dream pop", 100}, {"indie", 9}}),
         "dream pop", 1},
        {"first tag says mistagged", QStringLiteral("Nova Lanterns"),
         topTagsReply({{"MISTAGGED", 100}, {"indie", 9}}), "", 1},
        {"no tags", QStringLiteral("Nova Lanterns"), topTagsReply({}), "", 1},
        {"error page", QStringLiteral("Nova Lanterns"), "<html>oops</html>", "", 1},
        {"various artists", QStringLiteral("Various Artists"), topTagsReply({{"pop", 1}}), "", 0},
        {"no artist", QString(), topTagsReply({{"pop", 1}}), "", 0},
    };
    for (const Case& c : cases) {
        zv::test::FakeHttpServer server;
        gProxyInfo->Port = QString::number(server.port());
        server.serve("/1.0/artist/Nova+Lanterns/toptags.xml", c.reply);
        // Served as well, so that a request for this artist would get a usable tag and the empty
        // guess could not be blamed on a missing page.
        server.serve("/1.0/artist/Various+Artists/toptags.xml", c.reply);
        freshCache();
        EXPECT_EQ(TMetaBrainz::GetArtistTopTag(c.artist), c.genre) << c.what;
        EXPECT_EQ(server.requestCount(), c.requests) << c.what;
    }
}

// What the search makes of "The Lanterns Nova": lower case, without the leading article, and with
// "+" for the blank.
const QByteArray kArtistSearch = "/ws/1/artist/?type=xml&limit=10&name=lanterns+nova";

// The ids are numbered in order from "id-1". The position matters to the tests, because the first
// score that is too low ends the list.
QByteArray artistReply(const QList<std::pair<QByteArray, int>>& artists)
{
    QByteArray text = "<metadata><artist-list>";
    int n = 0;
    for (const auto& [name, score] : artists) {
        text += R"(<artist id="id-)" + QByteArray::number(++n) + R"(" ext:score=")"
            + QByteArray::number(score) + R"("><name>)" + name + "</name></artist>";
    }
    return text + "</artist-list></metadata>";
}

TEST_F(TrackIdentifyTest, ArtistNameLookup)
{
    struct Case {
        const char* what;
        QByteArray reply;
        QString name;
    };
    // In the first case the likeness of the name decides, not the score: 90 wins over 100. In the
    // second the leading entry has 25, so the better one behind it is not reached. When nothing is
    // left, the name that was asked for comes back unchanged.
    const Case cases[] = {
        {"closest name", artistReply({{"Lanterns on the Lake", 100}, {"The Lanterns, Nova", 90}}),
         "The Lanterns, Nova"},
        {"first score too low", artistReply({{"The Nova Lanterns", 25}, {"Nova Lanterns Band", 90}}),
         "The Lanterns Nova"},
        {"nothing found", artistReply({}), "The Lanterns Nova"},
    };
    for (const Case& c : cases) {
        zv::test::FakeHttpServer server;
        gProxyInfo->Port = QString::number(server.port());
        server.serve(kArtistSearch, c.reply);
        freshCache();
        EXPECT_EQ(TMetaBrainz::LookupArtistName(QStringLiteral("The Lanterns Nova"), false), c.name)
            << c.what;
        EXPECT_EQ(server.requestCount(), 1) << c.what;
    }
}

TEST_F(TrackIdentifyTest, ArtistSearchFromTheCacheOnly)
{
    server_.serve(kArtistSearch, artistReply({{"Nova Lanterns", 100}}));
    TXStringList ids;
    TXStringList names;
    // With true only the cache may answer. It is still empty, so the search fails without a
    // request. The next call may ask the server and leaves its reply in the cache.
    EXPECT_FALSE(TMetaBrainz::SearchArtists(QStringLiteral("The Lanterns Nova"), ids, true, names));
    EXPECT_EQ(server_.requestCount(), 0);
    ASSERT_TRUE(TMetaBrainz::SearchArtists(QStringLiteral("The Lanterns Nova"), ids, false, names));
    // New lists, so that the names checked below can only come from the cached reply.
    TXStringList cachedIds;
    TXStringList cachedNames;
    ASSERT_TRUE(
        TMetaBrainz::SearchArtists(QStringLiteral("The Lanterns Nova"), cachedIds, true, cachedNames));
    EXPECT_EQ(cachedNames.ToStringList(), QStringList {"Nova Lanterns"});
    EXPECT_EQ(server_.requestCount(), 1);
}

TEST_F(TrackIdentifyTest, HostsAndClientIdentifierAreSettings)
{
    gSettings = std::make_unique<TkxIniFile>(gRegistryRoot);
    TMetaBrainzSettings loaded;
    // Cleared first, so the default host seen afterwards must come from LoadSettings with nothing
    // stored, and not from the constructor.
    loaded.MusicBrainzHost.clear();
    loaded.LoadSettings();
    EXPECT_EQ(loaded.MusicBrainzHost, "http://musicbrainz.org");
    EXPECT_EQ(loaded.ClientId, "9f3c71e0b5d28a4c6e17f0b93d5a2c81");
    TMetaBrainzSettings changed;
    changed.MusicBrainzHost = QStringLiteral("http://mb.example");
    changed.MusicDNSHost = QStringLiteral("http://dns.example");
    changed.WebApiHost = QStringLiteral("http://api.example");
    changed.ClientId = QStringLiteral("0123456789abcdef0123456789abcdef");
    changed.SaveSettings();
    // A new object starts from the defaults, so the changed values can only have come through the
    // settings store.
    TMetaBrainzSettings reloaded;
    reloaded.LoadSettings();
    EXPECT_EQ(reloaded.MusicBrainzHost, "http://mb.example");
    EXPECT_EQ(reloaded.MusicDNSHost, "http://dns.example");
    EXPECT_EQ(reloaded.WebApiHost, "http://api.example");
    EXPECT_EQ(reloaded.ClientId, "0123456789abcdef0123456789abcdef");
    // The store is global too and must not stay behind for later tests.
    gSettings.reset();
}

TEST_F(TrackIdentifyTest, ChangedHostsAreAsked)
{
    gMetaBrainzSettings.MusicBrainzHost = QStringLiteral("http://mb.example");
    gMetaBrainzSettings.ClientId = QStringLiteral("0123456789abcdef0123456789abcdef");
    gMetaBrainzSettings.MusicDNSHost = QStringLiteral("http://dns.example");
    // Served by its bare path, because the full text of puidLookupPath contains the default client
    // id, which this test has changed.
    server_.serve("/ofa/1/track", puidReply(kPuid));
    server_.serve(tracksPath(), tracksReply());
    server_.serve(releasePath(), releaseReply("1999"));
    TTrackFileInfoQuery query = queryOf(cachedFile("changed.wav", 0x7501));
    // A genre already in the query is kept and saves the top-tag request, which is why three
    // requests are expected instead of four.
    query.StoreGenreText(QStringLiteral("kept"));
    ASSERT_TRUE(TMetaBrainz::IdentifyTrack(query));
    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].host, "dns.example");
    EXPECT_TRUE(requests[0].path.contains("&cid=0123456789abcdef0123456789abcdef&"));
    EXPECT_EQ(requests[1].host, "mb.example");
    EXPECT_EQ(query.GenreText(), "kept");
}

}  // namespace
