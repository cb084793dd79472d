#pragma once

#include "studio/identification/lookup_release.h"
#include "studio/rows/row_services.h"

#include <QHash>
#include <QString>

// Assigning the tracks of the loaded lookup release to the rows of the file list: by duration,
// track number and title, filtered by artist and album. Pure over the rows; main thread (rows).

// The options the matching reads from the "Brainz Album" menu and the lookup bar.
struct TLookupMatchOptions {
    bool Close = false;  // "Close match"
    bool Loose = false;  // "Loose match"; neither: normal
    bool IgnoreArtist = false;
    bool IgnoreAlbum = false;
    bool VariousArtists = false;  // "VA" down
};

// The outcome: each matched row's full path to its track index, and the number of rows matched.
struct TLookupAssignment {
    QHash<QString, int> TrackOfRow;
    int MatchedCount = 0;
};

// The duration part of a track's score for a file of fileSeconds against a track of
// trackSeconds (0 when either is 0).
double LookupDurationScore(int fileSeconds, int trackSeconds);
// How far off a file's duration may be for a track of trackSeconds, relative to the track.
double LookupDurationTolerance(int trackSeconds, int rowCount);
// The score of track `index` for a row (duration, track number when the row names an album,
// title); the row must have its tag.
double LookupTrackScore(int index, const TLookupTrack& track, const TFileRow& row);

// Up to three passes over the tracks; a row that wins a track from a weaker row sends that row's
// track back to the next pass.
TLookupAssignment MatchLookupTracks(const TLookupRelease& release, const TRowListView& rows,
                                    const TLookupMatchOptions& options);
