#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Reading the result pages of the cover picture services: pure functions over page text,
// bounded by the page's length and the distances the services' markup allows. They never
// fetch anything; the sources (cover_search_sources.h) fetch and call them. Any thread.

// One picture address a result page named, with its area (width x height) where the page
// tells it (image-search results), else 0.
struct TPageAddress {
    QString Address;
    qint64 Area = 0;
};
using TPageAddresses = QList<TPageAddress>;

// The markers ParseResultPage looks for, by index (compared case-sensitively).
inline constexpr int kResultMarkerCount = 11;
extern const QString gResultPageMarkers[kResultMarkerCount];

// The number of title words (of 3 or more characters) whose first occurrence in the text,
// ignoring case, stands alone: no letter or digit right before or after it.
int CountTitleWordsIn(const QStringList& titleWords, const QString& text);

// Scans the page for the markers fromIndex..toIndex and appends the addresses they lead to.
// The image-search markers (5, 9) are read only in image-search mode, which in turn reads
// only them (9 when the page has script entries, else 5); they keep the list ordered by area,
// largest first, and let at most a few small pictures in. Artist and title are the album's,
// to tell matching shop results from others.
void ParseResultPage(const QString& artist, const QString& title, const QString& page, TPageAddresses& result,
                     int fromIndex, int toIndex, bool imageSearch);

// ---- Discogs ----------------------------------------------------------------------------
struct TDiscogsRelease {
    QString Id;
    QString Title;
};
// The release links of an artist page, in page order.
QList<TDiscogsRelease> DiscogsReleases(const QString& page);
// The first image link of a release page ("<prefix>... />" text with the prefix), empty
// when the page shows no picture.
QString DiscogsImageText(const QString& page, const QString& imagePrefix);
// The addresses of the (at most three) largest collected image links, sorted as text, the
// small-size marks removed, without a repeat of the one before.
QStringList DiscogsPictureAddresses(const QStringList& imageTexts);

// ---- Amazon -----------------------------------------------------------------------------
// The large-picture addresses of a search page whose surrounding text holds at least 60 % of
// the words (lower case); all of them when there are no words.
QStringList AmazonPageAddresses(const QString& page, const QStringList& words);

// ---- eMusic -----------------------------------------------------------------------------
// The folder on the image host that holds the album's pictures, read from a search page;
// empty when the page does not show the album. Title as the album's own title field,
// artistWords as the artist query words joined by "-".
QString EMusicImageFolder(const QString& page, const QString& title, const QString& artistWords,
                          const QString& imageRoot);
// The three picture addresses of an image folder.
QStringList EMusicPictureAddresses(const QString& folder);
