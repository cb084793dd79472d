#pragma once

// Where an album or playlist stopped: the song last played and its position, kept per album key
// in a process-wide registry of ten slots (every list of the theater uses slot 0), so that the
// histories can write it and a panel can resume the album there. Window thread only.

#include <QString>

class TAlbum;
class TModelItem;
class TSong;

class TPlayInfo {
public:
    static constexpr int kSlotCount = 10;

    // Empty key, index -1, position 0, then Update.
    TPlayInfo(TAlbum* album, TSong* song, int position);

    // With a song and no album the song's album counts. Without album nothing changes.
    // Otherwise the key becomes the album's; the song's index is looked up (in a compilation's
    // songs first, else in its own album's); the position is taken only when the index is found.
    void Update(TAlbum* album, TSong* song, int position);

    // The registry's play info of the album (created on first use, then updated); null without
    // album or for a slot out of range. The registry owns it.
    static TPlayInfo* Register(int slot, TAlbum* album, TSong* song, int position);
    // Creates the slot's list when absent.
    static void EnsureRegistry(int slot);
    // The registry's play info of the key in the slot, null when none.
    static TPlayInfo* Find(int slot, const QString& key);
    // Frees every play info of every slot.
    static void FreeRegistry();

    // "%s|%d|%d": the playlist file of a compilation entry, else the entry's key; index; position.
    QString FormatLine(TAlbum* entry) const;
    // Reads a line written by FormatLine and answers its key (empty, and nothing changed, when it
    // has fewer than three non-empty parts). Three to five parts: index and position are parts 2
    // and 3; exactly six: parts 3 and 4; more: only the key. Bad numbers read as 0, a negative
    // position as 0.
    QString ParseLine(const QString& line);

    QString Key;
    TSong* Song = nullptr;  // not owned
    int SongIndex = -1;
    int Position = 0;  // seconds
};
