/*
 * Turns the service's XML reply into a TLookupRelease and prepares the genre offer and time texts
 * for display. ReadLookupRelease does the parsing and takes artist names through ArtistName; the
 * genre functions work on tags handed in separately, with ChooseLookupGenre expecting the list
 * that OfferedLookupGenres returns.
 */
#include "studio/identification/lookup_release.h"

#include "foundation/text/text_utils.h"
#include "online/identify/musicbrainz.h"

namespace lookuprelease {

// The service writes some names it could not spell as "??..." with a usable sort name
// ("Lanterns, The"), which reads better turned around.
QString ArtistName(const TXMLNode& artist)
{
    const QString name = artist.FindChild(QStringLiteral("name")).Value;
    if (!name.startsWith(QLatin1String("??")))
        return name;
    return SwapAroundChar(artist.FindChild(QStringLiteral("sort-name")).Value, QLatin1Char(','), u" ");
}

}  // namespace lookuprelease

bool ReadLookupRelease(const QByteArray& xml, TLookupRelease& release)
{
    // A plain byte search turns away replies without a track list before the cost of parsing them.
    if (!xml.contains("track-list"))
        return false;
    TMusicBrainzXML doc;
    doc.Parse(xml);
    const TXMLNodes* tracks = TMetaBrainz::GetReleaseTrackList(doc);
    if (tracks == nullptr)
        return false;
    const TXMLNode& node = doc.GetByName(QStringLiteral("metadata")).FindChild(QStringLiteral("release"));

    // Everything is collected in a local release, so a failure further down cannot leave the
    // caller's half filled.
    TLookupRelease read;
    read.Title = node.FindChild(QStringLiteral("title")).Value;
    read.Artist = lookuprelease::ArtistName(node.FindChild(QStringLiteral("artist")));
    const TXMLNode* event = node.FindChild(QStringLiteral("release-event-list")).Children.GetNode(0);
    if (!IsMissingNode(event))
        read.Year = event->GetAttribute(QStringLiteral("date")).left(4);
    for (int i = 0; i < tracks->Count(); ++i) {
        const TXMLNode* track = tracks->GetNode(i);
        // Other children are skipped without a gap in Tracks, because the matching takes index + 1
        // as the track number.
        if (track->Name.compare(QLatin1String("track"), Qt::CaseInsensitive) != 0)
            continue;
        TLookupTrack t;
        t.Title = track->FindChild(QStringLiteral("title")).Value;
        t.Artist = lookuprelease::ArtistName(track->FindChild(QStringLiteral("artist")));
        if (t.Artist.isEmpty())
            t.Artist = read.Artist;
        else
            read.PerTrackArtists = true;
        // The reply counts in milliseconds; the division drops the rest, so 245999 becomes 245.
        t.Duration = track->FindChild(QStringLiteral("duration")).GetValueInt() / 1000;
        read.TotalDuration += t.Duration;
        read.Tracks.push_back(t);
    }
    if (read.Tracks.empty())
        return false;
    read.Loaded = true;
    // This replaces the whole release, Genres included, and read.Genres is empty here, so genres
    // have to be filled in after a successful read.
    release = read;
    return true;
}

QStringList OfferedLookupGenres(const QList<QPair<QString, int>>& tags)
{
    QStringList offered;
    for (const auto& [name, count] : tags) {
        if (count >= 20)
            offered.append(name);
    }
    return offered;
}

int ChooseLookupGenre(const QStringList& offered, const QString& rememberedGenre)
{
    if (offered.isEmpty())
        return -1;
    // With no remembered genre the loop does not run and the first offer is taken.
    for (int i = 0; i < offered.size() && !rememberedGenre.isEmpty(); ++i) {
        if (offered.at(i).compare(rememberedGenre, Qt::CaseInsensitive) == 0)
            return i;
    }
    return 0;
}

// Minutes are not split into hours: 125 gives "2:05" and 3725 gives "62:05".
QString LookupTrackTime(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
