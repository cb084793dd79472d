// Site 7: a search that answers the artist's page or a list of matches, the artist's song
// links, and the song's printable part between two comments.
#include "online/http/url_helpers.h"
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

#include <QRegularExpression>

using lyrics_fetch::UpTo;

namespace {

constexpr int kSite7MinPage = 200;
constexpr int kSite7MinSongPage = 5000;
constexpr int kSite7NameMax = 30;
constexpr int kLabelMax = 40;
constexpr int kSite7SongLinkMax = 50;
// Must not be less than kHeaderLines: the header loop in Site7Text reads line kHeaderLines - 1
// without a check of its own.
constexpr int kShortText = 11;
constexpr int kHeaderLines = 7;

}  // namespace

QString lyrics_pages::Site7ArtistAddress(const QString& Reply, const QString& ArtistKey, bool& MatchList)
{
    // Set before any return, because the caller has to tell two empty results apart: with
    // MatchList true it goes on to Site7Artists, with false there is no address at all.
    MatchList = Reply.toLower().contains(QLatin1String("top matches"));
    if (MatchList || ArtistKey.isEmpty())
        return {};
    const qsizetype at = Reply.indexOf(QLatin1String("/lyrics_"));
    const QString name = at < 0 ? QString() : UpTo(Reply, at + 8, u"/", kSite7NameMax);
    if (name.isEmpty())
        return {};
    // A reply containing "/lyrics_abba/" and the key "abba" give "/songs/a/lyrics_abba.htm". The
    // folder is the key's first letter, which is why an empty key is turned away above.
    return QStringLiteral("/songs/") + ArtistKey.left(1) + QStringLiteral("/lyrics_") + name
        + QStringLiteral(".htm");
}

QList<lyrics_pages::Link> lyrics_pages::Site7Artists(const QString& Reply, const QString& ArtistKey)
{
    QList<Link> artists;
    const QString letter = ArtistKey.left(1).toLower();
    // Only links into the folder of the key's first letter are looked at. The key must not be
    // empty, or the marker would no longer name a folder; SearchLyricsSite7 checks that.
    const QString marker = QStringLiteral("href=\"") + letter + QLatin1Char('/');
    for (qsizetype at = Reply.indexOf(marker); at >= 0; at = Reply.indexOf(marker, at + 1)) {
        qsizetype end = -1;
        const QString name = UpTo(Reply, at + marker.size(), u"\"", kSite7NameMax, &end);
        if (name.isEmpty())
            continue;
        // end is the closing quote, so end + 2 steps over "\">" to the link's text. If a tag opens
        // there, three more characters are skipped, the length of "<b>":
        // 'href="a/abba.htm"><b>Abba</b>' gives the label "Abba" and the address
        // "/songs/a/abba.htm".
        qsizetype labelStart = end + 2;
        if (labelStart < Reply.size() && Reply.at(labelStart) == QLatin1Char('<'))
            labelStart += 3;
        const QString label = UpTo(Reply, labelStart, u"<", kLabelMax);
        artists.append({label, QStringLiteral("/songs/") + letter + QLatin1Char('/') + name});
    }
    return artists;
}

QList<lyrics_pages::Link> lyrics_pages::Site7Songs(const QString& Page, const QString& PageAddress)
{
    QList<Link> songs;
    // "/songs/a/abba.htm" splits into "", "songs", "a", "abba" and "htm". The last part is the
    // extension, and the one before it names the folder of the artist's songs, so the marker
    // becomes "/abba/" and base "/songs/a/abba".
    const QStringList parts = PageAddress.split(QRegularExpression(QStringLiteral("[/.]")));
    if (parts.size() <= 2)
        return songs;
    const QString extension = parts.last();
    const QString base = PageAddress.left(PageAddress.size() - extension.size() - 1);
    const QString marker = QLatin1Char('/') + parts.at(parts.size() - 2) + QLatin1Char('/');
    for (qsizetype at = Page.indexOf(marker); at >= 0; at = Page.indexOf(marker, at + 1)) {
        qsizetype end = -1;
        const QString link = UpTo(Page, at + marker.size(), u"\"", kSite7SongLinkMax, &end);
        if (link.isEmpty())
            continue;
        QString label = UpTo(Page, end + 2, u"</a>", kSite7SongLinkMax);
        // A label may be wrapped in the page source; with spaces in place of the line ends its
        // words stay apart for the title comparison.
        label.replace(QLatin1Char('\n'), QLatin1Char(' '));
        label.replace(QLatin1Char('\r'), QLatin1Char(' '));
        // With the base from above, a link "/abba/waterloo.htm" becomes
        // "/songs/a/abba/waterloo.htm", again counted from the site's root.
        songs.append({TrimBlanks(label), base + QLatin1Char('/') + link});
    }
    return songs;
}

