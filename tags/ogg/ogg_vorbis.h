#pragma once

#include "tags/toolkit/tag_texts.h"

#include <QString>

#include <cstdint>

class TByteStream;

// Stream parameters and Vorbis comments of an Ogg Vorbis file, and the rewrite of its comment
// packet. The tag facade reads and writes ".ogg" files through it. Not locked: one thread per
// object (the facade serialises all tag reading).
class TOggVorbis {
public:
    TOggVorbis() = default;
    virtual ~TOggVorbis() = default;

    // Resets every field, then reads; false when the file is not Ogg Vorbis. An ID3v2 tag in
    // front of the Ogg data is skipped (HasID3v2).
    virtual bool ReadFromFile(const QString& fileName);
    // The same over any byte source (fuzzing, memory); fileSize is the stream's size.
    bool ReadFromStream(TByteStream& stream);

    // Writes each of Title, Artist, Album, Track, Date, Genre and Comment that differs from what
    // the file holds as the comment TITLE, ARTIST, ALBUM, TRACKNUMBER, DATE, GENRE or COMMENT,
    // dropping the field's old comments (PERFORMER and DESCRIPTION, which reading folds into
    // artist and comment, included). A field left as read keeps its comments as they are, name
    // and form included ("DESCRIPTION", "3/12"). Every other comment and the vendor
    // string are kept, the audio pages are copied unchanged (renumbered only when the header
    // needs another number of pages), and the file is replaced only once its new copy
    // (TReplacementCopy: beside the real file, with its permissions) is complete: on false the
    // file is untouched. A file reached through links is written where it lies.
    bool SaveToFile(const QString& fileName);

    double GetDuration() const;  // seconds
    uint16_t GetBitrate() const;  // kbit/s, at most 65,535
    bool HasID3v2() const { return ID3v2Size > 0; }
    // The texts for the tag facade.
    TagTexts Texts() const;

    uint32_t FileSize = 0;
    uint8_t Channels = 0;
    uint32_t SampleRate = 0;
    uint16_t BitRateNominal = 0;  // kbit/s
    uint64_t Samples = 0;
    uint32_t ID3v2Size = 0;
    QString Title;
    QString Artist;
    QString Album;
    uint16_t Track = 0;
    QString Date;
    QString Genre;
    QString Comment;
    QString Vendor;

private:
    void ResetData();
};
