#pragma once

#include <QString>

class TAlbum;
class TMP3Tag;
class TSong;

// What the model asks of the ratings store (TRatings of library/ratings derives from this):
// ratings are -2 unrated, -1..3 the five levels; a song is addressed by artist, album title,
// song title and track number, an album by artist and album title with an empty title and
// track 0. The implementation locks itself; the model calls it from any thread.
class TRatingsStore {
public:
    virtual ~TRatingsStore() = default;

    // -2 when nothing is stored.
    virtual int GetRating(const QString& artist, const QString& album, const QString& title, int track) = 0;
    virtual void SetRating(const QString& artist, const QString& album, int rating, const QString& title,
                           int track)
        = 0;

    // The typed helpers. -2 / nothing for a missing record, an empty title (song level) or an
    // empty album title (album level).
    int GetTagRating(const TMP3Tag* tag, bool songLevel);
    void SetTagRating(const TMP3Tag* tag, bool songLevel, int rating);
    int GetSongRating(const TSong* song);
    void SetSongRating(const TSong* song, int rating);
    int GetAlbumRating(const TAlbum* album);
    void SetAlbumRating(const TAlbum* album, int rating);
    int GetAlbumRatingByName(const QString& artist, const QString& album);
};

// The process-wide ratings store; null while none exists (the library then has no ratings).
// Not owned by the model.
extern TRatingsStore* gRatings;
