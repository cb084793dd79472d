#pragma once

#include <QString>

class TAlbum;
class TMP3Tag;

// What the song model and the album orders use of the online services (implemented there):
// the lyrics store and the similar-artists service. Both globals are null while the service does
// not exist; the model never creates or frees them.

// The lyrics store (online's gLyricsStore, reached through this link so the model does not
// depend on the online services), looked up by a track record's artist, album title, track
// text and title.
class TLyricsLink {
public:
    virtual ~TLyricsLink() = default;
    virtual bool HasLyrics(const TMP3Tag& track) = 0;
    // The stored lyrics are the marker "[Instrumental]".
    virtual bool IsInstrumental(const TMP3Tag& track) = 0;
    // Moves a song's lyrics from the names of the old record to those of the new one.
    virtual void MoveLyrics(const TMP3Tag& oldTrack, const TMP3Tag& newTrack) = 0;
};
extern TLyricsLink* gLyricsLink;

// The similar-artists service holding at most one loaded list.
class TLastFM {
public:
    virtual ~TLastFM() = default;
    // Score 0..65535 in the low 16 bits, 1-based list position in the high 16 bits; 0 without a
    // match. The same album gets the same answer until the list is reloaded.
    virtual quint32 GetAlbumSimilarity(const TAlbum* album) = 0;
};
extern TLastFM* gLastFMSimilar;
