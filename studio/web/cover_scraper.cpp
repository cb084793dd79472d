/*
 * Finds cover-picture addresses in a page's HTML by plain text search, without parsing the markup.
 * FindCoverAddresses walks a table that pairs a marker text with a builder function. The first
 * marker present picks the builder, which cuts a name or address out of the text around that
 * position and completes it. A builder returns nothing when the text lacks the expected shape. No
 * state is kept between calls, and no address is checked to exist.
 */
#include "studio/web/cover_scraper.h"

#include <QRegularExpression>

#include <optional>

namespace coverscraper {

// The text from `from` up to (not including) the next `stop`, looked for within maxLength
// characters (-1: anywhere). None when it is not found, or when a '>' comes first: the name
// would then run out of its attribute into the markup.
std::optional<QString> TextUpTo(const QString& html, qsizetype from, QChar stop, qsizetype maxLength = -1)
{
    // The limit counts from `from` and is cut to the page's end: 50 characters from position 980
    // of a 1000-character page end at 1000. The stop character must lie inside it.
    const qsizetype end = maxLength < 0 ? html.size() : std::min(html.size(), from + maxLength);
    for (qsizetype i = from; i < end; ++i) {
        if (html.at(i) == stop)
            return html.mid(from, i - from);
        if (html.at(i) == QLatin1Char('>'))
            return std::nullopt;
    }
    return std::nullopt;
}

int Add(QStringList& addresses, const QStringList& found)
{
    addresses.append(found);
    return static_cast<int>(found.size());
}

std::optional<QStringList> ShopA(const QString& html, qsizetype at, qsizetype length,
                                 const TCoverSiteHosts& hosts)
{
    const qsizetype sku = at + length;
    if (sku + 8 > html.size())
        return std::nullopt;
    // The last three of the eight characters also name the folder, so 12345678 gives
    // 678/12345678.jpg.
    return QStringList {hosts.ShopA + QStringLiteral("/db_assets/large_images/") + html.mid(sku + 5, 3)
                        + QLatin1Char('/') + html.mid(sku, 8) + QStringLiteral(".jpg")};
}

std::optional<QStringList> ShopB(const QString& html, qsizetype at, qsizetype length,
                                 const TCoverSiteHosts& hosts)
{
    // The picture name ("B000031W3F.03.MZZZZZZZ.jpg") starts 23 characters before the end of
    // its size marker.
    const qsizetype start = at + length - 23;
    // Both size markers are 10 characters long, so the name starts 13 before the marker. A marker
    // nearer the top of the page cannot have a whole name before it.
    if (start < 0)
        return std::nullopt;
    const std::optional<QString> name = TextUpTo(html, start, QLatin1Char('"'));
    if (!name)
        return std::nullopt;
    const QStringList parts = name->split(QLatin1Char('.'));
    // The example name splits into B000031W3F, 03, MZZZZZZZ and jpg. With fewer than four parts
    // the number or the extension would be missing.
    if (parts.size() < 4)
        return std::nullopt;
    const QString stem
        = hosts.ShopB + QStringLiteral("/images/P/") + parts.at(0) + QLatin1Char('.') + parts.at(1);
    return QStringList {stem + QStringLiteral(".LZZZZZZZ.") + parts.last(),
                        stem + QStringLiteral(".BACK.LZZZZZZZ.") + parts.last()};
}

std::optional<QStringList> LargeVariant(const QString& html, qsizetype at, qsizetype length,
                                        const TCoverSiteHosts&)
{
    // The marker sits in the middle of the address, so the start is sought backwards to the
    // opening quote and the end forwards to the closing one, within 50 characters.
    const qsizetype open = html.lastIndexOf(QLatin1Char('"'), at);
    if (open < 0)
        return std::nullopt;
    const std::optional<QString> rest = TextUpTo(html, at + length, QLatin1Char('"'), 50);
    if (!rest)
        return std::nullopt;
    QString address = html.mid(open + 1, at + length - open - 1) + *rest;
    return QStringList {address.replace(QLatin1String("SCM"), QLatin1String("SCL"))};
}

std::optional<QStringList> ShopBImage(const QString& html, qsizetype at, qsizetype, const TCoverSiteHosts&)
{
    const std::optional<QString> address = TextUpTo(html, at, QLatin1Char('"'));
    return address ? std::optional<QStringList>(QStringList {*address}) : std::nullopt;
}

std::optional<QStringList> SiteC(const QString& html, qsizetype at, qsizetype length,
                                 const TCoverSiteHosts& hosts)
{
    if (at + length + 7 > html.size())
        return std::nullopt;
    return QStringList {hosts.SiteC + QStringLiteral("/cover/") + html.mid(at + length, 7)
                        + QStringLiteral(".html")};
}

std::optional<QStringList> SiteD(const QString& html, qsizetype at, qsizetype, const TCoverSiteHosts&)
{
    const std::optional<QString> address = TextUpTo(html, at, QLatin1Char('"'), 200);
    return address ? std::optional<QStringList>(QStringList {*address}) : std::nullopt;
}

std::optional<QStringList> SiteE(const QString& html, qsizetype at, qsizetype length,
                                 const TCoverSiteHosts& hosts)
{
    std::optional<QString> name = TextUpTo(html, at + length, QLatin1Char('.'));
    if (!name)
        return std::nullopt;
    // One leading s is dropped to get the name of the picture asked for: s1234 gives 1234.jpg.
    if (name->startsWith(QLatin1Char('s')))
        name->remove(0, 1);
    return QStringList {hosts.SiteE + QStringLiteral("/album_images/") + *name + QStringLiteral(".jpg")};
}

std::optional<QStringList> SiteF(const QString& html, qsizetype at, qsizetype length,
                                 const TCoverSiteHosts& hosts)
{
    const std::optional<QString> name = TextUpTo(html, at + length, QLatin1Char('.'));
    if (!name)
        return std::nullopt;
    return QStringList {hosts.SiteF + QStringLiteral("/coversbig/") + *name + QStringLiteral(".jpg")};
}

std::optional<QStringList> SiteG(const QString& html, qsizetype at, qsizetype, const TCoverSiteHosts& hosts)
{
    // The opening quote must lie within the 100 characters before the marker. A missing quote
    // gives -1, which is below `from` and is refused too.
    const qsizetype from = std::max<qsizetype>(0, at - 100);
    const qsizetype open = html.lastIndexOf(QLatin1Char('"'), at);
    if (open < from)
        return std::nullopt;
    QString path = html.mid(open + 1, at - open - 1);
    if (path.contains(QLatin1Char('>')))
        return std::nullopt;
    if (path.startsWith(QLatin1Char('/')))
        path.prepend(hosts.SiteG);
    // Only the front picture is named by the page; the other seven names are formed after its
    // pattern and may not exist.
    QStringList found;
    for (const char* suffix : {"-front.jpg", "-back.jpg", "-cd.jpg", "-in01.jpg", "-in02.jpg", "-in03.jpg",
                               "-in04.jpg", "-in05.jpg"})
        found.append(path + QLatin1String(suffix));
    return found;
}

// Site F's small pictures are listed for many albums on one page: only one near a word of the
// album counts.
bool NearAlbumWord(const QString& html, qsizetype at, const QStringList& words)
{
    const qsizetype from = std::max<qsizetype>(0, at - 50);
    const QString window = html.mid(from, at + 10 - from);
    for (const QString& word : words) {
        // Words of three letters or fewer would match too easily and are passed over; longer ones
        // are compared by their first 10 letters. An album made only of short words therefore gets
        // no site F picture.
        if (word.size() > 3 && window.contains(word.left(10), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

using TBuilder = std::optional<QStringList> (*)(const QString&, qsizetype, qsizetype, const TCoverSiteHosts&);

}  // namespace coverscraper

int FindCoverAddresses(const QString& bodyHtml, const QString& albumText, QStringList& addresses,
                       const TCoverSiteHosts& hosts)
{
    using namespace coverscraper;
    const QStringList words = albumText.split(QRegularExpression(QStringLiteral("[ -]")), Qt::SkipEmptyParts);
    // The table is built on each call because two of the markers contain a host from the
    // configuration.
    const struct {
        QString Marker;
        TBuilder Build;
    } markers[] = {
        {QStringLiteral("/retail/large_image.asp?sku="), ShopA},
        {QStringLiteral(".MZZZZZZZ."), ShopB},
        {QStringLiteral(".LZZZZZZZ."), ShopB},
        {QStringLiteral("_SCMZZZZZZZ_"), LargeVariant},
        {hosts.ShopB + QStringLiteral("/images/P/"), ShopBImage},
        {QStringLiteral("popupCover('"), SiteC},
        {hosts.SiteD + QStringLiteral("/00/amg/cov200/"), SiteD},
        {QStringLiteral("/album_images/"), SiteE},
        {QStringLiteral("covers180/"), SiteF},
        {QStringLiteral("-front.jpg\""), SiteG},
    };
    // Points at the site F row by its index, so a row added or removed above it must change this
    // 8.
    const auto& siteF = markers[8];
    for (const auto& m : markers) {
        qsizetype at = bodyHtml.indexOf(m.Marker);
        if (&m == &siteF) {
            // A picture with no album word near it is stepped over; when none is left `at` is -1
            // and the next marker gets its turn.
            while (at >= 0 && !NearAlbumWord(bodyHtml, at, words))
                at = bodyHtml.indexOf(m.Marker, at + 1);
        }
        if (at < 0)
            continue;
        const std::optional<QStringList> found = m.Build(bodyHtml, at, m.Marker.size(), hosts);
        // A marker whose builder gives nothing ends the search with 0; the later markers are not
        // tried.
        return found ? Add(addresses, *found) : 0;
    }
    return 0;
}
