/*
 * Builds request addresses by joining a host from gMetaBrainzSettings, a fixed path and encoded
 * texts, and fetches finished addresses through two wrappers around TkxHTTP::DoGet. The builders
 * do no network work themselves. They read the settings on every call, so configured hosts apply
 * only once LoadSettings has run. Values in the query part pass through encoded, and names or ids
 * inside the path pass through pathStep.
 */
#include "online/identify/musicbrainz_requests.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "online/http/http_client.h"
#include "online/http/url_helpers.h"
#include "online/identify/musicbrainz_settings.h"

#include <QUrl>

namespace {

constexpr int kMusicBrainzCacheDays = 7;
constexpr int kArtistQueryLength = 30;

// The blank argument is what a space turns into. The default suits general values, while the
// search addresses pass "+" to match the word separator of their lookup texts.
QString encoded(const QString& text, const QString& blank = QStringLiteral("%20"))
{
    return UrlEncode(text, blank, true);
}

// A text that stands for one step of a path.
QString pathStep(const QString& text, const QString& blank = QStringLiteral("%20"))
{
    // The slash is replaced after the encoding, because encoding "%2F" afterwards would turn its
    // percent sign into "%25". "AC/DC" becomes "AC%2FDC" and stays one path step.
    return encoded(text, blank).replace(QLatin1Char('/'), QLatin1String("%2F"));
}

}  // namespace

// Blank hints are still sent, as placeholder words, so the parameter list keeps the same shape for
// every file. The duration goes out in milliseconds, and a track hint that is not a number is sent
// as 0.
QString MusicDnsLookupUrl(const TTrackFileInfoQuery& Query)
{
    // The fingerprint is base64 text: its "+" must reach the service as itself, not as a blank,
    // which the tag-text encoding would leave it as.
    const QString fingerprint = QString::fromLatin1(QUrl::toPercentEncoding(Query.Fingerprint));
    return gMetaBrainzSettings.MusicDNSHost + QStringLiteral("/ofa/1/track?lkt=1&cid=")
        + encoded(gMetaBrainzSettings.ClientId) + QStringLiteral("&cvr=1.0&fpt=") + fingerprint
        + QStringLiteral("&rmd=0&brt=0&fmt=") + encoded(ExtractFileExtW(Query.FullPath()))
        + QStringLiteral("&dur=") + QString::number(Query.DurationMs) + QStringLiteral("&art=")
        + encoded(UnknownIfBlank(Query.ArtistHint)) + QStringLiteral("&ttl=")
        + encoded(UnknownIfBlank(Query.TitleHint)) + QStringLiteral("&alb=")
        + encoded(UnknownIfBlank(Query.AlbumHint)) + QStringLiteral("&tnm=")
        + QString::number(TextToIntDef(Query.TrackHint, 0)) + QStringLiteral("&gnr=unknown&yrr=0&");
}

QString TracksOfPuidUrl(const QString& Puid)
{
    return gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/track/?type=xml&puid=")
        + encoded(Puid);
}

QString ReleaseEventsUrl(const QString& ReleaseId)
{
    return gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/release/") + pathStep(ReleaseId)
        + QStringLiteral("?type=xml&inc=release-events");
}

QString ArtistSearchUrl(const QString& Artist)
{
    // The words come back already joined by "+". The encoding below leaves that sign alone, so it
    // still separates words when the service reads the address.
    const QString words
        = MakeArtistQuery(Artist, kArtistQueryLength, QStringLiteral("+"), QStringLiteral("the "));
    return gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/artist/?type=xml&limit=10&name=")
        + encoded(words, QStringLiteral("+"));
}

QString ReleaseSearchUrl(const QString& ArtistLookup, const QString& AlbumLookup)
{
    QString url = gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/release/?type=xml&limit=50");
    // Each filter is added only when it has text, so the service is not asked to match an empty
    // value. With both texts empty the address holds just the type and the limit.
    if (!AlbumLookup.isEmpty())
        url += QStringLiteral("&title=") + encoded(AlbumLookup, QStringLiteral("+"));
    if (!ArtistLookup.isEmpty())
        url += QStringLiteral("&artist=") + encoded(ArtistLookup, QStringLiteral("+"));
    return url;
}

QString TrackSearchUrl(const QString& ArtistLookup, const QString& TitleLookup, int DurationMs)
{
    QString url = gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/track/?type=xml&limit=50");
    if (!ArtistLookup.isEmpty())
        url += QStringLiteral("&artist=") + encoded(ArtistLookup, QStringLiteral("+"));
    if (!TitleLookup.isEmpty())
        url += QStringLiteral("&title=") + encoded(TitleLookup, QStringLiteral("+"));
    // A duration of zero or less counts as unknown and must not narrow the search.
    if (DurationMs > 0)
        url += QStringLiteral("&duration=") + QString::number(DurationMs);
    return url + QStringLiteral("&inc=releases");
}

QString ReleaseDetailUrl(const QString& ReleaseId)
{
    // The "+" signs here separate the requested parts of the release. They are written directly
    // and do not pass through the encoding.
    return gMetaBrainzSettings.MusicBrainzHost + QStringLiteral("/ws/1/release/") + pathStep(ReleaseId)
        + QStringLiteral("?type=xml&inc=tracks+release-events+artist");
}

QString ArtistTopTagsUrl(const QString& Artist)
{
    // The artist is a step in the middle of the path, so a slash in the name would otherwise
    // change which resource is asked for.
    return gMetaBrainzSettings.WebApiHost + QStringLiteral("/1.0/artist/")
        + pathStep(Artist, QStringLiteral("+")) + QStringLiteral("/toptags.xml");
}

QByteArray FetchFresh(const QString& Url)
{
    // The arguments are positional and easy to mix up. This call and FetchCached differ in the
    // third to fifth: here no cache-only mode, a forced request and an age of 0 days.
    return TkxHTTP::DoGet(Url, true, false, true, 0, false, QString());
}

QByteArray FetchCached(const QString& Url, bool CacheOnly)
{
    return TkxHTTP::DoGet(Url, true, CacheOnly, false, kMusicBrainzCacheDays, false, QString());
}
