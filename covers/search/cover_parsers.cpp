/*
 * Finds picture addresses in downloaded pages by plain text search, without parsing the HTML.
 * ParseResultPage walks the marker table and passes each occurrence to the handler for its index,
 * which appends to the shared result list and says whether the marker is finished. The functions
 * for Discogs, Amazon and eMusic stand apart from that scan, and each reads one page layout. A
 * piece that is missing or too far away mostly means that the candidate is skipped, not that an
 * error is reported.
 */
#include "covers/search/cover_parsers.h"

#include "covers/search/cover_search_hosts.h"
#include "foundation/text/formatting.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"

#include <algorithm>

// The positions are fixed: parseResultMarker switches on the index, and ParseResultPage treats 5
// and 9 as the image-search markers. They also set the order in which addresses are found.
const QString gResultPageMarkers[kResultMarkerCount] = {
    QStringLiteral("db_assets/large_images/"),
    QStringLiteral("db_assets/prod_images/"),
    QStringLiteral("_SCMZZZZZZZ_"),
    QStringLiteral("_SCLZZZZZZZ_"),
    QStringLiteral(".THUMBZZZ."),
    QStringLiteral("href=/imgres?imgurl="),
    QStringLiteral(".MZZZZZZZ."),
    QStringLiteral(".LZZZZZZZ."),
    QStringLiteral("._SCTHUMBZZZ_."),
    QStringLiteral(".Img("),
    QStringLiteral("._SCTHUMBZZZ_V"),
};

