#pragma once

// One entry of a song-list panel's played-song stack: which song of which album started, held
// by album, title and track number rather than by song, so that a song object replaced by a
// rescan is still found again. Window thread only.

#include <QString>

class TAlbum;
class TSong;
class TSongInPlay;

class TSongHistoryItem {
public:
    // The album, title and track number of the record's song; without a record (or song)
    // nothing is kept (null, empty text, 0).
    explicit TSongHistoryItem(const TSongInPlay* inPlay);

    // The record's song has this track number, album and title (case ignored).
    bool Matches(const TSongInPlay* inPlay) const;
    // The song of the album with this title (case ignored) and track number (a kept track
    // number of -1 matches any), searched from the album's last song backwards; null when
    // none or without album.
    TSong* FindSong() const;

    TAlbum* Album = nullptr;  // not owned
    QString Title;
    int TrackNumber = 0;
};
