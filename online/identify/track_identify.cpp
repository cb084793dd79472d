// Identification of a file: fingerprint, PUID, track and release, year, genre guess.

#include "online/identify/music_dns_reply.h"
#include "online/identify/musicbrainz.h"
#include "online/identify/musicbrainz_requests.h"

#include "foundation/files/file_operations.h"
#include "foundation/text/log.h"

#include <exception>

namespace {

constexpr int kYearLength = 4;

const TXMLNode& metadataOf(const TMusicBrainzXML& xml)
{
    return xml.GetByName(QStringLiteral("metadata"));
}

// Goes through the reply cache, unlike the PUID and track requests, so repeated files of one
// release don't ask the service again within the cache period.
QString releaseYear(const QString& releaseId)
{
    TMusicBrainzXML xml;
    xml.Parse(FetchCached(ReleaseEventsUrl(releaseId), false));
    const QString date = metadataOf(xml)
                             .FindChild(QStringLiteral("release"))
                             .FindChild(QStringLiteral("release-event-list"))
                             .FindChild(QStringLiteral("event"))
                             .GetAttribute(QStringLiteral("Date"));
    // Dates begin with the year, so "1998-05-12" gives "1998". A missing date gives an empty text,
    // and the caller then leaves the query's year alone.
    return date.left(kYearLength);
}

}  // namespace

// Each step needs the result of the one before, and results already in Query are reused. The
// fingerprint and PUID stay in Query after a later step fails, so another call with the same query
// can skip them.
bool TMetaBrainz::IdentifyTrack(TTrackFileInfoQuery& Query)
{
    if (Query.FullPath().isEmpty() || !FileExistsW(Query.FullPath()))
        return false;
    bool identified = false;
    try {
        if (Query.Fingerprint.isEmpty())
            ComputeFingerprint(Query);
        if (Query.Fingerprint.isEmpty())
            return false;
        if (Query.PUID.isEmpty())
            Query.PUID = ParsePuidReply(FetchFresh(MusicDnsLookupUrl(Query)));
        if (Query.PUID.isEmpty())
            return false;
        // A cached release is asked again when the tags give hints to choose by.
        if (Query.ReleaseId.isEmpty() || !Query.AlbumHint.isEmpty() || !Query.ArtistHint.isEmpty()) {
            TMusicBrainzXML tracks;
            tracks.Parse(FetchFresh(TracksOfPuidUrl(Query.PUID)));
            QString releaseId;
            if (!PickBestTrack(tracks, Query, releaseId, Query.AlbumHint))
                releaseId.clear();
            // Stored after a miss too, so a release id from an earlier call does not survive when
            // the new reply holds no suitable track. The check below then ends the identification.
            Query.ReleaseId = releaseId;
        }
        if (Query.ReleaseId.isEmpty())
            return false;
        Query.Identified = true;
        const QString year = releaseYear(Query.ReleaseId);
        if (!year.isEmpty())
            Query.SetYear(year);
        // Set before the genre step, so an exception there is logged but the result stays true.
        identified = true;
        // A guess never replaces an existing genre. The artist may have just been filled in by
        // PickBestTrack, so this has to follow it.
        if (Query.GenreText().isEmpty() && !Query.Artist().isEmpty())
            Query.StoreGenreText(GetArtistTopTag(Query.Artist()));
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in IdentifyTrack: ") + Query.FullPath());
    }
    return identified;
}
