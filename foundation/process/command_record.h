#pragma once

// TCommandRecord: the fixed 15,492-byte record that the programs exchange by WM_COPYDATA:
// the theater's now-playing snapshot for its clients (bytes 0 to 3199, and its two files in
// bytes 3200 to 11393) and the hand-over of a folder and a file to the studio (bytes 3200 to
// 15491). Little-endian, packed; texts are
// UTF-8, zero-terminated and cut at a character boundary to their field's width less one byte,
// so no character of a name or path is ever split.

#include "platform/win/win_types.h"

#include <QString>

#include <array>
#include <cstdint>

struct TCommandRecordField {
    int offset;
    int width;
};

class TCommandRecord {
public:
    static constexpr int kSize = 15492;

    // Player-state block.
    static constexpr int kPlayStateEvent = 8;  // byte
    static constexpr int kStudioAction = 12;  // int32
    static constexpr int kPlaying = 16;  // byte (Boolean)
    static constexpr int kMuted = 17;
    static constexpr int kEqualizerOn = 18;
    static constexpr int kAutoGainOn = 19;
    static constexpr int kMiniPlayerFlag = 20;
    static constexpr int kRating = 24;  // int32, -2 none
    static constexpr int kVolume = 28;  // int32
    static constexpr int kTheaterActive = 32;  // byte
    static constexpr int kTheaterWindowState = 36;
    static constexpr TCommandRecordField kAlbumKey {40, 64};
    static constexpr TCommandRecordField kSongTitle {104, 1025};
    static constexpr TCommandRecordField kSongArtist {1129, 1025};
    static constexpr TCommandRecordField kAlbumName {2154, 1025};
    static constexpr int kTrackNumber = 3180;
    static constexpr int kBackColor = 3184;
    static constexpr int kTextColor = 3188;
    static constexpr int kSongLength = 3192;
    static constexpr int kPlayPosition = 3196;

    // Hand-over to the studio.
    static constexpr TCommandRecordField kRootFolder {3200, 4097};
    static constexpr TCommandRecordField kFolderToOpen {7297, 4097};
    static constexpr TCommandRecordField kFileToSelect {11394, 4098};

    // The snapshot's files, in the hand-over's bytes (a snapshot is never a hand-over): the
    // song in play's file and its album's cover picture, empty when there is none. The desktop's
    // player interface reads them; the mini player and the tray read the block above only.
    static constexpr TCommandRecordField kSongFile = kRootFolder;
    static constexpr TCommandRecordField kCoverFile = kFolderToOpen;

    TCommandRecord() { Clear(); }

    // All bytes zero.
    void Clear() { bytes_.fill(0); }

    // The text up to its terminating zero (or the field's end when a peer left none).
    QString Text(TCommandRecordField field) const;
    // Zeroes the field and writes the text, cut as described above.
    void SetText(TCommandRecordField field, const QString& text);

    std::int32_t Int32(int offset) const;
    void SetInt32(int offset, std::int32_t value);
    std::uint8_t Byte(int offset) const { return bytes_[static_cast<std::size_t>(offset)]; }
    void SetByte(int offset, std::uint8_t value) { bytes_[static_cast<std::size_t>(offset)] = value; }

    const char* data() const { return bytes_.data(); }
    char* data() { return bytes_.data(); }

private:
    std::array<char, kSize> bytes_;
};

// Copies the record that a WM_COPYDATA message carries into `out`. A message whose size is
// not exactly a record's (or that carries no bytes) is refused, logged as a warning and leaves
// `out` untouched: a short record is never read past its end, a long one never cut silently.
bool ReadCommandRecord(const win::COPYDATASTRUCT* data, TCommandRecord& out);