namespace {

// How far the European image-id markers look back from their end: the length of a sample id
// such as "B000031W3F.03.MZZZZZZZ.".
constexpr int kEuropeanIdLength = 23;
constexpr int kSmallestSearchSide = 120;
constexpr double kSearchRatioLow = 0.85;
constexpr double kSearchRatioHigh = 1.15;
constexpr int kFullListSize = 5;
constexpr double kShopMatch = 0.7;
constexpr int kShopAffixLength = 6;
constexpr int kKeyLength = 30;

// The position of `what` at or after `from` when it lies wholly within `limit` characters
// after `from`; -1 otherwise.
qsizetype findWithin(const QString& text, const QString& what, qsizetype from, qsizetype limit,
                     Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (from < 0 || from > text.size())
        return -1;
    const qsizetype at = text.indexOf(what, from, cs);
    // The end of the match counts, not its start: from 100 with a limit of 50, ".jpg" may start at
    // 146 at the latest. The first match is the nearest, so if it is too far, no later one can
    // fit.
    if (at < 0 || at + what.size() > from + limit)
        return -1;
    return at;
}

// The last occurrence starting at or before `from` (from < 0: none).
qsizetype findBack(const QString& text, const QString& what, qsizetype from,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (from < 0)
        return -1;
    return text.lastIndexOf(what, std::min(from, text.size()), cs);
}

qsizetype findBack(const QString& text, QChar what, qsizetype from)
{
    if (from < 0)
        return -1;
    return text.lastIndexOf(what, std::min(from, text.size() - 1));
}

// Holds references to the arguments of ParseResultPage, so it must not outlive that call.
struct TPageScan {
    const QString& page;
    const QString& artist;
    const QString& title;
    QStringList titleWords;
    TPageAddresses& result;
};

void addPlain(TPageScan& scan, const QString& address)
{
    // Plain addresses keep the order in which they are found, with area 0 and no check for
    // duplicates.
    scan.result.append({address, 0});
}

// Image-search results: ordered by area, largest first; once the list is full, only pictures
// larger than its smallest get in.
void addBySize(TPageScan& scan, QString address, int width, int height)
{
    // This also keeps a zero width out of the division below; sizes that could not be read as
    // numbers arrive as 0 and end here.
    if (width < kSmallestSearchSide || height < kSmallestSearchSide)
        return;
    const double ratio = double(height) / double(width);
    if (ratio < kSearchRatioLow || ratio > kSearchRatioHigh || address.size() <= 4)
        return;
    // The scheme is added before the duplicate check, so that addresses are compared in the form
    // in which they are stored.
    if (!address.contains(QStringLiteral("www.")) && !address.contains(QStringLiteral("http:")))
        address.prepend(QStringLiteral("http://"));
    const qint64 area = qint64(width) * height;
    TPageAddresses& list = scan.result;
    for (const TPageAddress& entry : list) {
        if (entry.Address == address)
            return;
    }
    // The limit applies from six entries on. Nothing is dropped for a larger newcomer; the list
    // just grows.
    if (list.size() > kFullListSize && list.last().Area >= area)
        return;
    qsizetype at = 0;
    // Equal areas stay in order of arrival: with 250000 and 90000 in the list, another 90000 goes
    // third.
    while (at < list.size() && list[at].Area >= area)
        ++at;
    list.insert(at, {address, area});
}

// Height from "&h=" to "&w=", width from there to the next "&"; false when a piece is missing.
bool readSearchSize(const QString& text, qsizetype from, int& width, int& height)
{
    const qsizetype h = text.indexOf(QStringLiteral("&h="), from);
    if (h < 0)
        return false;
    const qsizetype w = text.indexOf(QStringLiteral("&w="), h + 3);
    if (w < 0)
        return false;
    const qsizetype end = text.indexOf(u'&', w + 3);
    if (end < 0)
        return false;
    // Everything between the two names must be the number: "&h=300&w=320&" reads as 300 and 320,
    // but in "&h=300&x=1&w=320&" the height is not a number and becomes 0.
    height = text.mid(h + 3, w - h - 3).toInt();
    width = text.mid(w + 3, end - w - 3).toInt();
    return true;
}

// Widens the marker to a whole address: back to the nearest "http:" and on to a ".jpg" that ends
// within 50 characters. The address may have at most 153 characters. The first one that fits ends
// the marker; otherwise the next occurrence is tried.
bool fullAddress(TPageScan& scan, qsizetype e)
{
    const qsizetype http = findBack(scan.page, QStringLiteral("http:"), e, Qt::CaseInsensitive);
    const qsizetype jpg = findWithin(scan.page, QStringLiteral(".jpg"), e, 50);
    if (http < 0 || jpg < 0 || jpg + 4 - http >= 154)
        return false;
    addPlain(scan, scan.page.mid(http, jpg + 4 - http));
    return true;
}

bool productImage(TPageScan& scan, qsizetype e)
{
    // Three characters, a separator and eight more are read after the marker: "123/12345678"
    // becomes "/db_assets/large_images/123/12345678.jpg" on the shop's image host.
    if (e + 12 > scan.page.size())
        return false;
    addPlain(scan,
             CoverHostRoot(TCoverHost::BuyShopImages) + QStringLiteral("/db_assets/large_images/")
                 + scan.page.mid(e, 3) + u'/' + scan.page.mid(e + 4, 8) + QStringLiteral(".jpg"));
    return true;
}

// The quotes around a marker: the opening one at or before E, the closing one within 50
// characters after it.
bool quotesAround(const QString& page, qsizetype e, qsizetype& open, qsizetype& close)
{
    open = findBack(page, u'"', e);
    if (open < 0 || open == 1)
        return false;
    // A quote directly behind the marker is taken as the opening one, so the search for the
    // closing one must start after it.
    close = findWithin(page, QStringLiteral("\""), std::max(e, open + 1), 50);
    // True only says that the opening quote was found. The closing one may be missing, which
    // leaves close at -1, and callers must test for that.
    return true;
}

bool quotedMedium(TPageScan& scan, qsizetype e)
{
    qsizetype open = -1;
    qsizetype close = -1;
    if (!quotesAround(scan.page, e, open, close))
        return false;
    QString address;
    // Turns "_SCMZZZZZZZ_" into "_SCLZZZZZZZ_", the form quotedLarge looks for. The replacement
    // covers the whole quoted text, so SCM elsewhere in it changes too.
    if (close >= 0)
        address
            = scan.page.mid(open + 1, close - open - 1).replace(QStringLiteral("SCM"), QStringLiteral("SCL"));
    addPlain(scan, address);
    return true;
}

bool quotedLarge(TPageScan& scan, qsizetype s, qsizetype e)
{
    qsizetype open = -1;
    qsizetype close = -1;
    if (!quotesAround(scan.page, e, open, close))
        return false;
    QString address;
    if (close >= 0) {
        // The marker's own dot would double it; the dot that ends the picture's name comes
        // before the marker.
        const qsizetype dot = findBack(scan.page, u'.', s - 1);
        // What stands between the dot and the marker is left out: "a/ID.03x_SCLZZZZZZZ_.jpg" gives
        // "a/ID._SCLZZZZZZZ_.jpg". A dot before the opening quote belongs to other text and gives
        // no address.
        if (dot > open)
            address = scan.page.mid(open + 1, dot - open) + scan.page.mid(s, close - s);
    }
    addPlain(scan, address);
    return true;
}

QString trimmedBeforeLess(const QString& page, qsizetype from)
{
    const qsizetype less = findWithin(page, QStringLiteral("<"), from, 100);
    if (less < 0)
        return {};
    // The character just before the "<" is left out as well, so a name followed by a line break
    // and a tag comes back whole.
    return page.mid(from, std::max<qsizetype>(0, less - 1 - from)).trimmed();
}

// The artist a shop result names after its link text; `backCovers` when the shop shows back
// covers too. False when the page names none.
bool shopResultArtist(const TPageScan& scan, qsizetype linkEnd, QString& artist, bool& backCovers)
{
    const QString& page = scan.page;
    backCovers = false;
    if (page.contains(QStringLiteral("<title>") + QString::fromUtf16(kGermanAmazonShop))) {
        backCovers = true;
        const qsizetype von = findWithin(page, QStringLiteral("von"), linkEnd, 300);
        if (von < 0)
            return false;
        artist = trimmedBeforeLess(page, von + 3);
        return !artist.isEmpty();
    }
    // The German wordings are tried before the general ones, because they also tell that the shop
    // has back covers. allLength is the length of the wording that matched, 4 or 14, and the
    // search for the semicolon starts behind it.
    qsizetype all = findWithin(page, QStringLiteral(";von"), linkEnd, 300);
    qsizetype allLength = 4;
    if (all < 0) {
        all = findWithin(page, QStringLiteral("Alle Produkte:"), linkEnd, 300);
        allLength = 14;
    }
    if (all >= 0) {
        backCovers = true;
        const qsizetype semi = findWithin(page, QStringLiteral(";"), all + allLength, 10);
        if (semi < 0) {
            // With no semicolon near, the name cannot be located. The searched artist stands in
            // for it, so thumbnail compares that name with itself and the title decides.
            artist = scan.artist;
            return true;
        }
        artist = trimmedBeforeLess(page, semi + 1);
        return !artist.isEmpty();
    }
    const qsizetype named = findWithin(page, QStringLiteral("artist"), linkEnd, 300);
    if (named >= 0) {
        const qsizetype close = findWithin(page, QStringLiteral("</a>"), named, 300);
        if (close < 0)
            return false;
        // The name is the text of the link that contains the word "artist": the last ">" before
        // "</a>" opens it, and it must come after that word.
        const qsizetype start = findBack(page, u'>', close - 1);
        if (start < named)
            return false;
        artist = page.mid(start + 1, close - start - 1);
        return true;
    }
    const qsizetype by = findWithin(page, QStringLiteral("by "), linkEnd, 300);
    if (by < 0)
        return false;
    artist = trimmedBeforeLess(page, by + 3);
    return !artist.isEmpty();
}

bool sameShopText(double similarity, const QString& keyA, const QString& keyB)
{
    return similarity >= kShopMatch || IsPrefixOrSuffix(keyA, keyB, kShopAffixLength, false);
}

// Takes the picture's id from the thumbnail address, finds the id again in the result's text link,
// and compares the link text with the title and the name after it with the artist. Addresses are
// added only when both agree, and that ends the marker.
bool thumbnail(TPageScan& scan, qsizetype s, qsizetype e)
{
    const QString& page = scan.page;
    const qsizetype slash = findBack(page, u'/', s - 1);
    if (slash < 0)
        return false;
    const qsizetype dot = page.indexOf(u'.', slash + 1);
    if (dot < 0 || dot <= slash + 1)
        return false;
    const QString id = page.mid(slash + 1, dot - slash - 1);
    const qsizetype quote = findBack(page, u'"', slash - 1);
    const QString stem = page.mid(quote + 1, s - quote - 1);
    const qsizetype again = findWithin(page, id, e, 500);
    if (again < 0)
        return false;
    const qsizetype close = page.indexOf(QStringLiteral("</a>"), again + id.size());
    if (close < 0)
        return false;
    qsizetype end = close;
    // Steps back over a closing tag of four characters such as "</b>". Of a "</span>" this leaves
    // "</s", which is removed from the link text further down.
    if (end > 0 && page[end - 1] == u'>')
        end -= 4;
    while (end > 0 && (page[end - 1] == u'\r' || page[end - 1] == u'\n' || page[end - 1] == u' '))
        --end;
    // With no ">" before the text, findBack answers -1 and the link text starts at 0.
    const qsizetype start = end > 0 ? findBack(page, u'>', end - 1) + 1 : 0;
    const QString linkText
        = page.mid(start, std::max<qsizetype>(0, end - start)).remove(QStringLiteral("</s"));

    QString artist;
    bool backCovers = false;
    if (!shopResultArtist(scan, close, artist, backCovers))
        return false;

    const QString titleKey = MakeAlbumKey(scan.title, true, kKeyLength, false, false, false);
    const QString artistKey = MakeArtistKey(scan.artist, true, kKeyLength);
    // With both keys this short there is nothing to tell one result from another.
    if (titleKey.size() < 2 && artistKey.size() < 2)
        return false;
    // A title of up to three characters that equals its own key is not compared, and the artist
    // alone decides.
    if (!(scan.title.size() <= 3 && scan.title == titleKey)) {
        const QString linkKey = MakeAlbumKey(linkText, true, kKeyLength, false, false, false);
        if (!sameShopText(AlbumKeySimilarity(titleKey, linkKey, false), titleKey, linkKey))
            return false;
    }
    const QString foundKey = MakeArtistKey(artist, true, kKeyLength);
    if (!sameShopText(ArtistKeySimilarity(artistKey, foundKey, false), artistKey, foundKey))
        return false;
    addPlain(scan, stem + QStringLiteral(".LZZZZZZZ.jpg"));
    if (backCovers)
        addPlain(scan, stem + QStringLiteral(".BACK.LZZZZZZZ.jpg"));
    return true;
}

void searchLink(TPageScan& scan, qsizetype e)
{
    const qsizetype amp = scan.page.indexOf(u'&', e);
    if (amp < 0)
        return;
    int width = 0;
    int height = 0;
    if (!readSearchSize(scan.page, amp, width, height))
        return;
    // The address is what stands between the marker and the first "&"; the sizes come from the
    // parameters after it. No title is compared here, only size and shape.
    addBySize(scan, scan.page.mid(e, amp - e), width, height);
}

void europeanId(TPageScan& scan, qsizetype e)
{
    // The marker is only the tail of the id, so the start is found by counting back 23 characters
    // from its end.
    const qsizetype start = e - kEuropeanIdLength;
    if (start < 0)
        return;
    const qsizetype quote = scan.page.indexOf(u'"', start);
    if (quote < 0)
        return;
    const qsizetype gt = scan.page.indexOf(u'>', start);
    // A tag that ends before the next quote means that the start does not lie inside a quoted
    // address.
    if (gt >= 0 && gt < quote)
        return;
    const QStringList parts = scan.page.mid(start, quote - start).split(u'.');
    // "B000031W3F.03.MZZZZZZZ.jpg" splits into four parts: the first two form the head, the last
    // is the extension, and the size part between them is replaced.
    if (parts.size() <= 3)
        return;
    const QString head = CoverHostRoot(TCoverHost::AmazonEuropeImages) + QStringLiteral("/images/P/")
        + parts[0] + u'.' + parts[1];
    addPlain(scan, head + QStringLiteral(".LZZZZZZZ.") + parts.last());
    addPlain(scan, head + QStringLiteral(".BACK.LZZZZZZZ.") + parts.last());
}

// Answers how far the scan moves on from E.
qsizetype scriptEntry(TPageScan& scan, qsizetype e)
{
    const qsizetype end = scan.page.indexOf(QStringLiteral(");"), e);
    if (end < 0)
        return 0;
    const QString entry = scan.page.mid(e, end - e);
    // The scan goes on 20 characters before the entry's end: an entry of 300 characters moves it
    // 280. Without a ");" it moves on from the marker's end only.
    const qsizetype skip = std::max<qsizetype>(0, entry.size() - 20);
    const QStringList parts = entry.split(u'"', Qt::SkipEmptyParts);
    // Parts up to index 12 are read below, so at least 13 are needed. Empty strings are not
    // counted, which shifts the later indexes.
    if (parts.size() <= 12)
        return skip;
    int width = 0;
    int height = 0;
    if (!readSearchSize(parts[0], 0, width, height))
        return skip;
    static const QString kExtensions[]
        = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"), QStringLiteral(".bmp"), QStringLiteral(".png"),
           QStringLiteral(".gif")};
    QString address;
    for (int i = 4; i <= 8; ++i) {
        const QString lower = parts[i].toLower();
        // Later parts win: if several of the five look like picture names, the last one is taken,
        // in its original case.
        if (std::any_of(std::begin(kExtensions), std::end(kExtensions),
                        [&](const QString& ext) { return lower.contains(ext); }))
            address = parts[i];
    }
    if (address.size() <= 4)
        return skip;
    int score = 0;
    for (int i = 9; i <= 12; ++i) {
        if (parts[i].contains(QStringLiteral("<b>")))
            score = CountTitleWordsIn(scan.titleWords, parts[i]);
    }
    score = std::max(score, CountTitleWordsIn(scan.titleWords, address));
    // At least one title word must appear in a text with "<b>" or in the address. A title made
    // only of words under three letters scores 0, so its entries are not added.
    if (score > 0)
        addBySize(scan, address, width, height);
    return skip;
}

