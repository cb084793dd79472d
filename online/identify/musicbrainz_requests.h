#pragma once

// The addresses of the identification client's requests and the two ways it fetches them.
// Hosts and the client identifier come from gMetaBrainzSettings. Every text from tags or from
// a reply is percent-encoded (UTF-8); texts inside a path also have their "/" encoded, so a
// name never adds a path step. Any thread.

#include "tags/toolkit/track_file_info.h"

#include <QByteArray>
#include <QString>

// The fingerprint service's PUID lookup of the query's fingerprint, duration, file type and
// tag hints ("unknown" for an empty or blank hint).
QString MusicDnsLookupUrl(const TTrackFileInfoQuery& Query);
// MusicBrainz: the tracks that carry a PUID; a release with its release events; the artist
// search (at most 10 entries) for the artist's search words.
QString TracksOfPuidUrl(const QString& Puid);
QString ReleaseEventsUrl(const QString& ReleaseId);
QString ArtistSearchUrl(const QString& Artist);
// The scrobbling service's web API: the artist's top tags.
QString ArtistTopTagsUrl(const QString& Artist);

// Always asks the service; a 200 reply is stored in the reply cache.
QByteArray FetchFresh(const QString& Url);
// From the reply cache when it holds a reply younger than 7 days; otherwise (unless
// CacheOnly) asks the service and stores a 200 reply.
QByteArray FetchCached(const QString& Url, bool CacheOnly);
