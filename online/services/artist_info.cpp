/*
 * Turns an artist's stored text into panel markup. BuildArtistInfo first has partsOf decide
 * between a service record and plain text and split it, then adds the similar artists, the
 * biography and a row of search links, using small helpers that each wrap one kind of link.
 * Outside text loses its brackets before a helper sees it, and that order must stay, because the
 * helpers insert names and labels unchecked. The link labels come from gLyricsStrings and the
 * hosts from gArtistInfoHosts, both read anew on each build.
 */
#include "online/services/artist_info.h"

#include "foundation/text/text_utils.h"
#include "online/lyrics/lyrics_store.h"

TArtistInfoHosts gArtistInfoHosts;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoWrap = QString(QChar(0x02));
const QString kCloseUrl = QStringLiteral("[\\url]");
constexpr int kMaxSimilarNames = 51;
constexpr int kMaxListed = 10;
// Indexes of the labels in gLyricsStrings.
constexpr int kNewsLabel = 1;
constexpr int kBlogsLabel = 2;
constexpr int kImagesLabel = 3;
constexpr int kVideosLabel = 5;
constexpr int kReviewsLabel = 6;
constexpr int kReadMoreLabel = 8;

QString encodeBlanks(QString text)
{
    return text.replace(QLatin1Char(' '), QStringLiteral("%20"));
}

QString address(const QString& host, const QString& path, const QString& query)
{
    // Only the query has its blanks replaced; host and path must come ready for use.
    return QStringLiteral("http://") + host + path + encodeBlanks(query);
}

QString artistPage(const QString& name)
{
    return address(gArtistInfoHosts.ServiceSite, QStringLiteral("/music/"), name);
}

QString urlLink(const QString& url, const QString& label)
{
    return QStringLiteral("[url=") + url + QLatin1Char(']') + label + kCloseUrl;
}

QString artistUrlLink(const QString& url, const QString& label)
{
    return QStringLiteral("[artisturl=") + url + QLatin1Char(']') + label + QStringLiteral("[\\artisturl]");
}

QString filterCommand(const QString& artist, const QString& label)
{
    return QStringLiteral("[cmd=FilterSimilarSelect:") + artist + QLatin1Char(']') + label
        + QStringLiteral("[\\cmd]");
}

QStringList partsOf(const QStringList& artistText, bool& isRecord)
{
    // The lines are joined again because a record's fields are parted by TABs, not by line ends,
    // and a biography may run over several lines. For a record the line ends therefore stay inside
    // the fields.
    const QString text = artistText.isEmpty() ? QString() : artistText.join(kCrLf) + kCrLf;
    isRecord = text.contains(QLatin1String("last.fm"));
    QStringList parts = isRecord ? text.split(QLatin1Char('\t')) : artistText;
    // Quotes are dropped from records only; the brackets are replaced in both kinds of text.
    for (QString& part : parts) {
        if (isRecord)
            part.remove(QLatin1Char('"'));
        part = DefusedMarkup(part);
    }
    return parts;
}

// The record's similar artists: those of the collection and those outside it, each list with
// its closing "..." link.
QString similarLists(const QString& similar, const QString& name, const TInCollection& inCollection)
{
    QString collection;
    QString outside;
    int collectionCount = 0;
    int outsideCount = 0;
    const QStringList names = similar.split(QLatin1Char(','));
    // At most 51 names are looked at, blank ones included, so the number of collection searches
    // stays bounded even when one list never fills.
    for (int i = 0; i < names.size() && i < kMaxSimilarNames; ++i) {
        if (collectionCount >= kMaxListed && outsideCount >= kMaxListed)
            break;
        const QString other = names.at(i).trimmed();
        if (other.isEmpty())
            continue;
        // Without a callback each name counts as outside. Once the collection list holds 10 names,
        // a further collection name is dropped, not moved to the outside list.
        if (inCollection && inCollection(other)) {
            if (collectionCount < kMaxListed) {
                collection += (collectionCount ? QStringLiteral(", [artist]") : QStringLiteral("[artist]"))
                    + other + QStringLiteral("[\\artist]");
                ++collectionCount;
            }
        } else if (outsideCount < kMaxListed) {
            if (outsideCount)
                outside += QStringLiteral(", ");
            outside += artistUrlLink(artistPage(other), other);
            ++outsideCount;
        }
    }
    // This comma stands before the closing "..." link, which is added further down.
    if (outsideCount)
        outside += QStringLiteral(", ");
    if (collectionCount)
        collection += QStringLiteral(", ") + QLatin1Char(' ') + filterCommand(name, QStringLiteral("..."));
    // Added even when no outside name was found; the text is then thrown away, since the second
    // line is written only for a count above 0.
    outside += QLatin1Char(' ')
        + artistUrlLink(artistPage(name) + QStringLiteral("/+similar"), QStringLiteral("..."));
    QString lines;
    // The numbers answer to the "Similar (1=..., 2=...)" legend in BuildArtistInfo, so a list
    // keeps its number when the other is empty: with outside names only, the single line starts
    // with "2) ".
    if (collectionCount)
        lines += kCrLf + kNoWrap + QStringLiteral("1) ") + collection;
    if (outsideCount)
        lines += kCrLf + kNoWrap + QStringLiteral("2) ") + outside;
    return lines;
}

