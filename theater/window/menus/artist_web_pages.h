#pragma once

// The artist popup's four web pages ("Allmusic", "lastFM", "eMusic", "Amazon"): the address of a
// service's page about an artist, from the service's web address (a setting, with a default
// of ours) and the artist's name as the popup element shows it. Pure functions, apart from the
// settings read.

#include <QString>

class TElem;
class TkxIniFile;

namespace vcl {
class TMenuItem;
}

enum class TArtistSite { Allmusic, LastFm, EMusic, Amazon };

// Section "ArtistWebPages": each service's address (scheme and host, no "/" at the end) and the
// shop's partner tag.
struct TArtistWebPages {
    QString Allmusic = QStringLiteral("https://www.allmusic.com");
    QString LastFm = QStringLiteral("https://www.last.fm");
    QString EMusic = QStringLiteral("https://www.emusic.com");
    QString Amazon = QStringLiteral("https://www.amazon.com");
    QString AmazonTag = QStringLiteral("zorvane-20");
};

TArtistWebPages ReadArtistWebPages(TkxIniFile& ini);

// The page about the artist: the name percent-encoded from its UTF-8 bytes (blanks as "%20"),
// a leading "*" (the mark of a various-artists name) dropped, after the service's path and
// query. Empty when the name encodes to nothing.
QString ArtistPageUrl(TArtistSite site, const QString& artist, const TArtistWebPages& pages);

// The four browse items of the artist popup: the page about the text of the element the popup
// was opened on (a text element's text, else its caption), in the user's browser. False when
// there is no element, nothing of the name is left or the browser was not started.
bool OpenArtistPage(TArtistSite site, const TElem* popupElem, const TArtistWebPages& pages);

// "Suspend Internet": the item's check mark turns over and the web client's suspend flag
// (gInternetPaused) takes it; while it is set no request is opened.
void ToggleInternetSuspended(vcl::TMenuItem& item);