// Reads one marker occurrence at s (E = its end); true ends the scan for this marker.
// `next` is where the scan goes on.
bool parseResultMarker(TPageScan& scan, int index, qsizetype s, qsizetype& next)
{
    const qsizetype e = s + gResultPageMarkers[index].size();
    next = e;
    // The first group of handlers is content with one good hit and returns true then. The
    // image-search and European id handlers return false, so that each occurrence on the page is
    // read.
    switch (index) {
    case 0:
        return fullAddress(scan, e);
    case 1:
        return productImage(scan, e);
    case 2:
        return quotedMedium(scan, e);
    case 3:
        return quotedLarge(scan, s, e);
    case 4:
    case 8:
    case 10:
        return thumbnail(scan, s, e);
    case 5:
        searchLink(scan, e);
        return false;
    case 6:
    case 7:
        europeanId(scan, e);
        return false;
    case 9:
        next = e + scriptEntry(scan, e);
        return false;
    default:
        return true;
    }
}

}  // namespace

int CountTitleWordsIn(const QStringList& titleWords, const QString& text)
{
    int count = 0;
    for (const QString& word : titleWords) {
        if (word.size() < 3)
            continue;
        const qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        const qsizetype after = at + word.size();
        // Whole words count: "moon" is found in "dark-moon.jpg" but not in "moonlight".
        if ((at == 0 || !IsLetterOrDigit(text[at - 1]))
            && (after == text.size() || !IsLetterOrDigit(text[after])))
            ++count;
    }
    return count;
}

