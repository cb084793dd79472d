// Site 5: an artist search, the artist's page with its song links, the song's page.
#include "online/http/url_helpers.h"
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/char_tables.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

#include <QRegularExpression>

using lyrics_fetch::UpTo;

namespace {

constexpr int kSite5MinPage = 200;
constexpr int kSite5MinSongPage = 100;
constexpr int kSite5NameMax = 40;
constexpr int kHrefLookBack = 60;
constexpr int kSite5LinkMax = 50;
constexpr int kSongLinkLookBack = 150;
constexpr int kSite5SongLinkMax = 120;
constexpr int kCandidateMax = 300;
constexpr int kCandidateTitleMax = 100;
constexpr int kTextStartMax = 2000;

}  // namespace

// Reads the result list of an artist search. Each address gets a leading slash, so the caller can
// append it directly to the site root.
QList<lyrics_pages::Link> lyrics_pages::Site5Artists(const QString& Page)
{
    QList<Link> artists;
    // The first letter is left out so that both "Artists found" and "artists found" match. Titles
    // before this heading are not part of the results.
    const qsizetype list = Page.indexOf(QLatin1String("rtists found"));
    if (list < 0)
        return artists;
    for (qsizetype at = Page.indexOf(QLatin1String("title=\""), list); at >= 0;
         at = Page.indexOf(QLatin1String("title=\""), at + 1)) {
        const QString name = UpTo(Page, at + 7, u"\"", kSite5NameMax);
        const qsizetype href = Page.lastIndexOf(QLatin1String("href=\""), at);
        // The first title without a link close before it is taken as the end of the list, so the
        // loop stops here instead of skipping the entry.
        if (href < 0 || at - href > kHrefLookBack)
            break;
        const QString link = UpTo(Page, href + 6, u"\"", kSite5LinkMax);
        if (!name.isEmpty() && !link.isEmpty())
            artists.append({name, QLatin1Char('/') + link});
    }
    return artists;
}

// Looks for the exact title first, ignoring case. Only if that is not on the page does it collect
// the artist's song links and choose the most similar title. The result is a path to append to the
// site root.
QString lyrics_pages::Site5SongAddress(const QString& Page, const QString& Artist, const QString& Title)
{
    if (Page.size() < kSite5MinPage)
        return {};
    const QString lower = Page.toLower();
    const qsizetype found
        = lower.indexOf(QStringLiteral("title=\"") + TrimBlanks(Title.toLower()) + QStringLiteral(" lyrics"));
    if (found >= 0) {
        const qsizetype href = lower.lastIndexOf(QLatin1String("<a href=\""), found);
        // A title that was found but has no link nearby ends the search. The similarity step is
        // not tried in that case.
        if (href < 0 || found - href > kSongLinkLookBack)
            return {};
        // Cut from Page and not from the lowered copy, because the letter case of a path can
        // matter to the server.
        return UpTo(Page, href + 9, u"\"", kSite5SongLinkMax);
    }
    QString word = MapChars(Artist.toLower(), gKeyCharsBlankTable);
    // Song links start with the artist's first word, so the mapped name is cut at the first
    // separator: "lantern road" leaves "lantern" and the marker ends in "/lyrics/lantern_".
    const qsizetype cut = word.indexOf(QRegularExpression(QStringLiteral("[ ,;\\-_.\\t]")));
    if (cut >= 0)
        word.truncate(cut);
    const QString marker = QStringLiteral("<a href=\"/lyrics/") + word + QLatin1Char('_');
    QStringList tails;
    QStringList titles;
    for (qsizetype at = Page.indexOf(marker); at >= 0; at = Page.indexOf(marker, at + 1)) {
        // The candidate starts right after the marker. From road_1.html">Harbour lyrics</a> the
        // title is "Harbour" and the tail is road_1.html.
        const QString candidate = UpTo(Page, at + marker.size(), u"</a>", kCandidateMax);
        const qsizetype gt = candidate.indexOf(QLatin1Char('>'));
        const qsizetype end = gt < 0 ? -1 : candidate.indexOf(QLatin1String(" lyrics"), gt);
        if (end < 0 || end - gt - 1 > kCandidateTitleMax)
            continue;
        // Both lists grow together and only for accepted candidates, so one index serves titles
        // and tails.
        titles.append(candidate.mid(gt + 1, end - gt - 1));
        tails.append(candidate.left(candidate.indexOf(QLatin1Char('"'))));
    }
    const int best = FindBestTitle(Title, titles, 0.8);
    // Puts back the part of the path that the marker consumed, since the tail holds only what
    // follows the underscore.
    return best < 0 ? QString() : QStringLiteral("/lyrics/") + word + QLatin1Char('_') + tails[best];
}

QString lyrics_pages::Site5Text(const QString& Page)
{
    if (Page.size() < kSite5MinSongPage || Page.contains(QLatin1String("not in our archive")))
        return {};
    const qsizetype title = Page.indexOf(QLatin1String("Title:"));
    const qsizetype start = title < 0 ? -1 : Page.indexOf(QLatin1String("<br><br>"), title);
    // A break this far behind "Title:" is not taken as the start of the lyrics.
    if (start < 0 || start - title > kTextStartMax)
        return {};
    // The lyrics end at the character reference for "[". Without it UpTo returns an empty text,
    // and the caller reports no lyrics.
    QString text = UpTo(Page, start + 8, u"&#91", static_cast<int>(Page.size()));
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text;
}

// Goes from the artist search to the artist's page to the song's page. The first two are read
// through the cache, since they serve other songs of the same artist too. The song page is fetched
// directly.
QString SearchLyricsSite5(const QString& Artist, const QString& Title, TkxHTTP& Http)
{
    const QString root = LyricsSiteRoot(5);
    if (root.isEmpty())
        return {};
    QString page = lyrics_fetch::CachedPage(root + QStringLiteral("/search.php?k=")
                                            + UrlEncode(Artist.toLower(), QStringLiteral("+"), true)
                                            + QStringLiteral("&c=artist"));
    if (page.size() < kSite5MinPage)
        return {};
    // Without a result list the reply is taken to be the artist's page itself and is searched for
    // the song straight away.
    if (page.contains(QLatin1String("rtists found"))) {
        const QList<lyrics_pages::Link> artists = lyrics_pages::Site5Artists(page);
        const int best = FindBestTitle(Artist, lyrics_pages::LinkLabels(artists), 0.8);
        if (best < 0)
            return {};
        // The size of this page is not tested here. Site5SongAddress does it and returns an empty
        // address for a page that is too short.
        page = lyrics_fetch::CachedPage(root + artists[best].address);
    }
    const QString address = lyrics_pages::Site5SongAddress(page, Artist, Title);
    if (address.isEmpty())
        return {};
    QString text = lyrics_pages::Site5Text(lyrics_fetch::PlainPage(Http, root + address));
    if (text.isEmpty() || !CleanLyricsText(text))
        return {};
    return text;
}
