#pragma once

// The engine's view of the library model's real songs: what TSongModel asks, answered from the
// song's track record and album. The program sets one instance with SetSongModel before the
// engine plays.

#include "audio/song_in_play.h"

class TLibrarySongModel : public TSongModel {
public:
    QString FileName(const TSong* song) const override;
    bool HasTag(const TSong* song) const override;
    int TagLengthSeconds(const TSong* song) const override;
    TAlbum* Album(const TSong* song) const override;
    QString Artist(const TSong* song) const override;
};
