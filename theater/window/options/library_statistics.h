#pragma once

// The "Statistics" options page's summary of the music library: counts of artists, albums,
// songs and genres, the total size on disk, the average bitrate and the file types by count.
// A pure function of the songs' track records; the page walks the library. Window thread only
// (the records must not change meanwhile).

#include <QString>

#include <vector>

class TMP3Tag;

struct TLibraryStatistics {
    QString NumArtists, NumAlbums, NumTracks, NumGenres;
    QString TotalDiskSize;  // empty without songs
    QString AvBitrate;  // empty when no song has a bitrate
    QString FileTypes;  // "mp3 (120); flac (12)"
};

// `tags`: one record per song of the library (none null). Sizes and bitrates count as "not
// available" (the song records of older library folders carry no size) when more than 3% of
// the songs have size 0.
TLibraryStatistics ComputeLibraryStatistics(const std::vector<const TMP3Tag*>& tags, int artistGroups,
                                            int albums);