void ParseResultPage(const QString& artist, const QString& title, const QString& page, TPageAddresses& result,
                     int fromIndex, int toIndex, bool imageSearch)
{
    TPageScan scan {page, artist, title, title.split(u' ', Qt::SkipEmptyParts), result};
    if (imageSearch) {
        // An image search ignores the caller's range and uses a single marker: 9 when the page has
        // script entries, else 5.
        fromIndex = toIndex = page.contains(gResultPageMarkers[9]) ? 9 : 5;
    }
    fromIndex = std::max(fromIndex, 0);
    toIndex = std::min(toIndex, kResultMarkerCount - 1);
    for (int index = fromIndex; index <= toIndex; ++index) {
        // Shop pages skip the two image-search markers even when the range includes them.
        if (!imageSearch && (index == 5 || index == 9))
            continue;
        const QString& marker = gResultPageMarkers[index];
        qsizetype at = page.indexOf(marker);
        while (at >= 0) {
            qsizetype next = at + marker.size();
            if (parseResultMarker(scan, index, at, next))
                break;
            // The scan moves on by at least one character whatever the handler answers, so it
            // cannot stand still.
            at = page.indexOf(marker, std::max(next, at + 1));
        }
    }
}

QList<TDiscogsRelease> DiscogsReleases(const QString& page)
{
    static const QString kReleaseLink = QStringLiteral("<a href=\"/release/");
    static const QString kAnyLink = QStringLiteral("<a href=\"");
    static const QString kClose = QStringLiteral("</a>");
    // Collects what follows the opening text up to "</a>", so each piece still holds the rest of
    // the address, the quote and the link text. An unclosed link ends the collecting.
    auto linkTexts = [&](const QString& opening, bool needRelease) {
        QStringList texts;
        qsizetype at = page.indexOf(opening);
        while (at >= 0) {
            const qsizetype from = at + opening.size();
            const qsizetype close = page.indexOf(kClose, from);
            if (close < 0)
                break;
            const QString text = page.mid(from, close - from);
            if (!needRelease || text.contains(QStringLiteral("release")))
                texts.append(text);
            at = page.indexOf(opening, close + kClose.size());
        }
        return texts;
    };
    QStringList texts = linkTexts(kReleaseLink, false);
    // Other links are looked at only when no link starts with "/release/" directly; they must
    // contain "release" somewhere.
    if (texts.isEmpty())
        texts = linkTexts(kAnyLink, true);

    QList<TDiscogsRelease> releases;
    for (const QString& text : texts) {
        const qsizetype release = text.indexOf(QStringLiteral("/release/"));
        // The direct links have lost "/release/" with their opening text, so their id starts at 0.
        // For the others it starts 9 characters on, behind that word. Both 123">Some Title and
        // /x/release/123">Some Title give the id 123 and the title Some Title.
        const qsizetype idStart = release < 0 ? 0 : release + 9;
        const qsizetype quote = text.indexOf(u'"', idStart);
        if (quote < 0)
            continue;
        const qsizetype gt = text.indexOf(u'>', quote);
        if (gt < 0)
            continue;
        TDiscogsRelease entry {text.mid(idStart, quote - idStart), text.mid(gt + 1)};
        if (!entry.Id.isEmpty() && !entry.Title.isEmpty())
            releases.append(entry);
    }
    return releases;
}

