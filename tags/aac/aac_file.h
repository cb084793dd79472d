#pragma once

#include "tags/ape/ape_tag.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"

#include <QString>

#include <cstdint>

class TByteStream;

// Bitrate and duration of a raw AAC stream (ADIF or ADTS) after an optional ID3v2 tag, for
// the tag facade's "aac" and "m4a" branch. MP4 containers carry neither header: Bitrate stays
// 0 and the facade tries the AC-3 reader and the decoder probe. One thread per object.
class TAACfile {
public:
    enum { kHeaderUnknown = 0, kHeaderADIF = 1, kHeaderADTS = 2 };
    enum { kBitrateConstant = 1, kBitrateVariable = 2 };

    TAACfile() = default;
    virtual ~TAACfile() = default;
    // Movable, not copyable: the ID3v2 reader owns the raw frames it keeps.
    TAACfile(TAACfile&&) = default;
    TAACfile& operator=(TAACfile&&) = default;

    // Clears, reads the ID3v2, ID3v1 and APEv2 tags, and parses the headers after the ID3v2
    // tag; false when the file or one of its tags cannot be read. A file with neither header
    // gives true with Bitrate 0.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromStream(TByteStream& stream);

    double GetDuration() const;  // seconds, 0 when Bitrate is 0

    uint32_t FileSize = 0;
    int HeaderType = kHeaderUnknown;
    uint32_t SampleRate = 0;
    uint32_t Bitrate = 0;  // bit/s
    int BitrateType = 0;
    uint32_t FrameCount = 0;
    uint32_t ID3v2Size = 0;  // total size of an ID3v2 tag in front of the stream
    TID3v1 ID3v1;
    TID3v2 ID3v2;
    TAPETag APE;

private:
    void ResetData();
};

// An AC-3 sync frame at the start of the file: the fallback of the facade for "aac" and "m4a"
// files without AAC headers.
class TAC3 {
public:
    TAC3() = default;
    virtual ~TAC3() = default;

    // True when the file starts with an AC-3 sync frame whose bitrate code is in the table.
    bool ReadFromFile(const QString& fileName);
    // The same over a file already open.
    bool ReadFromStream(TByteStream& file);

    uint64_t FileSize = 0;
    bool Valid = false;
    uint32_t SampleRate = 0;
    uint16_t Bitrate = 0;  // kbit/s
    double Duration = 0;  // seconds
};
