// The parsers of MusicBrainz search replies (XML web service, version 1).

#include "online/identify/musicbrainz.h"

#include "foundation/text/similarity.h"
#include "foundation/text/string_list.h"

#include <cstdint>

namespace {

const QString kScore = QStringLiteral("ext:score");
const QString kId = QStringLiteral("id");
constexpr int kFullScore = 100;

// Numbers ride in a list item's object slot, as the lists' users expect.
void addWithNumber(TXStringList& list, const QString& text, int number)
{
    // The number is widened to pointer size before the cast. There is no memory behind the slot,
    // so readers cast it back to an integer.
    list.AddObject(text, reinterpret_cast<void*>(static_cast<std::intptr_t>(number)));
}

// This overload lets a caller pass null for a list it does not want.
void addWithNumber(TXStringList* list, const QString& text, int number)
{
    if (list)
        addWithNumber(*list, text, number);
}

}  // namespace

bool TMetaBrainz::ParseArtistList(const TMusicBrainzXML& Xml, TXStringList& Ids, int MinScore,
                                  TXStringList& Names)
{
    const TXMLNodes& artists
        = Xml.GetByName(QStringLiteral("metadata")).FindChild(QStringLiteral("artist-list")).Children;
    bool added = false;
    for (int i = 0; i < artists.Count(); ++i) {
        const TXMLNode& artist = *artists.GetNode(i);
        const int score = artist.GetAttributeInt(kScore);
        // Stopping here relies on the service sorting by falling score. With a minimum of 30,
        // scores of 100, 62, 25 and 40 give two entries; the 40 is never reached.
        if (score < MinScore)
            break;
        const QString id = artist.GetAttribute(kId);
        const QString name = artist.FindChild(QStringLiteral("name")).Value;
        // Skipping the whole entry, not just the empty half, keeps Ids and Names parallel: the
        // same index means the same artist in both.
        if (id.isEmpty() || name.isEmpty())
            continue;
        addWithNumber(Ids, id, score);
        addWithNumber(Names, name, score);
        added = true;
    }
    return added;
}

int TMetaBrainz::ParseReleaseList(const TXMLNodes& Nodes, const QString& AlbumHint, int MinScore,
                                  TXStringList& Ids, TXStringList& Titles)
{
    int added = 0;
    // GetNode gives null past the last node, which ends the loop.
    for (int i = 0; const TXMLNode* release = Nodes.GetNode(i); ++i) {
        const int score = release->GetAttributeInt(kScore);
        if (score < MinScore)
            break;
        const QString title = release->FindChild(QStringLiteral("title")).Value;
        // A full score is accepted whatever its title. Below that the title must resemble the
        // hint, with the minimum score reused as the similarity limit: 60 becomes 0.6. Dividing by
        // 100.0 matters, since integer division would give 0.
        if (!AlbumHint.isEmpty() && score != kFullScore
            && !IsSameAlbum(AlbumHint, title, false, MinScore / 100.0, false, false, kReleaseTitleKeyLength))
            continue;
        if (IsMissingNode(&release->FindChild(QStringLiteral("artist"))))
            continue;
        // Both lists grow together, so an index found in Titles also picks the release's id.
        addWithNumber(Ids, release->GetAttribute(kId), score);
        addWithNumber(Titles, title, score);
        ++added;
    }
    return added;
}

int TMetaBrainz::ParseTrackList(const TXMLNodes& Nodes, TXStringList* ReleaseTitles, int MinScore,
                                TXStringList* TrackTitles, TXStringList* ReleaseIds)
{
    int added = 0;
    for (int i = 0; const TXMLNode* track = Nodes.GetNode(i); ++i) {
        if (track->GetAttributeInt(kScore) < MinScore)
            break;
        const TXMLNode& release = FirstReleaseOf(*track);
        const QString releaseId = release.GetAttribute(kId);
        // A track that names no release id is left out of all lists and of the count, but the scan
        // goes on to the next one.
        if (releaseId.isEmpty())
            continue;
        const int duration = track->FindChild(QStringLiteral("duration")).GetValueInt();
        // All lists that are given get one entry per counted track, with the same duration, so
        // they stay aligned with each other if they were aligned before the call.
        addWithNumber(TrackTitles, track->FindChild(QStringLiteral("title")).Value, duration);
        addWithNumber(ReleaseIds, releaseId, duration);
        addWithNumber(ReleaseTitles, release.FindChild(QStringLiteral("title")).Value, duration);
        ++added;
    }
    return added;
}

bool TMetaBrainz::ParseSearchResult(const TMusicBrainzXML& Xml, const QString& AlbumHint, int MinScore,
                                    TXStringList* TrackTitles, TXStringList& ReleaseIds,
                                    TXStringList& ReleaseTitles)
{
    // Only the first child of "metadata" decides the kind of reply; later children are not looked
    // at.
    const TXMLNode* list = Xml.GetByName(QStringLiteral("metadata")).Children.GetNode(0);
    if (!list)
        return false;
    // The album hint filters releases only; a track reply is taken on its scores alone.
    if (list->Name.compare(QLatin1String("release-list"), Qt::CaseInsensitive) == 0)
        ParseReleaseList(list->Children, AlbumHint, MinScore, ReleaseIds, ReleaseTitles);
    else if (list->Name.compare(QLatin1String("track-list"), Qt::CaseInsensitive) == 0)
        ParseTrackList(list->Children, &ReleaseTitles, MinScore, TrackTitles, &ReleaseIds);
    else
        return false;
    // The parsers append and never clear, so entries already in ReleaseIds also make this true. A
    // caller that wants to know about this reply alone passes an empty list or uses ParseSearch.
    return ReleaseIds.Count() > 0;
}

int TMetaBrainz::ParseSearch(const QByteArray& Text, const QString& AlbumHint, int MinScore,
                             TXStringList* TrackTitles, TXStringList& ReleaseIds, TXStringList& ReleaseTitles)
{
    TMusicBrainzXML xml;
    xml.Parse(Text);
    // The count is taken first because the list may already hold entries from earlier replies:
    // growing from 3 to 8 returns 5.
    const int before = ReleaseTitles.Count();
    ParseSearchResult(xml, AlbumHint, MinScore, TrackTitles, ReleaseIds, ReleaseTitles);
    return ReleaseTitles.Count() - before;
}

const TXMLNodes* TMetaBrainz::GetReleaseTrackList(const TMusicBrainzXML& Xml)
{
    const TXMLNodes& tracks = Xml.GetByName(QStringLiteral("metadata"))
                                  .FindChild(QStringLiteral("release"))
                                  .FindChild(QStringLiteral("track-list"))
                                  .Children;
    // The result is valid only while Xml lives and is not parsed again. A reply lacking one of the
    // nodes on the path ends up here with no children and gives null.
    return tracks.Count() > 0 ? &tracks : nullptr;
}
