#pragma once

// The lyrics web sites, numbered 1, 4, 5, 6, 7 and 8 (the values of the preferred-site
// setting), each with a screen scraper that knows the site's search page, its link patterns and
// the markers around the lyrics. A scraper gives the lyrics cleaned (CleanLyricsText), or an
// empty text when a request fails, a marker is missing or no candidate reaches its threshold;
// nothing raises. Scrapers take no lock: they run on the lyrics worker thread. Pages they only
// look through come from the reply cache (kept 7 days); the lyrics pages are fetched with the
// caller's client.

#include <QString>
#include <QStringList>

class TkxHTTP;

class TkxIniFile;

// The site's root address ("http://host"); its host is configuration, empty until set, and a
// site without one gives nothing. Set at start-up, before the lyrics worker runs.
QString LyricsSiteRoot(int Site);
void SetLyricsSiteRoot(int Site, const QString& Root);

// The roots as settings: section "LyricsSites", one value per site ("Site1", "Site4", ...,
// "Site8"), so that a site that moved can be re-pointed without a new build. A missing value
// keeps the site's root as it is. Window thread, before the lyrics worker runs.
void LoadLyricsSiteRoots(TkxIniFile& Settings);
void SaveLyricsSiteRoots(TkxIniFile& Settings);

QString SearchLyricsSite1(const QString& Artist, const QString& Title, TkxHTTP& Http);
QString SearchLyricsSite4(const QString& Artist, const QString& Title, TkxHTTP& Http);
QString SearchLyricsSite5(const QString& Artist, const QString& Title, TkxHTTP& Http);
QString SearchLyricsSite6(const QString& Artist, const QString& Title, TkxHTTP& Http);
QString SearchLyricsSite7(const QString& Artist, const QString& Title, TkxHTTP& Http);
QString SearchLyricsSite8(const QString& Artist, const QString& Title, TkxHTTP& Http);

// Site 6's artist page (every song of the artist on one page) to the song's lyrics: "[Instrumental]"
// for a song the page marks instrumental, the cleaned text under the song's anchor, or empty.
QString ExtractSite6Lyrics(const QString& Page, const QString& Title);

// The page parsers behind the scrapers, pure functions of a page's text (any thread).
namespace lyrics_pages {

struct Link {
    QString label;
    QString address;
};

// The labels of the links, in their order.
inline QStringList LinkLabels(const QList<Link>& links)
{
    QStringList labels;
    for (const auto& link : links)
        labels.append(link.label);
    return labels;
}

// Site 1's API reply to the uncleaned text inside "<pre>"; empty when the reply is no lyrics.
QString Site1Text(const QString& Reply);
// Site 4's artist page: the songs' printable pages.
QList<Link> Site4Songs(const QString& Page);
// Site 4's song page to its uncleaned text: Printable tells which of its two layouts it has.
QString Site4Text(const QString& Page, bool Printable);
// Site 4's clean-up of the page text of the song's artist and title.
QString Site4Tidy(QString Text, const QString& Artist, const QString& Title);
// Site 5's list of found artists (addresses from the site's root).
QList<Link> Site5Artists(const QString& Page);
// Site 5's artist page: the address of the song's page (from the root), or empty.
QString Site5SongAddress(const QString& Page, const QString& Artist, const QString& Title);
// Site 5's song page to its uncleaned text.
QString Site5Text(const QString& Page);
// Site 6's artist index: the link of the artist's page, or empty.
QString Site6ArtistLink(const QString& Page, const QString& Artist);
// Site 7's search reply: the artist's page address, for a page that is the artist's page
// itself (MatchList false) or the best entry of a list of matches.
QString Site7ArtistAddress(const QString& Reply, const QString& ArtistKey, bool& MatchList);
QList<Link> Site7Artists(const QString& Reply, const QString& ArtistKey);
QList<Link> Site7Songs(const QString& Page, const QString& PageAddress);
QString Site7Text(const QString& Page, const QString& Artist, const QString& Title);
// Site 8's song list of the artist key's page.
QList<Link> Site8Songs(const QString& Page, const QString& Key);
QString Site8PrinterLink(const QString& Page);
QString Site8Text(const QString& Page);
// Site 8's address key of an artist.
QString Site8Key(const QString& Artist);

}  // namespace lyrics_pages
