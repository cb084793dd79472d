#pragma once

#include "tags/facade/mp3_tag.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// One file of the studio's file list: twelve column texts, a 32-bit state word that says per
// field where its shown value came from, and the file's tag object once it has been read. The
// row owns its texts and its tag; it is read and changed on the main thread only (a tag read in
// the background is handed over whole, never written into a row from another thread).

// The column texts, in the order of the list's columns.
enum TRowColumn : int {
    kColDisplay = 0,
    kColTrack = 1,
    kColTitle = 2,
    kColLength = 3,  // "m:ss"
    kColSize = 4,  // the list's size text of the file
    kColBitrate = 5,
    kColArtist = 6,
    kColAlbum = 7,
    kColYear = 8,
    kColGenre = 9,
    kColFileName = 10,  // the file name, or the new name of the rename preview
    kColComment = 11,
};
inline constexpr int kRowColumnCount = 12;

// The six tag fields of the state word, by their nibble: field f owns the bits 0xF << (4 * f).
enum class TRowField : int { Artist = 0, Album = 1, Year = 2, Genre = 3, Track = 4, Title = 5 };
inline constexpr std::array<TRowField, 6> kRowFields
    = {TRowField::Artist, TRowField::Album, TRowField::Year,
       TRowField::Genre,  TRowField::Track, TRowField::Title};

// The four bits of a field: any of the other three is set (summary), the value came from the
// album lookup, from another source, or was fixed by the user.
constexpr uint32_t SummaryBit(TRowField f)
{
    return 0x1u << (4 * static_cast<int>(f));
}
constexpr uint32_t LookupBit(TRowField f)
{
    return 0x2u << (4 * static_cast<int>(f));
}
constexpr uint32_t OtherSourceBit(TRowField f)
{
    return 0x4u << (4 * static_cast<int>(f));
}
constexpr uint32_t FixedBit(TRowField f)
{
    return 0x8u << (4 * static_cast<int>(f));
}
// The column that shows the field.
int FieldColumn(TRowField f);

// The rest of the state word.
inline constexpr uint32_t kLookupMatchedBit = 0x2000000;  // matched to a track of the lookup album
inline constexpr uint32_t kFileNameBit = 0x4000000;  // column 10 differs from the current name
inline constexpr uint32_t kCommentFixedBit = 0x8000000;
inline constexpr uint32_t kFingerprintPendingBit = 0x10000000;
inline constexpr uint32_t kIdentifiedBit = 0x20000000;
inline constexpr uint32_t kDuplicateNameBit = 0x40000000;  // the new name is another row's too
inline constexpr uint32_t kNotIdentifiedBit = 0x80000000;  // fingerprinted, nothing found

// Masks over several fields.
inline constexpr uint32_t kAllFixedBits = 0xC888888;  // six fields, file name and comment
inline constexpr uint32_t kAllSummaryBits = 0x1111111;
inline constexpr uint32_t kAllLookupBits = 0x222222;
inline constexpr uint32_t kAllOtherSourceBits = 0x4444444;  // with the file-name bit

// What a refresh keeps of the state word: user values with everything but the source marks,
// the lookup match and the duplicate mark; only the fingerprint bits (values from scratch);
// nothing (a first fill, after a save).
inline constexpr uint32_t kKeepUserValues = 0xBD999999;
inline constexpr uint32_t kKeepFingerprint = 0xB0000000;
inline constexpr uint32_t kKeepNothing = 0;

class TFileRow {
public:
    TFileRow() = default;
    TFileRow(const TFileRow&) = delete;
    TFileRow& operator=(const TFileRow&) = delete;

    // The file's name without its folder.
    QString FileName() const;
    // Any summary bit set: the row shows values that are not the tag's.
    bool HasChanges() const { return (State & kAllSummaryBits) != 0; }
    bool HasBits(uint32_t bits) const { return (State & bits) != 0; }
    bool IsFixed(TRowField f) const { return HasBits(FixedBit(f)); }

    std::array<QString, kRowColumnCount> Texts;
    uint32_t State = 0;
    std::unique_ptr<TMP3Tag> Tag;  // null until read

    // Set by the list that holds the row.
    uint64_t Id = 0;  // unique per list for the program run; workers name rows by it
    QString FullPath;
    uint64_t FileSize = 0;  // bytes
    int64_t LastWriteNs = 0;  // the file's last write, nanoseconds since 1970
    QString SizeText;  // the list's size text, shown in column 4
    bool ReadOnly = false;
};
