/*
 * Builds each web service's queries and turns the answers into picture addresses. Each source is
 * called twice for an album: phase 1 puts tagged query items on the list, and phase 2 takes them
 * off again by tag, reads the page text fetched in between and adds the pictures it names. A
 * missing query or an empty page ends a source with 0 rather than an error. Discogs alone fetches
 * further pages itself during phase 2, waiting for the site's access limit. The picture addresses
 * are added unscreened; CollectAutoArtCandidates deals with them afterwards.
 */
#include "covers/search/cover_search_sources.h"

#include "covers/search/cover_parsers.h"
#include "covers/search/cover_search_hosts.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "online/http/http_client.h"
#include "online/http/site_access.h"
#include "online/http/url_helpers.h"

#include <QThread>

namespace {

const QString kDiscogs = QStringLiteral("discogs");
const QString kBuy = QStringLiteral("buy");
const QString kAmazon = QStringLiteral("amazon");
const QString kEMusic = QStringLiteral("emusic");
const QString kGoogle = QStringLiteral("google");
const QString kGoogleArtist = QStringLiteral("googleartist");
const QString kThe = QStringLiteral("the ");

constexpr double kReleaseMatch = 0.85;
constexpr int kTitleKeyLength = 30;
constexpr int kShortestArtistPage = 2048;
constexpr int kShortestReleasePage = 1024;
constexpr int kLimiterPollMs = 100;

// The page comes in by value, so the replacement works on a copy and the item's own text stays as
// it was.
QString cleanPage(QString page)
{
    return page.replace(QStringLiteral("#039;"), QStringLiteral("'"));
}

QString queryText(const QString& text)
{
    return UrlEncode(text, QStringLiteral("+"), true);
}

void queue(TCandidateList& list, const QString& address, const QString& tag)
{
    // An empty address means the album gave no usable query. No item is queued, so phase 2 finds
    // none and adds nothing.
    if (!address.isEmpty())
        list.push_back(std::make_unique<TStreamBitmapPair>(address, tag));
}

int addPictures(TCandidateList& list, const QStringList& addresses, const QString& tag)
{
    TStreamBitmapPair::AddAddresses(list, addresses, tag);
    return int(addresses.size());
}

int addPictures(TCandidateList& list, const TPageAddresses& addresses, const QString& tag)
{
    QStringList plain;
    for (const TPageAddress& entry : addresses)
        plain.append(entry.Address);
    return addPictures(list, plain, tag);
}

// The page of a taken query item, cleaned; empty when there is none.
QString takePage(TCandidateList& list, const QString& tag)
{
    // The item leaves the list even when the program is closing, and is freed on return; the text
    // is copied out before that.
    const std::unique_ptr<TStreamBitmapPair> item = TakeQueryItem(list, tag);
    if (!item || CoverSearchClosing())
        return {};
    return cleanPage(item->PageText);
}

// A release page, fetched under the site's limit; false when the program closes meanwhile.
bool fetchReleasePage(const QString& address, QString& page)
{
    // Access is asked for every 100 ms until it is granted. Leaving the loop on closing is the one
    // way out without access, so there is nothing to give back then.
    while (!GetAccessToUrl(address)) {
        if (CoverSearchClosing())
            return false;
        QThread::msleep(kLimiterPollMs);
    }
    const QByteArray reply
        = TkxHTTP::DoGet(address, false, false, false, 0, false, QStringLiteral("text/html"));
    // Gives back the access taken above, with the same address. An empty reply still answers true,
    // and the caller's length check deals with it.
    FreeAccessToUrl(address);
    page = cleanPage(QString::fromUtf8(reply));
    return true;
}

int discogsPictures(const TAlbum& album, TCandidateList& list)
{
    const QString page = takePage(list, kDiscogs);
    // An empty text from takePage fails the length test too, so a missing item needs no check of
    // its own.
    if (page.size() < kShortestArtistPage || page.toLower().contains(QStringLiteral("page not found")))
        return 0;
    const QString root = CoverHostRoot(TCoverHost::Discogs);
    const QString imagePrefix = root + QStringLiteral("/image/");
    QStringList imageTexts;
    for (const TDiscogsRelease& release : DiscogsReleases(page)) {
        // Titles are compared so that only matching releases cost a request: a similarity of 0.84
        // is skipped, 0.85 is looked up.
        if (AlbumSimilarity(album.Title, release.Title, false, false, true, kTitleKeyLength, false)
            < kReleaseMatch)
            continue;
        QString releasePage;
        // When the program closes, the texts gathered from earlier releases are dropped as well.
        if (!fetchReleasePage(root + QStringLiteral("/viewimages?release=") + release.Id, releasePage))
            return 0;
        // A short or missing release page means the site refuses us now: nothing it said counts.
        if (releasePage.size() < kShortestReleasePage
            || releasePage.toLower().contains(QStringLiteral("page not found")))
            return 0;
        const QString text = DiscogsImageText(releasePage, imagePrefix);
        if (!text.isEmpty())
            imageTexts.append(text);
    }
    // Picture addresses are worked out once, from the texts of all matching releases together, and
    // added under the same tag as the query. The query item has already been taken off, so the two
    // cannot be confused.
    return addPictures(list, DiscogsPictureAddresses(imageTexts), kDiscogs);
}

}  // namespace