QString DiscogsImageText(const QString& page, const QString& imagePrefix)
{
    const qsizetype at = page.indexOf(imagePrefix);
    if (at < 0)
        return {};
    // The extension may stand anywhere after the prefix; only the end of the returned text is tied
    // to the tag's "/>".
    const QStringView rest = QStringView(page).mid(at);
    if (!rest.contains(QStringLiteral(".jpg")) && !rest.contains(QStringLiteral(".jpeg"))
        && !rest.contains(QStringLiteral(".png")))
        return {};
    const qsizetype end = page.indexOf(QStringLiteral("/>"), at);
    if (end < 0)
        return {};
    return page.mid(at, end - at);
}

namespace {

// The value of `name` (which ends with its opening quote) up to the next quote, when the
// attribute occurs exactly once; -1 otherwise.
int attributeValue(const QString& text, const QString& name)
{
    const qsizetype at = text.indexOf(name);
    // A second occurrence makes it unclear which value belongs to the picture, so neither is used.
    if (at < 0 || text.indexOf(name, at + 1) >= 0)
        return -1;
    const qsizetype from = at + name.size();
    const qsizetype quote = text.indexOf(u'"', from);
    if (quote < 0)
        return -1;
    return text.mid(from, quote - from).toInt();
}

}  // namespace

