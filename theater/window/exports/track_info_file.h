#pragma once

// "track_info.txt": what the theater plays, for the cover-art display program, rewritten whole
// for each new song, a rating change or a forced update. One "Key=value" line each, in a fixed
// order, UTF-8. Values never hold control characters: a title with a line break would add a line
// of its own, so every control character becomes a blank.

#include <QByteArray>
#include <QString>

struct TTrackInfo {
    QString Artist;  // the album artist of the song's album
    QString Album;
    QString Genre;
    int Rating = 0;  // the album's, 0..10
    QString Year;
    QString CoverFile;
    QString Track;  // the song's title
    QString TrackArtist;
    QString TrackNr;  // as the tag writes it
    QString TrackFile;
    int TrackRating = 0;  // the song's, 0..10
    int TrackLength = 0;  // seconds
    QString NewCover;  // the file a new front cover of the album would be saved as
};

// A rating of the system (-2 unrated .. 3) on the display program's scale 0..10.
int CDArtRating(int rating);

// The file's bytes.
QByteArray TrackInfoText(const TTrackInfo& info);
// Replaces the file whole (never left cut); false when it could not be written.
bool WriteTrackInfo(const QString& path, const TTrackInfo& info);
