#pragma once

// The engine's view of songs of the music library model, and the record of the song a deck
// plays. The engine holds songs by pointer and never owns them; what it needs of a song it
// asks the model through TSongModel, which the library model provides (tests use a fake).

#include <QString>

class TSong;
class TAlbum;

class TSongModel {
public:
    virtual ~TSongModel() = default;
    virtual QString FileName(const TSong* song) const = 0;
    // The song has a tag (its length and texts are known).
    virtual bool HasTag(const TSong* song) const = 0;
    virtual int TagLengthSeconds(const TSong* song) const = 0;
    virtual TAlbum* Album(const TSong* song) const = 0;
    // The tag's artist text.
    virtual QString Artist(const TSong* song) const = 0;
};

// The model the engine asks; set once by the program before the engine plays (not owned).
void SetSongModel(TSongModel* model);
TSongModel* SongModel();

// One per deck. Guarded by the engine's song lock.
class TSongInPlay {
public:
    TSong* Song = nullptr;
    int EndPosition = -1;  // seconds; -1 = to the end of the file
    int Position = 0;  // seconds
    int Length = 0;  // seconds
    bool Playing = false;
    bool Valid = true;  // the last open succeeded

    // (end position, or the length when it is -1) minus the position, at least 0.
    int GetRemainingSeconds() const;
};

// 0 for the same song; 14 when either is null; otherwise 2 for the same album, else 6, plus 8
// when the artist texts differ (ASCII case-insensitive).
int CompareSongsInPlay(const TSong* previous, const TSong* next);