QStringList DiscogsPictureAddresses(const QStringList& imageTexts)
{
    struct Sized {
        QString text;
        int sum;
    };
    QList<Sized> sized;
    for (const QString& text : imageTexts) {
        const int width = attributeValue(text, QStringLiteral("width=\""));
        const int height = attributeValue(text, QStringLiteral("height=\""));
        if (width > 0 && height > 0)
            sized.append({text, width + height});
    }
    // Width plus height is the measure: 600 x 600 counts 1200 and goes before 500 x 600 with 1100.
    // Equal sums keep the order of the page.
    std::stable_sort(sized.begin(), sized.end(),
                     [](const Sized& a, const Sized& b) { return a.sum > b.sum; });
    QStringList largest;
    for (qsizetype i = 0; i < std::min<qsizetype>(3, sized.size()); ++i)
        largest.append(sized[i].text);
    // Sorting by text brings equal addresses together, since the check below looks only at the
    // last one added. The result is therefore in text order, not by size.
    largest.sort();
    QStringList addresses;
    for (const QString& text : largest) {
        // The address ends at the first quote; there is one, because the sizes were read from
        // quoted attributes. Dropping "-150" can make two addresses equal.
        const QString address = text.left(text.indexOf(u'"')).remove(QStringLiteral("-150"));
        if (addresses.isEmpty() || addresses.last() != address)
            addresses.append(address);
    }
    return addresses;
}

