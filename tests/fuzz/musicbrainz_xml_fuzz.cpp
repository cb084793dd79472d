// Feeds arbitrary bytes as a MusicBrainz reply to every parser of such replies and to the
// track choice, with and without an album hint.
#include "foundation/text/string_list.h"
#include "online/identify/musicbrainz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TMusicBrainzXML xml;
    xml.Parse(reply);
    const QString hint = QStringLiteral("Harbour Songs");

    TXStringList ids;
    TXStringList names;
    TMetaBrainz::ParseArtistList(xml, ids, 30, names);

    TXStringList trackTitles;
    TXStringList releaseIds;
    TXStringList releaseTitles;
    TMetaBrainz::ParseSearchResult(xml, hint, 50, &trackTitles, releaseIds, releaseTitles);
    TMetaBrainz::ParseSearch(reply, QString(), 0, nullptr, releaseIds, releaseTitles);
    if (const TXMLNodes* tracks = TMetaBrainz::GetReleaseTrackList(xml))
        TMetaBrainz::ParseTrackList(*tracks, &releaseTitles, 0, &trackTitles, &releaseIds);

    for (const QString& albumHint : {QString(), hint}) {
        TTrackFileInfoQuery query;
        query.Duration = 215;
        QString releaseId;
        TMetaBrainz::PickBestTrack(xml, query, releaseId, albumHint);
    }
    return 0;
}
