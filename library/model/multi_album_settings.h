#pragma once

// The closeness and threshold settings of the big-folder organizer that the album analysis and
// the sort orders read (the organizer, TMultiAlbumOrganizer, derives from this and loads and
// saves them). One instance, gMultiAlbumSettings, lives for the process; the analysis on the
// scanner's thread reads it without a lock, as it changes only on the options page.
class TMultiAlbumSettings {
public:
    TMultiAlbumSettings() = default;
    TMultiAlbumSettings(const TMultiAlbumSettings&) = default;
    TMultiAlbumSettings& operator=(const TMultiAlbumSettings&) = default;
    virtual ~TMultiAlbumSettings() = default;

    // Puts back the defaults below (the settings part only of a derived object).
    void SetDefaults();
    // AlbumCloseness when AlbumClosenessEnabled, else 1.0.
    double GetAlbumCloseness() const { return AlbumClosenessEnabled ? AlbumCloseness : 1.0; }
    // ArtistCloseness when ArtistClosenessEnabled, else 1.0.
    double GetArtistCloseness() const { return ArtistClosenessEnabled ? ArtistCloseness : 1.0; }

    double AlbumCloseness = 0.75;
    double ArtistCloseness = 0.85;
    bool BigDir = false;
    bool Enabled = true;
    bool AlbumClosenessEnabled = true;
    bool ArtistClosenessEnabled = true;
    bool MaximumAlbumCreation = false;
    bool MinResultFileCountEnabled = true;
    int MinResultFileCount = 3;
    bool MinResultPlaytimeEnabled = true;
    int MinResultPlaytime = 12;  // minutes
    double VariousArtistsThreshold = 0.6;
    double VariousAlbumsThreshold = 0.7;
    int VariousAlbumsMinSongCount = 6;
    int VariousAlbumsLazyCompareSongCount = 10;
    double LazyAlbumCloseness = 0.7;
};

// Points at the process's settings: a default instance until the organizer points it at itself.
extern TMultiAlbumSettings* gMultiAlbumSettings;
