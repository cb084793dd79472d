#pragma once

// The artist-information text of the theater's lyrics panel: the artist-metadata record of the
// scrobbling service (or a plain text the user wrote), turned into the link markup that the
// rich-text drawer paints ("[artist]name[\artist]", "[artisturl=address]name[\artisturl]",
// "[url=address]label[\url]", "[cmd=FilterSimilarSelect:artist]label[\cmd]"; byte 0x02 at the
// start of a line keeps it on one line; lines end with CR LF).
//
// Every text taken from outside (the record, the artist and album names) has its "[" and "]"
// replaced by "(" and ")" before any markup is built, so a reply can never open a link of its
// own. Addresses carry names with their blanks as "%20" and nothing else encoded.
//
// Pure functions of their arguments and gArtistInfoHosts; any thread.

#include <QString>
#include <QStringList>

#include <functional>

// The hosts the built addresses point at ("host" without a scheme; "http://" is put in front).
struct TArtistInfoHosts {
    QString ServiceSite = QStringLiteral("www.last.fm");
    QString WebSearch = QStringLiteral("www.google.com");
    QString ImageSearch = QStringLiteral("images.google.com");
    QString VideoSearch = QStringLiteral("www.youtube.com");
    QString NewsSearch = QStringLiteral("news.google.com");
    QString BlogSearch = QStringLiteral("blogsearch.google.com");
    QString MusicShop = QStringLiteral("www.emusic.com");
    QString MusicDatabase = QStringLiteral("www.discogs.com");
};

// Set at start-up, before any text is built.
extern TArtistInfoHosts gArtistInfoHosts;

// Whether an artist of that name is in the user's collection (the theater searches its artist
// groups by name).
using TInCollection = std::function<bool(const QString& name)>;

// Builds the panel's text for Artist from its stored text (ArtistText: its lines). A stored text
// holding "last.fm" is a service record (TAB-separated: name, similar artists separated by
// commas, the biography over one or more fields, one last field); any other is plain text.
// SingleText: Header receives the headline (or nothing when a biography carries it), Body the
// similar-artists line and the web-search line. Otherwise the lines go to Lines (the headline,
// an empty line, the plain text or the similar-artists line, the biography, the web-search line).
// The biography is added to Lines in both modes. Returns the length of the biography plus, in
// list mode, of the web-search line; 0 without a biography (plain texts included).
int BuildArtistInfo(const QString& Artist, const QString& Album, const TInCollection& InCollection,
                    bool SingleText, QString& Body, QString& Header, QStringList& Lines,
                    const QStringList& ArtistText);

// The text with its "[" and "]" as "(" and ")": outside text shown as it is, never as markup.
QString DefusedMarkup(QString text);