QString DiscogsQuery(const TAlbum& album)
{
    QString artist = MovePrefixToEnd(album.GetArtistOrFolder(), QStringLiteral("The "), QStringLiteral(", "));
    const qsizetype the = artist.indexOf(QStringLiteral(" the"));
    // Applies only where the first " the" is also the end of the name: in "beatles the", 11
    // characters long, it stands at 7 = 11 - 4, and the name becomes "beatles, the".
    if (the >= 0 && the == artist.size() - 4)
        artist = artist.left(the) + QStringLiteral(", the");
    return CoverHostRoot(TCoverHost::Discogs) + QStringLiteral("/artist/") + queryText(artist.toLower());
}

int DiscogsSource(const TAlbum& album, TCandidateList& list, int phase)
{
    if (phase == 1) {
        queue(list, DiscogsQuery(album), kDiscogs);
        return 0;
    }
    return discogsPictures(album, list);
}

QString BuyShopQuery(const TAlbum& album)
{
    const QString titleWords = MakeAlbumQuery(album.GetTitleOrFolder(), 25, kThe, QStringLiteral("+"));
    // Fewer than two characters of title are too little to search for, and the empty answer keeps
    // queue from adding an item.
    if (titleWords.size() < 2)
        return {};
    const QString artistWords = MakeArtistQuery(album.GetArtistOrFolder(), 20, QStringLiteral("+"), kThe);
    // The title can stand alone, the artist cannot. With "pink+floyd" and "animals" the words are
    // "pink+floyd+animals"; an artist text under two characters is left out.
    const QString words = artistWords.size() >= 2 ? artistWords + u'+' + titleWords : titleWords;
    return CoverHostRoot(TCoverHost::BuyShop) + QStringLiteral("/retail/GlobalSearchAction.asp?qu=") + words
        + QStringLiteral("&querytype=music&searchLoc=retail&skdbg=12");
}

int BuyShopSource(const TAlbum& album, TCandidateList& list, int phase)
{
    if (phase == 1) {
        queue(list, BuyShopQuery(album), kBuy);
        return 0;
    }
    const QString page = takePage(list, kBuy);
    if (page.isEmpty())
        return 0;
    // The parser is given the album's names along with the page, falling back to the folder as the
    // query did, so both work from the same words.
    TPageAddresses found;
    ParseResultPage(album.GetArtistOrFolder(), album.GetTitleOrFolder(), page, found, 0, 10, false);
    return addPictures(list, found, kBuy);
}

QStringList AmazonQueries(const TAlbum& album)
{
    const QString titleKey
        = queryText(MakeAlbumKey(album.GetTitleOrFolder(), true, kTitleKeyLength, false, false, false));
    const QString artistKey = queryText(MakeTextKey(album.GetArtistOrFolder(), true, kTitleKeyLength));
    const QString root = CoverHostRoot(TCoverHost::Amazon);
    // AmazonSource relies on there being exactly two queries in this order, as it pairs them with
    // its tags by position.
    return {
        root
            + QStringLiteral("/gp/search/ref=sr_adv_m_pop/?search-alias=popular&unfiltered=1&field-keywords=")
            + QStringLiteral("&field-artist=") + artistKey + QStringLiteral("&field-title=") + titleKey
            + QStringLiteral("&field-label=&field-binding=&sort=relevancerank"),
        root
            + QStringLiteral(
                "/gp/search/ref=nb_ss_dmusic?url=search-alias%3Ddigital-music-album&field-keywords=")
            + artistKey + u'+' + titleKey + QStringLiteral("&sort=relevancerank")};
}

QStringList AmazonMatchWords(const TAlbum& album)
{
    QStringList words = album.Artist.toLower().split(u' ', Qt::SkipEmptyParts);
    // A title equal to the artist adds no words, so an album named after its artist does not list
    // them twice.
    if (album.Title.compare(album.Artist, Qt::CaseInsensitive) != 0)
        words += album.Title.toLower().split(u' ', Qt::SkipEmptyParts);
    // Only a leading "the" goes, and only if another word remains. "The Wall" by "Pink Floyd"
    // gives pink, floyd, the, wall, while "The Beatles" by "The Beatles" gives just beatles.
    if (words.size() > 1 && words.first() == QStringLiteral("the"))
        words.removeFirst();
    return words;
}

