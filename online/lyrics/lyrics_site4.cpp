// Site 4: an artist page listing printable copies of the songs.
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

using lyrics_fetch::UpTo;

namespace {

constexpr int kSite4MinArtistPage = 1000;
constexpr int kTitleLookBack = 100;
constexpr int kMinPrintable = 500;
constexpr int kSite4MinSongPage = 300;

}  // namespace

// Finds each song by the end of its link's title attribute, then works backwards to the label and
// the address. Entries that don't fit this shape are skipped and the scan goes on.
QList<lyrics_pages::Link> lyrics_pages::Site4Songs(const QString& Page)
{
    QList<Link> songs;
    const QString marker = QStringLiteral(" lyrics printable copy\">");
    for (qsizetype at = Page.indexOf(marker); at >= 0; at = Page.indexOf(marker, at + 1)) {
        const qsizetype title = Page.lastIndexOf(QLatin1String("title=\""), at);
        // A title attribute further back than this is taken to belong to some other element.
        if (title < 0 || at - title > kTitleLookBack)
            continue;
        // The 7 skips the characters of title=" itself. The label runs to the closing quote, so it
        // still includes the words "lyrics printable copy".
        const QString label = UpTo(Page, title + 7, u"\"", kTitleLookBack);
        // The nearest quote before the title attribute closes the href value, and the search then
        // goes back to the quote that opens it. The guards keep negative positions out of
        // lastIndexOf, which would count them from the end of the page.
        const qsizetype hrefEnd = title > 0 ? Page.lastIndexOf(QLatin1Char('"'), title - 1) : -1;
        const qsizetype hrefStart
            = hrefEnd > 0 ? Page.lastIndexOf(QLatin1String("\"http:"), hrefEnd - 1) : -1;
        if (label.isEmpty() || hrefStart < 0)
            continue;
        songs.append({label, Page.mid(hrefStart + 1, hrefEnd - hrefStart - 1)});
    }
    return songs;
}

// The two page kinds have different layouts, so Printable must match the page that was really
// fetched. A missing start marker gives an empty text.
QString lyrics_pages::Site4Text(const QString& Page, bool Printable)
{
    if (Printable) {
        const qsizetype cls = Page.indexOf(QLatin1String("class=\"content\""));
        const qsizetype open = cls < 0 ? -1 : Page.indexOf(QLatin1Char('>'), cls);
        return open < 0 ? QString() : UpTo(Page, open + 1, u"</table>", static_cast<int>(Page.size()));
    }
    const qsizetype comment = Page.indexOf(QLatin1String("comment on"));
    const qsizetype br = comment < 0 ? -1 : Page.indexOf(QLatin1String("<br>"), comment);
    if (br < 0)
        return {};
    // Skips the 4 characters of "<br>".
    const qsizetype start = br + 4;
    const qsizetype table = Page.indexOf(QLatin1String("<table width=\"300"), start);
    if (table < 0)
        return UpTo(Page, start, u"</td>", static_cast<int>(Page.size()));
    // A table inside the lyrics cell is cut out: the text before it is joined to the text after
    // its "</table>" (8 characters), up to the end of the cell. If the table is never closed, only
    // the part before it is kept.
    QString text = Page.mid(start, table - start);
    const qsizetype tableEnd = Page.indexOf(QLatin1String("</table>"), table);
    if (tableEnd >= 0)
        text += UpTo(Page, tableEnd + 8, u"</td>", static_cast<int>(Page.size()));
    return text;
}

QString lyrics_pages::Site4Tidy(QString Text, const QString& Artist, const QString& Title)
{
    // Has to run before the newlines are removed below, because a newline marks the end of the
    // stripped piece.
    Text = StripEnclosedStr(Text, u"Download", u"\n");
    const QString title = Title.toUpper();
    const QString artist = Artist.toUpper();
    // Longer forms come first. Removing the bare title first would break up its quoted forms, and
    // their trailing words would stay in the text. Matching is case-sensitive on upper case, so a
    // title sung in a verse in normal case is kept.
    for (const QString& junk :
         {DoubleQuoted(title) + QStringLiteral(" ? ,"), DoubleQuoted(title) + QStringLiteral(" lyrics"),
          DoubleQuoted(title), title, DoubleQuoted(artist) + QStringLiteral(","), DoubleQuoted(artist),
          artist, QStringLiteral("\"\""), QStringLiteral("? ,")}) {
        if (!junk.isEmpty())
            Text.remove(junk);
    }
    // The raw line ends are dropped next, so the separator needs a markup break of its own to stay
    // on a separate line.
    Text.replace(QStringLiteral("---------------"), QStringLiteral("---------------<BR>"));
    Text.remove(QLatin1Char('\n'));
    Text.remove(QLatin1Char('\r'));
    return Text;
}

QString SearchLyricsSite4(const QString& Artist, const QString& Title, TkxHTTP& Http)
{
    const QString root = LyricsSiteRoot(4);
    if (root.isEmpty())
        return {};
    const QString page = lyrics_fetch::CachedPage(root + QStringLiteral("/lyrics/")
                                                  + MakeSite4Key(Artist, QStringLiteral("_"), true, true)
                                                  + QStringLiteral(".html"));
    if (page.size() < kSite4MinArtistPage || page.contains(QLatin1String("HTTP 404")))
        return {};
    const QList<lyrics_pages::Link> songs = lyrics_pages::Site4Songs(page);
    QStringList labels;
    for (const auto& song : songs)
        labels.append(song.label);
    // The labels are in the same order as songs, so the index found here is valid for both lists.
    const int best = FindBestTitle(Title, labels, 0.8);
    if (best < 0)
        return {};
    QString address = songs[best].address;
    QString songPage = lyrics_fetch::PlainPage(Http, address);
    // Decides both whether a second request is needed and which layout Site4Text expects.
    const bool printable = songPage.size() >= kMinPrintable && !songPage.contains(QLatin1String("404 "));
    if (!printable) {
        // The ordinary page has the same address with "song" in place of "print_song". It is
        // accepted from 300 characters, while the printable one needs 500.
        address.replace(QStringLiteral("print_song"), QStringLiteral("song"));
        songPage = lyrics_fetch::PlainPage(Http, address);
        if (songPage.size() < kSite4MinSongPage || songPage.contains(QLatin1String("404 ")))
            return {};
    }
    QString text = lyrics_pages::Site4Tidy(lyrics_pages::Site4Text(songPage, printable), Artist, Title);
    if (!CleanLyricsText(text))
        return {};
    return text;
}