QString linkLine(const QString& name, const QString& album)
{
    const TArtistInfoHosts& hosts = gArtistInfoHosts;
    const QString search = QStringLiteral("/search?q=");
    const QString separator = QStringLiteral("  ");
    // value() gives an empty label when the string list is too short, where at() would go out of
    // range. The "%20" put before the album in the last link passes through address() unchanged,
    // as only real blanks are replaced there.
    return kNoWrap + urlLink(address(hosts.WebSearch, search, DoubleQuoted(name)), QStringLiteral("Google"))
        + separator
        + urlLink(address(hosts.ImageSearch, QStringLiteral("/images?q="), name),
                  gLyricsStrings.value(kImagesLabel))
        + separator
        + urlLink(address(hosts.VideoSearch, QStringLiteral("/results?search_query="), DoubleQuoted(name)),
                  gLyricsStrings.value(kVideosLabel))
        + separator
        + urlLink(address(hosts.WebSearch, search, DoubleQuoted(name) + QStringLiteral(" review")),
                  gLyricsStrings.value(kReviewsLabel))
        + separator
        + urlLink(address(hosts.NewsSearch, QStringLiteral("/news?q="), DoubleQuoted(name)),
                  gLyricsStrings.value(kNewsLabel))
        + separator
        + urlLink(address(hosts.BlogSearch, QStringLiteral("/blogsearch?q="), DoubleQuoted(name)),
                  gLyricsStrings.value(kBlogsLabel))
        + separator
        + urlLink(address(hosts.MusicShop, QStringLiteral("/search.html?mode=a&QT="), name),
                  QStringLiteral("eMusic"))
        + separator
        + urlLink(address(hosts.MusicDatabase, QStringLiteral("/search?type=all&q="),
                          name + QStringLiteral("%20") + album),
                  QStringLiteral("Discogs"));
}

}  // namespace

int BuildArtistInfo(const QString& Artist, const QString& Album, const TInCollection& InCollection,
                    bool SingleText, QString& Body, QString& Header, QStringList& Lines,
                    const QStringList& ArtistText)
{
    Header.clear();
    Body.clear();
    const QString artist = DefusedMarkup(Artist);
    const QString album = DefusedMarkup(Album);
    bool isRecord = false;
    QStringList parts = partsOf(ArtistText, isRecord);
    // The service spells the name its own way; a plain text names nobody.
    const QString name = isRecord && !parts.isEmpty() ? parts.first() : artist;

    // The collection filter gets the caller's spelling of the artist, the service link the
    // record's own. In single-text mode this legend reaches Body even when no similar artists
    // follow.
    QString similar = QStringLiteral("Similar (1=") + filterCommand(artist, QStringLiteral("in collection"))
        + QStringLiteral(", 2=") + urlLink(artistPage(name), QStringLiteral("@ last.fm")) + QLatin1Char(')');
    const QString headline = QStringLiteral("[artist]") + name + QStringLiteral("[\\artist] @ ")
        + urlLink(artistPage(name), QStringLiteral("last.fm"));
    if (SingleText) {
        Header = headline;
    } else {
        Lines.append(headline);
        Lines.append(QString());
    }

    int count = 0;
    if (!isRecord) {
        Lines.append(parts);
    } else {
        // Surplus fields are TABs inside the biography, so they are merged back into field 2 until
        // four remain. With name, similar, b1, b2, b3, last the loop runs twice and leaves name,
        // similar, b1b2b3, last. A record with fewer than four fields yields no biography.
        while (parts.size() > 4) {
            parts[2] += parts.at(3);
            parts.removeAt(3);
        }
        QString biography;
        if (parts.size() == 4) {
            biography = parts.at(2);
            if (biography.endsWith(QLatin1Char('\n')))
                biography.chop(1);
            // Header holds the headline in single-text mode only; in list mode it is empty here,
            // because the headline is already the first entry of Lines.
            biography = Header + QStringLiteral("   ") + biography + QStringLiteral(" (")
                + urlLink(artistPage(name), gLyricsStrings.value(kReadMoreLabel)) + QLatin1Char(')');
            // The biography now carries the headline, so leaving it in Header would show it twice.
            Header.clear();
        }
        if (parts.size() > 1 && !parts.at(1).isEmpty()) {
            similar += similarLists(parts.at(1), name, InCollection);
            if (!SingleText)
                Lines.append(similar);
        }
        // Kept apart from the building of the biography above, so that the similar artists come
        // before it in Lines.
        if (parts.size() == 4) {
            Lines.append(biography);
            count = static_cast<int>(biography.size());
        }
    }

    const QString links = linkLine(name, album);
    if (SingleText) {
        Body = similar + kCrLf + kCrLf + links;
    } else {
        Lines.append(links);
        // Without a biography the count stays 0 even though links were added, so 0 remains the
        // sign for "no biography".
        if (count)
            count += static_cast<int>(links.size());
    }
    return count;
}

// One character replaces one, so the length and all positions in the text stay the same.
QString DefusedMarkup(QString text)
{
    text.replace(QLatin1Char('['), QLatin1Char('('));
    text.replace(QLatin1Char(']'), QLatin1Char(')'));
    return text;
}
