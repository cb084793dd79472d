// Feeds arbitrary text as every kind of cover-service result page to the page readers.
#include "covers/search/cover_parsers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString page = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString artist = QStringLiteral("Nova Lanterns");
    const QString title = QStringLiteral("Paper Moon");
    TPageAddresses found;
    ParseResultPage(artist, title, page, found, 0, kResultMarkerCount - 1, false);
    ParseResultPage(artist, title, page, found, 0, 0, true);
    // The page as the album's own texts too, so that matching runs on hostile keys.
    ParseResultPage(page.left(40), page.right(40), page, found, 4, 4, false);
    CountTitleWordsIn(page.split(u' '), page);

    QStringList imageTexts;
    for (const TDiscogsRelease& release : DiscogsReleases(page))
        imageTexts.append(release.Id + release.Title);
    imageTexts.append(DiscogsImageText(page, QStringLiteral("http://www.discogs.com/image/")));
    imageTexts.append(page);
    DiscogsPictureAddresses(imageTexts);

    AmazonPageAddresses(page, {QStringLiteral("nova"), QStringLiteral("moon")});
    AmazonPageAddresses(page, {});
    EMusicPictureAddresses(
        EMusicImageFolder(page, title, QStringLiteral("nova-lanterns"), QStringLiteral("http://i")));
    EMusicImageFolder(page, page.left(10), page.mid(10, 10), QString());
    return 0;
}
