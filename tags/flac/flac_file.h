#pragma once

#include "tags/toolkit/tag_texts.h"

#include <QString>

#include <cstdint>

class TByteStream;

// Stream properties and Vorbis comment texts of a FLAC file, for the tag facade. Read only.
// An ID3v2 tag in front of the stream is skipped and reported. One thread per object.
class TFLACfile {
public:
    TFLACfile() = default;
    virtual ~TFLACfile() = default;

    // Clears, then reads; true when IsValid. Every metadata block is skipped by its length
    // (PICTURE, APPLICATION and blocks of newer encoders alike); only the reserved type 127
    // marks the file invalid. A missing or unreadable file gives false.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromStream(TByteStream& stream);

    bool IsValid() const;
    double GetDuration() const;  // seconds, 0 when not valid
    bool HasID3v2() const { return ID3v2Size > 0; }
    // The texts for the tag facade; the track is the number before a slash ("2/10").
    TagTexts Texts() const;

    uint32_t FileSize = 0;
    uint8_t Channels = 0;
    uint32_t SampleRate = 0;
    uint8_t BitsPerSample = 0;
    uint64_t Samples = 0;  // the full 36-bit count of STREAMINFO
    uint32_t AudioOffset = 0;
    uint32_t Bitrate = 0;  // kbit/s
    uint32_t ID3v2Size = 0;
    // First occurrence of each comment (TRACKNUMBER, ARTIST, ALBUM, TITLE, DATE, GENRE, COMMENT).
    QString TrackString;
    QString Artist;
    QString Album;
    QString Title;
    QString Date;
    QString Genre;
    QString Comment;

private:
    void ResetData();
    void ReadComments(const uint8_t* data, size_t size);
    bool magicFound_ = false;
};
