// Artist names as MusicBrainz writes them.

#include "online/identify/musicbrainz.h"
#include "online/identify/musicbrainz_requests.h"

#include "foundation/text/similarity.h"
#include "foundation/text/string_list.h"

namespace {

constexpr int kArtistMinScore = 30;

}  // namespace

bool TMetaBrainz::SearchArtists(const QString& Artist, TXStringList& Ids, bool CacheOnly, TXStringList& Names)
{
    // A blank name ends here, before any request is made or either list is touched.
    if (Artist.trimmed().isEmpty())
        return false;
    TMusicBrainzXML xml;
    xml.Parse(FetchCached(ArtistSearchUrl(Artist), CacheOnly));
    return ParseArtistList(xml, Ids, kArtistMinScore, Names);
}

QString TMetaBrainz::LookupArtistName(const QString& Artist, bool CacheOnly)
{
    TXStringList ids;
    TXStringList names;
    if (!SearchArtists(Artist, ids, CacheOnly, names))
        return Artist;
    // The index returned refers to names, so the list must stay unchanged until the lookup below.
    // When no name matches well enough, the first one found is used; it exists because
    // SearchArtists returned true only after adding an entry.
    const int best = FindBestArtist(Artist, names.ToStringList());
    return names.Get(best >= 0 ? best : 0);
}
