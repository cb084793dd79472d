// The artist's top tags at the scrobbling service's web API, and the genre guess from them.

#include "online/identify/musicbrainz.h"
#include "online/identify/musicbrainz_requests.h"

#include "foundation/text/log.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/string_list.h"

#include <cstdint>
#include <exception>

namespace {

constexpr int kMostTags = 101;

// Tags that readers gave to say the service files the song under the wrong artist.
bool isMistagged(const QString& tag)
{
    return tag.toLower().contains(QLatin1String("mistagged"));
}

// The reply's tags, parsed into Xml when the caller gave one for reuse, else into own.
const TXMLNodes& fetchTags(const QString& artist, TMusicBrainzXML* xml, TMusicBrainzXML& own)
{
    TMusicBrainzXML& target = xml ? *xml : own;
    target.Parse(FetchCached(ArtistTopTagsUrl(artist), false));
    return target.GetByName(QStringLiteral("toptags")).Children;
}

}  // namespace

QString TMetaBrainz::GetArtistTopTag(const QString& Artist, TMusicBrainzXML* Xml)
{
    if (Artist.isEmpty() || IsVariousArtists(Artist))
        return {};
    try {
        TMusicBrainzXML own;
        const TXMLNode* first = fetchTags(Artist, Xml, own).GetNode(0);
        if (!first)
            return {};
        const QString name = first->FindChild(QStringLiteral("name")).Value;
        return isMistagged(name) ? QString() : name;
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in GetArtistTopTag: ") + Artist);
        return {};
    }
}

void TMetaBrainz::GetArtistTopTags(const QString& Artist, TXStringList& List, TMusicBrainzXML* Xml)
{
    if (Artist.isEmpty() || IsVariousArtists(Artist))
        return;
    try {
        TMusicBrainzXML own;
        const TXMLNodes& tags = fetchTags(Artist, Xml, own);
        int added = 0;
        for (int i = 0; i < tags.Count() && added < kMostTags; ++i) {
            const TXMLNode& tag = *tags.GetNode(i);
            const QString name = tag.FindChild(QStringLiteral("name")).Value;
            if (isMistagged(name))
                continue;
            const int count = tag.FindChild(QStringLiteral("count")).GetValueInt();
            List.AddObject(name, reinterpret_cast<void*>(static_cast<std::intptr_t>(count)));
            ++added;
        }
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in GetArtistTopTags: ") + Artist);
    }
}