QString lyrics_pages::Site7Text(const QString& Page, const QString& Artist, const QString& Title)
{
    if (Page.size() < kSite7MinSongPage)
        return {};
    const qsizetype start = Page.indexOf(QLatin1String("<!-- startprint -->"));
    // 19 is the length of the start comment. The limit is the page's own size, so the length of
    // the lyrics is not capped here.
    QString text = start < 0 ? QString()
                             : UpTo(Page, start + 19, u"<!-- stopprint -->", static_cast<int>(Page.size()));
    // With "<br>" in the text the line ends of the source mean nothing and are dropped. The breaks
    // must be turned into "\r\n" before the tags are stripped, or they would vanish with the other
    // tags.
    if (text.contains(QLatin1String("<br>"))) {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        text.replace(QLatin1String("<br>"), QLatin1String("\r\n"));
        text = StripEnclosedStr(text, u"<", u">");
    } else {
        text = StripEnclosedStr(text, u"<", u">");
        // Repeated because one pass only halves a longer run: four line feeds become two, then
        // one.
        while (text.contains(QLatin1String("\n\n")))
            text.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < kShortText) {
        // The longer wording goes first; after the shorter one was removed, "  Lyrics" would be
        // left behind.
        text.remove(Artist + QStringLiteral(" - ") + Title + QStringLiteral("  Lyrics"));
        text.remove(Artist + QStringLiteral(" - ") + Title);
    } else {
        const QString artist = Artist.toLower();
        const QString title = Title.toLower();
        // Runs backwards so that removing a line does not shift those still to be tested. At least
        // kShortText lines exist here, so the index stays in range even if all seven header lines
        // go.
        for (int i = kHeaderLines - 1; i >= 0; --i) {
            const QString line = lines.at(i).toLower();
            if (line.contains(artist) || line.contains(title))
                lines.removeAt(i);
        }
        text = lines.join(QLatin1Char('\n'));
    }
    // 0x92 is the right single quotation mark in Windows-1252; read as Latin-1 it ends up as a
    // control character instead of an apostrophe.
    text.replace(QChar(0x92), QLatin1Char('\''));
    return text;
}

QString SearchLyricsSite7(const QString& Artist, const QString& Title, TkxHTTP& Http)
{
    const QString root = LyricsSiteRoot(7);
    // The key leaves out a leading "the " because its first letter picks the site's folder: "The
    // Beatles" has to be looked for under "b".
    const QString key = StripPrefixMapped(Artist.toLower(), u"the ", nullptr);
    if (root.isEmpty() || key.isEmpty())
        return {};
    const QString reply = lyrics_fetch::CachedPage(root + QStringLiteral("/songs/find.html?search=")
                                                   + UrlEncode(key, QStringLiteral("+"), true));
    if (reply.size() < kSite7MinPage)
        return {};
    bool matchList = false;
    QString address = lyrics_pages::Site7ArtistAddress(reply, key, matchList);
    // Without a list of matches the reply already is the artist's page, so it is searched directly
    // and no second request is made.
    QString page = reply;
    if (matchList) {
        const QList<lyrics_pages::Link> artists = lyrics_pages::Site7Artists(reply, key);
        // Compared with the full Artist, not the key, and with a stricter threshold than the 0.8
        // for titles: a wrong artist here would make each later step search the wrong page.
        const int best = FindBestTitle(Artist, lyrics_pages::LinkLabels(artists), 0.9);
        if (best < 0)
            return {};
        address = artists[best].address;
        page = lyrics_fetch::CachedPage(root + address);
        if (page.size() < kSite7MinPage)
            return {};
    }
    if (address.isEmpty())
        return {};
    // The address is needed along with the page, since Site7Songs derives from it the folder by
    // which it recognises song links.
    const QList<lyrics_pages::Link> songs = lyrics_pages::Site7Songs(page, address);
    const int best = FindBestTitle(Title, lyrics_pages::LinkLabels(songs), 0.8);
    if (best < 0)
        return {};
    QString text
        = lyrics_pages::Site7Text(lyrics_fetch::PlainPage(Http, root + songs[best].address), Artist, Title);
    if (text.isEmpty() || !CleanLyricsText(text))
        return {};
    return text;
}
