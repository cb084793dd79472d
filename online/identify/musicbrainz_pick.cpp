// Choosing the track of a PUID lookup that the file is.

#include "online/identify/musicbrainz.h"

#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"

#include <cstdlib>

namespace {

// Durations closer than this are taken as the same recording.
constexpr int kCloseMs = 2000;
// Starting bound for the duration search. The comparison is strict, so a track that is 1000
// seconds or more off is never picked by duration.
constexpr int kFarMs = 1000000;
constexpr double kAlbumMatch = 0.6;

// The service writes "??..." for an artist name it cannot spell in its plain field; the sort
// name ("Lanterns, The") then holds it.
QString artistName(const TXMLNode& track)
{
    const TXMLNode& artist = track.FindChild(QStringLiteral("artist"));
    const QString name = artist.FindChild(QStringLiteral("Name")).Value;
    if (!name.startsWith(QLatin1String("??")))
        return name;
    return SwapAroundChar(artist.FindChild(QStringLiteral("sort-name")).Value, u',', u" ");
}

void takeTrack(const TXMLNode& track, TTrackFileInfoQuery& query, QString& releaseId)
{
    query.SetFileName(track.GetAttribute(QStringLiteral("id")));
    // The reply gives milliseconds and the query keeps whole seconds. The division drops the rest,
    // so 215999 becomes 215.
    query.Duration = static_cast<uint32_t>(track.FindChild(QStringLiteral("duration")).GetValueInt() / 1000);
    query.SetTitle(track.FindChild(QStringLiteral("title")).Value);
    query.SetArtist(artistName(track));
    const TXMLNode& release = FirstReleaseOf(track);
    releaseId = release.GetAttribute(QStringLiteral("id"));
    query.SetAlbum(release.FindChild(QStringLiteral("title")).Value);
    const TXMLNode& tracks = release.FindChild(QStringLiteral("track-list"));
    const QString offset = tracks.GetAttribute(QStringLiteral("offset"));
    // The offset counts from zero, so "0" means track 1. When the attribute is absent the query
    // keeps its track number instead of being set to 1.
    if (!offset.isEmpty())
        query.SetTrackNumber(tracks.GetAttributeInt(QStringLiteral("offset")) + 1);
}

}  // namespace

// Makes one pass over the tracks with two candidates: the best album match among close durations,
// and a pick by duration alone. When it returns false, Query and ReleaseId are unchanged.
bool TMetaBrainz::PickBestTrack(const TMusicBrainzXML& Xml, TTrackFileInfoQuery& Query, QString& ReleaseId,
                                const QString& AlbumHint)
{
    const TXMLNodes& tracks
        = Xml.GetByName(QStringLiteral("metadata")).FindChild(QStringLiteral("track-list")).Children;
    // Widened before the multiplication, so a long duration in seconds can't overflow in 32 bits.
    const qint64 lengthMs = qint64 {Query.Duration} * 1000;
    const TXMLNode* durationPick = nullptr;
    qint64 bestDiff = kFarMs;
    const TXMLNode* albumPick = nullptr;
    double bestScore = -1;
    for (int i = 0; i < tracks.Count(); ++i) {
        const TXMLNode& track = *tracks.GetNode(i);
        const int duration = track.FindChild(QStringLiteral("duration")).GetValueInt();
        // A zero duration can't be compared with the file's, so the track is not considered for
        // either pick.
        if (duration == 0)
            continue;
        const qint64 diff = std::llabs(lengthMs - duration);
        if (!AlbumHint.isEmpty() && diff < kCloseMs) {
            const QString title = FirstReleaseOf(track).FindChild(QStringLiteral("title")).Value;
            const double score
                = AlbumSimilarity(title, AlbumHint, true, false, false, kReleaseTitleKeyLength, false);
            // A strict comparison, so of equally scored albums the earliest in the reply stays.
            if (score > bestScore) {
                bestScore = score;
                albumPick = &track;
            }
        }
        // The first close track settles the duration pick, even if a later one is closer. For a
        // 200000 ms file, 201500 listed first wins over 200100. With an album hint the loop runs
        // on only to score albums.
        if (bestDiff < kCloseMs)
            continue;
        if (diff < bestDiff) {
            bestDiff = diff;
            durationPick = &track;
        }
        if (bestDiff < kCloseMs && AlbumHint.isEmpty())
            break;
    }
    // A best album score of 0.55 is below 0.6, so the duration pick is used instead.
    const TXMLNode* chosen = albumPick && bestScore >= kAlbumMatch ? albumPick : durationPick;
    if (!chosen)
        return false;
    takeTrack(*chosen, Query, ReleaseId);
    return true;
}