QStringList AmazonPageAddresses(const QString& page, const QStringList& words)
{
    static const QString kSizeMark = QStringLiteral("._SL");
    const QString lowerPage = page.toLower();
    QStringList addresses;
    qsizetype at = page.indexOf(kSizeMark);
    while (at >= 0) {
        const qsizetype http = findBack(page, QStringLiteral("http://"), at - 1);
        const qsizetype jpg = page.indexOf(QStringLiteral(".jpg"), at);
        if (http >= 0 && jpg >= 0) {
            // The words are looked for in the lower-case page, so they must be lower case
            // themselves. Only the 500 characters after the size mark count as belonging to the
            // picture.
            const QStringView near = QStringView(lowerPage).mid(at + kSizeMark.size(), 500);
            const auto found = std::count_if(words.begin(), words.end(),
                                             [&](const QString& word) { return near.contains(word); });
            // At least 60 percent of the words must be near: of three words two are enough (200
            // against 180), one is not. With no words every picture is taken.
            if (words.isEmpty() || found * 100 >= words.size() * 60)
                addresses.append(page.mid(http, at - http) + QStringLiteral("._SS500_.jpg"));
        }
        at = page.indexOf(kSizeMark, at + kSizeMark.size());
    }
    return addresses;
}

QString EMusicImageFolder(const QString& page, const QString& title, const QString& artistWords,
                          const QString& imageRoot)
{
    const QString lowerPage = page.toLower();
    // The page must show the title as the exact alt text of a picture, compared without regard to
    // case.
    if (page.contains(QStringLiteral("(0 results"))
        || !lowerPage.contains(QStringLiteral("alt=\"") + title.toLower() + u'"'))
        return {};
    qsizetype mark = -1;
    if (page.contains(QStringLiteral("(1 result"))) {
        // With a single result the first thumbnail on the page is taken. With several, it is the
        // nearest one before the artist's link, which ties the picture to the artist.
        mark = page.indexOf(QStringLiteral("_60_60.jp"));
    } else if (page.contains(QStringLiteral("results)"))) {
        const qsizetype link = lowerPage.indexOf(QStringLiteral("href=\"/artist/") + artistWords);
        if (link >= 0) {
            mark = findBack(page, QStringLiteral("_60_60.jp"), link);
            if (mark < 0)
                mark = findBack(page, QStringLiteral("60x60.jp"), link);
        }
    }
    if (mark < 0)
        return {};
    const qsizetype album = findBack(page, QStringLiteral("/album/"), mark - 1);
    // The piece between "/album/" and the thumbnail's size may have at most 29 characters; a
    // longer one means that the two don't belong together.
    if (album < 0 || mark - (album + 6) > 30)
        return {};
    const qsizetype pieceStart = album + 7;
    if (mark < pieceStart)
        return {};
    const QString albumPiece = page.mid(pieceStart, mark - pieceStart);
    static const QString kGenre = QStringLiteral("\"/genre/");
    const qsizetype genre = page.indexOf(kGenre, pieceStart);
    if (genre < 0)
        return {};
    const qsizetype genreStart = genre + kGenre.size();
    const qsizetype dot = page.indexOf(u'.', genreStart);
    if (dot < 0 || dot - genreStart > 10)
        return {};
    // Joins the genre's number and the album piece: "/album/12/34" before the size mark and
    // "/genre/289.html" after it give "/music/images/album/289/12/34" behind the root.
    return imageRoot + QStringLiteral("/music/images/album/") + page.mid(genreStart, dot - genreStart) + u'/'
        + albumPiece;
}

QStringList EMusicPictureAddresses(const QString& folder)
{
    QString large = folder;
    // In a folder without "/291/" nothing is replaced, and the third address equals the second.
    large.replace(QStringLiteral("/291/"), QStringLiteral("/0/"));
    return {folder + QStringLiteral("/600x600.jpg"), folder + QStringLiteral("/1400x1400.jpg"),
            large + QStringLiteral("/1400x1400.jpg")};
}
