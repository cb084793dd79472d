// Site 6: an index of artists, and one page per artist holding all of its songs.
#include "online/lyrics/lyrics_fetch.h"
#include "online/lyrics/lyrics_sites.h"
#include "online/lyrics/lyrics_text.h"

#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

using lyrics_fetch::UpTo;

namespace {

constexpr int kSite6MinPage = 1000;
constexpr int kSearchStart = 100;
// A hit that reaches into the last 51 characters of a page does not count, neither in the artist
// index nor when a song's anchor is looked up.
constexpr int kIgnoredTail = 51;
constexpr int kSite6LinkMax = 100;
constexpr int kSite6TitleMax = 60;
constexpr int kFontDistance = 500;
constexpr int kLyricsMax = 10000;

// The first occurrence at or after `from` that ends before `limit`; -1 when none.
qsizetype findBefore(const QString& text, QStringView what, qsizetype from, qsizetype limit)
{
    const qsizetype at = text.indexOf(what, from);
    return at >= 0 && at + what.size() <= limit ? at : -1;
}

}  // namespace

QString lyrics_pages::Site6ArtistLink(const QString& Page, const QString& Artist)
{
    // The search runs on a lower-cased copy without bold tags, so "<b>Abba</b>" still stands
    // directly behind the "\">" of its link. The returned link is cut from this copy and is
    // therefore lower-case as well.
    QString index = Page;
    index.remove(QLatin1String("<b>"));
    index.remove(QLatin1String("</b>"));
    index = index.toLower();
    if (index.size() < kSite6MinPage)
        return {};
    const qsizetype limit = index.size() - kIgnoredTail;
    const QString artist = Artist.toLower();
    qsizetype at = findBefore(index, QString(QStringLiteral("\">") + artist), kSearchStart, limit);
    // The ReverseWords form of the name is tried only when the name as given was not found, over
    // the same stretch of the page.
    if (at < 0)
        at = findBefore(index, QString(QStringLiteral("\">") + ReverseWords(artist, u' ')), kSearchStart,
                        limit);
    if (at < 0)
        return {};
    // The name is the link's text, so the nearest "<a href=" before it opens the wanted link. The
    // test below also catches -1, when there is none.
    const qsizetype href = index.lastIndexOf(QLatin1String("<a href="), at);
    if (href < kSearchStart)
        return {};
    // 8 is the length of "<a href=". The address is read as an unquoted value that ends at the
    // space before the next attribute.
    return UpTo(index, href + 8, u" ", kSite6LinkMax);
}

QString ExtractSite6Lyrics(const QString& Page, const QString& Title)
{
    QString page = Page;
    page.remove(QLatin1Char('\n'));
    page.remove(QLatin1Char('\r'));
    if (page.size() < kSite6MinPage)
        return {};
    QStringList instrumentals;
    const QString mark = QStringLiteral(" ( Instrumental )");
    for (qsizetype at = page.indexOf(mark); at >= 0; at = page.indexOf(mark, at + 1)) {
        // The title is what stands between the last '>' and the mark: in ">Intro ( Instrumental )"
        // gt is 0 and at is 6, so five characters, "Intro", are taken. A longer stretch than
        // kSite6TitleMax is not taken for a title.
        const qsizetype gt = page.lastIndexOf(QLatin1Char('>'), at);
        if (gt >= 0 && at - gt - 1 <= kSite6TitleMax)
            instrumentals.append(DecodeHtmlEntities(page.mid(gt + 1, at - gt - 1)));
    }
    if (instrumentals.isEmpty())
        return {};
    // This comes before the anchor search, so a marked song is answered without looking for any
    // text. TLyrics compares stored records with exactly this wording.
    for (const QString& name : instrumentals) {
        if (TitleSimilarity(Title, name, true) > 0.8)
            return QStringLiteral("[Instrumental]");
    }
    QStringList anchors;
    QStringList titles;
    for (qsizetype at = page.indexOf(QLatin1String("<a href=")); at >= 0;
         at = page.indexOf(QLatin1String("<a href="), at + 1)) {
        const QString link = UpTo(page, at + 8, u"</a>", kSite6TitleMax);
        const qsizetype gt = link.indexOf(QLatin1Char('>'));
        if (gt < 0)
            continue;
        // The piece "#s1>Waterloo" splits into anchor "#s1" and title "Waterloo". Both lists grow
        // together, so the index that FindBestTitle gives for titles is valid for anchors too.
        anchors.append(link.left(gt));
        titles.append(TrimBlanks(DecodeHtmlEntities(link.mid(gt + 1))));
    }
    const int best = FindBestTitle(Title, titles, 0.8);
    if (best < 0)
        return {};
    QString anchor = anchors[best];
    // The list links to "#s1" while the target is written "<a name=s1", so the '#' has to go
    // before the lookup.
    anchor.remove(QLatin1Char('#'));
    const qsizetype limit = page.size() - kIgnoredTail;
    const qsizetype name = findBefore(page, QString(QStringLiteral("<a name=") + anchor), 0, limit);
    // The lyrics are the first font element behind the anchor. One that starts more than
    // kFontDistance characters later is taken to belong to something else.
    const qsizetype font = name < 0 ? -1 : page.indexOf(QLatin1String("<font"), name);
    if (font < 0 || font - name > kFontDistance)
        return {};
    const qsizetype open = page.indexOf(QLatin1Char('>'), font);
    QString text = open < 0 ? QString() : UpTo(page, open + 1, u"</font>", kLyricsMax);
    if (text.isEmpty() || !CleanLyricsText(text))
        return {};
    return text;
}

// The client stays unnamed because both pages come through CachedPage. An empty page needs no test
// here: it fails the size check of the parser it is handed to.
QString SearchLyricsSite6(const QString& Artist, const QString& Title, TkxHTTP&)
{
    const QString root = LyricsSiteRoot(6);
    if (root.isEmpty())
        return {};
    const QString link
        = lyrics_pages::Site6ArtistLink(lyrics_fetch::CachedPage(root + QLatin1Char('/')), Artist);
    if (link.isEmpty())
        return {};
    return ExtractSite6Lyrics(lyrics_fetch::CachedPage(root + link), Title);
}
