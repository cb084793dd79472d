#pragma once

// TMetaBrainz: identifies songs by their sound and looks up names for the studio's
// identification panes. A song's first seconds are fingerprinted with libofa, the fingerprint
// service answers the fingerprint's PUID, the MusicBrainz XML web service (version 1) the
// tracks that carry that PUID; the best track and its release are picked, the release's year
// fetched, and a genre guessed from the artist's top tag at the scrobbling service's web API.
// The same unit searches MusicBrainz for artists, releases and tracks and parses the replies.
//
// TMetaBrainz has no state: every operation is static. Hosts and the client identifier come
// from gMetaBrainzSettings (musicbrainz_settings.h); every text taken from tags or replies is
// percent-encoded before it goes into an address. Requests go through TkxHTTP::DoGet: the PUID
// and track lookups always ask the service and store the reply in the reply cache; the other
// requests are answered from the cache for 7 days.
//
// The lookups block on the network and belong on a worker thread (the studio's fingerprint
// worker); the parsers are pure and may run on any thread. Nothing here raises.

#include "foundation/text/xml_reader.h"
#include "tags/dns/track_dns_info_db.h"
#include "tags/toolkit/track_file_info.h"

#include <QString>

#include <memory>

class TXStringList;

// A parsed MusicBrainz (or top-tag) reply: the XML reader's node tree, nothing added.
class TMusicBrainzXML : public TXMLNodes {};

// A reply track's first release node (an empty node when it lists none).
inline const TXMLNode& FirstReleaseOf(const TXMLNode& track)
{
    return track.FindChild(QStringLiteral("release-list")).FindChild(QStringLiteral("release"));
}
// The key length the release titles are compared at.
inline constexpr int kReleaseTitleKeyLength = 30;

// Every identification made, kept across sessions ("MusicDNS.mpc", loaded and saved by the
// studio). Exists from program start to program end.
extern const std::unique_ptr<TTrackDNSInfoDB> gTrackDNSInfoDB;

class TMetaBrainz {
public:
    TMetaBrainz() = delete;

    // Identification of one file. Fills the query's fingerprint (computed or from the cache),
    // PUID, release id, the track id (in FileName, the record's id text), title, artist,
    // album, track number and text, length, Identified, the release's year, and a genre guess
    // when the query had none. True when a release was found.
    static bool IdentifyTrack(TTrackFileInfoQuery& Query);

    // The query's checksum key, fingerprint and duration: from the cache record of its file
    // (by path, else by the checksum of its first 45 seconds of sound), else computed with
    // libofa over the first 135 seconds. The query is then stored in gTrackDNSInfoDB, and a
    // copy of what was stored is returned. None for a file that decodes to fewer than 10,000
    // bytes, has more than two channels, or gives no fingerprint.
    static std::unique_ptr<TTrackFileInfoQuery> ComputeFingerprint(TTrackFileInfoQuery& Query);

    // gTrackDNSInfoDB's record of the file, or none.
    static std::unique_ptr<TTrackFileInfoQuery> FindCachedTrack(const QString& FileName);

    // Chooses among the tracks of a PUID lookup ("metadata"/"track-list") the one whose
    // duration is nearest the query's length, or, with an album hint, the one within 2 s whose
    // first release title is most like the hint (when it scores at least 0.6). Writes the
    // chosen track's id, length, title, artist, album and track number into the query and its
    // release's id into ReleaseId. False (query untouched) when no track has a duration.
    static bool PickBestTrack(const TMusicBrainzXML& Xml, TTrackFileInfoQuery& Query, QString& ReleaseId,
                              const QString& AlbumHint);

    // The name of the artist's first top tag; empty for various artists, for a first tag
    // containing "mistagged", and when the service has none. Xml, when given, receives the
    // parsed reply for reuse.
    static QString GetArtistTopTag(const QString& Artist, TMusicBrainzXML* Xml = nullptr);
    // Up to 101 top tags in the service's order, each with its count as the item's object
    // (an integer), names containing "mistagged" left out.
    static void GetArtistTopTags(const QString& Artist, TXStringList& List, TMusicBrainzXML* Xml = nullptr);

    // The artist's name as MusicBrainz writes it: the best match among the artists the
    // search finds, else Artist unchanged. CacheOnly asks the reply cache only.
    static QString LookupArtistName(const QString& Artist, bool CacheOnly);
    // The artist search (scores of at least 30) into Ids and Names; true when it found any.
    static bool SearchArtists(const QString& Artist, TXStringList& Ids, bool CacheOnly, TXStringList& Names);

    // The parsers of search replies. The lists receive texts with the score (artists,
    // releases) or the duration in ms (tracks) as the item's object, an integer.
    //
    // The "artist" entries of "metadata"/"artist-list" up to the first scoring below MinScore;
    // entries without an id or a name are skipped. True when anything was added.
    static bool ParseArtistList(const TMusicBrainzXML& Xml, TXStringList& Ids, int MinScore,
                                TXStringList& Names);
    // Release nodes up to the first scoring below MinScore. With an album hint, a release
    // scoring below 100 must be the same album; a release must name an artist. Returns the
    // number of releases added.
    static int ParseReleaseList(const TXMLNodes& Nodes, const QString& AlbumHint, int MinScore,
                                TXStringList& Ids, TXStringList& Titles);
    // Track nodes up to the first scoring below MinScore; a track with a first release adds
    // its title, the release id and the release title to those lists that are given. Returns
    // the number of tracks added.
    static int ParseTrackList(const TXMLNodes& Nodes, TXStringList* ReleaseTitles, int MinScore,
                              TXStringList* TrackTitles, TXStringList* ReleaseIds);
    // A release or track search reply, told apart by the first child of "metadata". True when
    // ReleaseIds is not empty afterwards.
    static bool ParseSearchResult(const TMusicBrainzXML& Xml, const QString& AlbumHint, int MinScore,
                                  TXStringList* TrackTitles, TXStringList& ReleaseIds,
                                  TXStringList& ReleaseTitles);
    // ParseSearchResult over a reply's text; the number of entries ReleaseTitles gained.
    static int ParseSearch(const QByteArray& Text, const QString& AlbumHint, int MinScore,
                           TXStringList* TrackTitles, TXStringList& ReleaseIds, TXStringList& ReleaseTitles);
    // The children of "metadata"/"release"/"track-list"; null when there are none. Points into
    // Xml.
    static const TXMLNodes* GetReleaseTrackList(const TMusicBrainzXML& Xml);
};
