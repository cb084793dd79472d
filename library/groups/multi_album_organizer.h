#pragma once

#include <QString>

class TkxIniFile;

// Splits folders that hold several albums into one album per title, and holds the closeness
// and threshold settings that the album analysis and the sort orders read.
//
// The settings are plain fields: the window thread changes them (settings load, options page)
// while the scanner's worker reads them without a lock; they are only ever written whole.
class TMultiAlbumOrganizer {
public:
    TMultiAlbumOrganizer();

    // Similarity at which two album titles (artist names) count as the same.
    double AlbumCloseness;
    double ArtistCloseness;
    // Every piece of a split folder is merged back into one album.
    bool BigDir;
    // Splitting is on.
    bool Enabled;
    // Titles (artists) are compared by similarity; off makes the getters below answer 1.0.
    bool AlbumClosenessEnabled;
    bool ArtistClosenessEnabled;
    // The minimum file count of a piece becomes 1.
    bool MaximumAlbumCreation;
    bool MinResultFileCountEnabled;
    int MinResultFileCount;
    bool MinResultPlaytimeEnabled;
    // Minutes of play a piece needs.
    int MinResultPlaytime;
    // Top artist share below which an album is of various artists.
    double VariousArtistsThreshold;
    // Top title share below which a folder holds several albums.
    double VariousAlbumsThreshold;
    // Songs a folder needs before it can count as several albums.
    int VariousAlbumsMinSongCount;
    // Up to this many songs the analysis compares titles at LazyAlbumCloseness.
    int VariousAlbumsLazyCompareSongCount;
    double LazyAlbumCloseness;

    void SetDefaults();
    // AlbumCloseness when AlbumClosenessEnabled, else 1.0; likewise for artists.
    double GetAlbumCloseness() const;
    double GetArtistCloseness() const;

    // Section "MultiAlbums" of the settings store; closeness and threshold values are kept
    // there as whole hundredths. A missing value keeps the current one (BigDir falls back
    // to false and MaximumAlbumCreation to true).
    void LoadSettings(TkxIniFile& settings);
    void SaveSettings(TkxIniFile& settings) const;
};

// The process's organizer; lives for the whole process.
extern TMultiAlbumOrganizer* const gMultiAlbumOrganizer;
