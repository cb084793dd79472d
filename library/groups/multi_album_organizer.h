#pragma once

#include "library/model/multi_album_settings.h"

#include <QString>

class TAlbum;
class TAlbumList;
class TkxIniFile;
class TSongList;

// Splits folders that hold several albums into one album per title, and loads and saves the
// closeness and threshold settings that the album analysis and the sort orders read
// (gMultiAlbumSettings points at the process's organizer).
//
// Window thread only; the scanner's analysis reads the settings without a lock.
class TMultiAlbumOrganizer : public TMultiAlbumSettings {
public:
    // Section "MultiAlbums" of the settings store; closeness and threshold values are kept
    // there as whole hundredths. A missing value keeps the current one (BigDir falls back
    // to false and MaximumAlbumCreation to true).
    void LoadSettings(TkxIniFile& settings);
    void SaveSettings(TkxIniFile& settings) const;

    // Splits the songs of one folder into albums by album title, appended to `target` (which
    // then owns them and the songs; the songs leave their old albums without being freed).
    // Pieces too small (both minimum tests enabled and failing) or of unknown title are merged
    // by artist, or all into the first with BigDir. Nothing (0) when splitting is off or there
    // is at most one song. The number of albums `target` gained.
    int SplitFolder(TSongList& songs, const QString& folder, TAlbumList& target);
    // Splits the library albums of exactly that folder (working on copies of their songs) and
    // merges the pieces into the library through the theater window (gTheaterForm). True when
    // the library changed; failures are logged and give false.
    bool ReorganizeFolder(const QString& folder);

private:
    void mergeSmallPieces(TAlbumList& target) const;
    bool tooSmall(TAlbum& album) const;
};

// The process's organizer, made when the library starts; lives for the whole process.
extern TMultiAlbumOrganizer* const gMultiAlbumOrganizer;
