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
// The album lookup's searches (at most 50 entries) over lookup texts, words joined by "+"
// (MakeArtistLookup, MakeAlbumLookup, MakeTitleLookup): releases by album title and artist,
// either alone when the other is empty; tracks by artist and title, either left out when
// empty, with the duration when above 0, and their releases; and one release with its tracks,
// release events and artist.
QString ReleaseSearchUrl(const QString& ArtistLookup, const QString& AlbumLookup);
QString TrackSearchUrl(const QString& ArtistLookup, const QString& TitleLookup, int DurationMs);
QString ReleaseDetailUrl(const QString& ReleaseId);
// The scrobbling service's web API: the artist's top tags.
QString ArtistTopTagsUrl(const QString& Artist);

// Always asks the service; a 200 reply is stored in the reply cache.
QByteArray FetchFresh(const QString& Url);
// From the reply cache when it holds a reply younger than 7 days; otherwise (unless
// CacheOnly) asks the service and stores a 200 reply.
QByteArray FetchCached(const QString& Url, bool CacheOnly);
