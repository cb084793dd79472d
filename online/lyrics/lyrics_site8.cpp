// Site 8: the artist's page of all songs, each song's page, and its printer page.
#include "online/http/url_helpers.h"
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "foundation/text/tokenizer.h"

using lyrics_fetch::UpTo;

namespace {

constexpr int kSite8MinArtistPage = 1000;
constexpr int kSite8MinSongPage = 2000;
constexpr int kMinPrinterPage = 200;
constexpr int kPageNameMax = 100;
constexpr int kTitleDistance = 120;
constexpr int kSite8TitleMax = 100;
constexpr int kPrinterLinkMax = 50;

}  // namespace

QString lyrics_pages::Site8Key(const QString& Artist)
{
    QString key = Artist;
    // Punctuation, blanks and quotes become dashes, as the key is one path segment of the address:
    // a '/' left in "AC/DC" would split it in two.
    ReplaceChars(key, u"&+,/:;=?@{}|\\^~[]\"%#<>!$.` _'", u"-");
    // One pass is not enough for longer runs: "---" becomes "--" first and "-" in the second
    // round.
    while (key.contains(QLatin1String("--")))
        key.replace(QLatin1String("--"), QLatin1String("-"));
    CapitalizeWords(key, u'-');
    return UrlEncode(key, QStringLiteral("-"), true);
}

QList<lyrics_pages::Link> lyrics_pages::Site8Songs(const QString& Page, const QString& Key)
{
    QList<Link> songs;
    // Key must be the very text the page was requested with, because the search is case-sensitive.
    // SearchLyricsSite8 passes the same key to both.
    const QString marker = QStringLiteral("href=\"/lyrics/") + Key + QLatin1Char('/');
    for (qsizetype at = Page.indexOf(marker); at >= 0; at = Page.indexOf(marker, at + 1)) {
        const qsizetype nameStart = at + marker.size();
        // A quote right behind the marker means a link to the artist's folder itself, which names
        // no song.
        if (nameStart >= Page.size() || Page.at(nameStart) == QLatin1Char('"'))
            continue;
        const QString name = UpTo(Page, nameStart, u".", kPageNameMax);
        // The title follows the first dash after the marker: 'href="/lyrics/Abba/123.html"
        // title="Abba - Waterloo Lyrics"' gives the name "123" and the title "Waterloo". A dash
        // more than kTitleDistance characters from the start of the marker is taken to belong to
        // other text, and the link is passed over.
        const qsizetype dash = Page.indexOf(QLatin1Char('-'), nameStart);
        if (name.isEmpty() || dash < 0 || dash - at > kTitleDistance)
            continue;
        const QString title = TrimBlanks(UpTo(Page, dash + 1, u" Lyrics\"", kSite8TitleMax));
        if (!title.isEmpty())
            songs.append(
                {title,
                 QStringLiteral("/lyrics/") + Key + QLatin1Char('/') + name + QStringLiteral(".html")});
    }
    return songs;
}

QString lyrics_pages::Site8PrinterLink(const QString& Page)
{
    if (Page.size() < kSite8MinSongPage)
        return {};
    const qsizetype at = Page.indexOf(QLatin1String("/printer.php?lyric_id="));
    // The cut starts at the marker and not behind it, so the result is a complete address from the
    // root, ready to be joined to it.
    return at < 0 ? QString() : UpTo(Page, at, u"\"", kPrinterLinkMax);
}

QString lyrics_pages::Site8Text(const QString& Page)
{
    if (Page.size() < kMinPrinterPage)
        return {};
    QString text = ExtractBetween(Page, u"<pre>", u"</pre>", static_cast<int>(Page.size()));
    // Carriage returns go before the layout is chosen; otherwise blank lines written as "\r\n\r\n"
    // would escape the "\n\n" search below.
    text.remove(QLatin1Char('\r'));
    if (text.contains(QLatin1String("<br />"))) {
        // Where "<br />" marks the breaks, the source's own line feeds would double them, so they
        // are dropped first.
        text.remove(QLatin1Char('\n'));
        text.replace(QLatin1String("<br />"), QLatin1String("\r\n"));
    } else {
        while (text.contains(QLatin1String("\n\n")))
            text.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    }
    return text;
}

QString SearchLyricsSite8(const QString& Artist, const QString& Title, TkxHTTP& Http)
{
    const QString root = LyricsSiteRoot(8);
    if (root.isEmpty())
        return {};
    const QString key = lyrics_pages::Site8Key(Artist);
    const QString page = lyrics_fetch::CachedPage(
        root + QStringLiteral("/lyrics/") + key + QStringLiteral("/showall.html"), true);
    // A page with this wording counts as a failed lookup, however long it is.
    if (page.size() < kSite8MinArtistPage || page.contains(QLatin1String("and try again")))
        return {};
    const QList<lyrics_pages::Link> songs = lyrics_pages::Site8Songs(page, key);
    QStringList titles;
    for (const auto& song : songs)
        titles.append(song.label);
    const int best = FindBestTitle(Title, titles, 0.8);
    if (best < 0)
        return {};
    // The song's page is fetched just for its printer link, and the lyrics are read from the
    // printer page. An empty or short song page gives an empty link and ends the search here.
    const QString printer
        = lyrics_pages::Site8PrinterLink(lyrics_fetch::PlainPage(Http, root + songs[best].address, true));
    if (printer.isEmpty())
        return {};
    QString text = lyrics_pages::Site8Text(lyrics_fetch::PlainPage(Http, root + printer, true));
    if (text.isEmpty() || !CleanLyricsText(text))
        return {};
    return text;
}
