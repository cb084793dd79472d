/*
 * Works out how one cell of the lookup's track list is drawn. The assignment decides background
 * and strike-out for the whole track, then the focused row decides bold and blue by column, with
 * bold as the stricter degree of agreement.
 */
#include "studio/identification/lookup_track_style.h"

#include "foundation/text/similarity.h"
#include "studio/rows/file_row.h"

#include <cmath>

TLookupCellStyle LookupTrackCellStyle(int index, TLookupTrackColumn column, const TLookupRelease& release,
                                      const TLookupAssignment& assignment, bool lookupSourceOn,
                                      const TFileRow* focused)
{
    TLookupCellStyle style;
    if (index < 0 || index >= static_cast<int>(release.Tracks.size()))
        return style;
    if (lookupSourceOn) {
        // The hash is keyed by row path, so finding a track means scanning its values.
        for (const int assigned : assignment.TrackOfRow) {
            if (assigned == index) {
                style.Background = QColor(0xD0, 0xFF, 0xD0);
                style.StruckOut = true;
                break;
            }
        }
    }
    if (focused == nullptr)
        return style;
    const TLookupTrack& track = release.Tracks[static_cast<size_t>(index)];
    switch (column) {
    case TLookupTrackColumn::Track: {
        bool valid = false;
        // The whole text must be a number: "3/12" does not parse and leaves the cell plain.
        const int number = focused->Texts[kColTrack].trimmed().toInt(&valid);
        style.Bold = style.Blue = valid && number == index + 1;
        break;
    }
    case TLookupTrackColumn::Title: {
        const double s = TitleSimilarity(track.Title, focused->Texts[kColTitle], false);
        style.Bold = s > 0.9;
        style.Blue = s > 0.5;
        break;
    }
    case TLookupTrackColumn::Time: {
        // A duration of 0 would be the divisor below.
        if (focused->Tag == nullptr || focused->Tag->Duration == 0)
            break;
        const double file = focused->Tag->Duration;
        // Relative to the file, not the track: for a 200 s file, 201 s is off by 0.005 and gets
        // both marks, 206 s by 0.03 and is only blue.
        const double off = std::abs(file - track.Duration) / file;
        style.Bold = off < 0.01;
        style.Blue = off < 0.04;
        break;
    }
    case TLookupTrackColumn::Artist:
        break;
    }
    return style;
}