int AmazonSource(const TAlbum& album, TCandidateList& list, int phase)
{
    // Each query has a tag of its own so that its page can be told from the other's, and from the
    // pictures, which are added as "amazon".
    static const QString kQueryTags[] = {QStringLiteral("amazon0"), QStringLiteral("amazon1")};
    if (phase == 1) {
        const QStringList queries = AmazonQueries(album);
        queue(list, queries[0], kQueryTags[0]);
        queue(list, queries[1], kQueryTags[1]);
        return 0;
    }
    const QStringList words = AmazonMatchWords(album);
    int added = 0;
    for (const QString& tag : kQueryTags) {
        const std::unique_ptr<TStreamBitmapPair> item = TakeQueryItem(list, tag);
        if (!item)
            continue;
        const QString page = CoverSearchClosing() ? QString() : cleanPage(item->PageText);
        // An empty page, which closing also produces, or one without a match ends the loop.
        // Pictures already added from the first page stay counted.
        if (page.isEmpty() || page.toLower().contains(QStringLiteral("did not match")))
            break;
        added += addPictures(list, AmazonPageAddresses(page, words), kAmazon);
    }
    return added;
}

QString EMusicQuery(const TAlbum& album)
{
    return CoverHostRoot(TCoverHost::EMusic) + QStringLiteral("/search.html?mode=b&QT=")
        + queryText(album.Title);
}

int EMusicSource(const TAlbum& album, TCandidateList& list, int phase)
{
    if (phase == 1) {
        queue(list, EMusicQuery(album), kEMusic);
        return 0;
    }
    const QString page = takePage(list, kEMusic);
    if (page.isEmpty())
        return 0;
    // The artist's words are joined with "-" here, unlike in the search queries, because they are
    // passed on for finding the picture folder in the page.
    const QString artistWords = MakeArtistQuery(album.Artist, 30, QStringLiteral("-"), kThe);
    const QString folder
        = EMusicImageFolder(page, album.Title, artistWords, CoverHostRoot(TCoverHost::EMusicImages));
    // No folder found means no addresses can be formed, so nothing is added.
    if (folder.isEmpty())
        return 0;
    return addPictures(list, EMusicPictureAddresses(folder), kEMusic);
}

TGoogleQueries GoogleImageQuery(const TAlbum& album)
{
    TGoogleQueries queries;
    const QString titleWords = MakeAlbumQuery(album.GetTitleOrFolder(), 30, kThe, QStringLiteral("+"));
    const QString artistWords = MakeArtistQuery(album.GetArtistOrFolder(), 20, QStringLiteral("+"), kThe);
    // Either text alone is enough to go on; only when both are under two characters is there
    // nothing to ask.
    if (titleWords.size() < 2 && artistWords.size() < 2)
        return queries;
    const QString root = CoverHostRoot(TCoverHost::GoogleImages) + QStringLiteral("/images?as_q=%2B");
    // %2B is an encoded plus sign. With title words "animals" and artist words "pink+floyd" the
    // query ends in "as_q=%2Banimals+%2Bpink+floyd&safe=images".
    queries.Artist = root + titleWords;
    if (artistWords.size() > 1)
        queries.Artist += QStringLiteral("+%2B") + artistWords + QStringLiteral("&safe=images");
    if (titleWords.size() >= 2)
        queries.Album = root + titleWords;
    // False only when the artist is unknown but the title is known; neither query is then used.
    const bool named = !album.UnknownArtist || album.UnknownTitle;
    queries.UseArtist
        = named && album.GetArtistOrFolder().compare(album.GetTitleOrFolder(), Qt::CaseInsensitive) != 0;
    // The title-only query needs a known artist and title, as named together with a known title
    // implies both. It also needs at least six characters of title: "Animals" has 7 and passes,
    // "Help!" has 5 and does not.
    queries.Fallback = named && album.Title.size() >= 6 && !album.UnknownTitle && !queries.Album.isEmpty();
    return queries;
}

int GoogleSource(const TAlbum& album, TCandidateList& list, int phase)
{
    // Worked out again in both phases. The same album gives the same UseArtist and Fallback, so
    // phase 2 looks for the items phase 1 queued.
    const TGoogleQueries queries = GoogleImageQuery(album);
    if (phase == 1) {
        if (queries.UseArtist)
            queue(list, queries.Artist, kGoogleArtist);
        if (queries.Fallback)
            queue(list, queries.Album, kGoogle);
        return 0;
    }
    const QString artist = album.GetArtistOrFolder();
    const QString title = album.GetTitleOrFolder();
    TPageAddresses found;
    if (queries.UseArtist) {
        const QString page = takePage(list, kGoogleArtist);
        ParseResultPage(artist, title, page, found, 5, 5, true);
        // Two addresses are enough for the artist query. Without a fallback, whatever it found is
        // taken, even a single address or none.
        if (found.size() >= 2 || !queries.Fallback) {
            // The title-only query is no longer needed. Its item is taken off and freed at once,
            // or it would stay in the list among the pictures.
            TakeQueryItem(list, kGoogle);
            return addPictures(list, found, kGoogle);
        }
        // A single address from the artist page is discarded, so that the count below is made up
        // of the title-only page alone.
        found.clear();
    }
    if (!queries.Fallback)
        return 0;
    const QString page = takePage(list, kGoogle);
    ParseResultPage(artist, title, page, found, 5, 5, true);
    // The looser query has to yield more to be believed: 2 addresses are dropped and 0 is
    // answered, 3 are added.
    return found.size() >= 3 ? addPictures(list, found, kGoogle) : 0;
}
