#pragma once

#include "tags/ape/ape_tag.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"

#include <QString>

#include <cstdint>

class TByteStream;

// What the system needs from an MPEG audio file (MP3, MP2, MP1): the ID3v2 tag at its start,
// the ID3v1 record (with Lyrics3) and an APE tag at its end, and the audio properties from the
// first pair of MPEG frame headers after the ID3v2 tag, with the frame and byte counts of a
// Xing or VBRI header for variable bitrate. Only the head and the tail of the file are read
// (a file without frames is searched to its end).
//
// Reading never raises. One object is used by one thread at a time.
class TMPEGaudio {
public:
    TMPEGaudio();

    // All fields to their defaults (VersionID 1, SampleRateIndex 3, ChannelMode 4, everything
    // else 0); the tag readers cleared.
    void ResetData();

    // True when the file could be opened and read (whether or not a frame was found). A file
    // without frames gives FrameFound false and cleared tags. The frame search ends 4 MiB
    // behind the ID3v2 tag.
    bool ReadFromFile(const QString& fileName);
    bool ReadFromHandle(TByteStream& stream);

    uint16_t GetBitrate() const;  // kbit/s: the Xing/VBRI average, else the first frame's
    double GetDuration() const;  // seconds; 0 without a frame
    // A Xing or VBRI header was found; the "Info" header of a constant-bitrate file does not count.
    bool IsVBR() const { return VBRFound && !VBRIsInfo; }
    int SampleRate() const;  // Hz of the first frame; 0 without one

    // APE item when not empty, else the ID3v2 text when that tag exists and the text is not
    // empty (not 0), else the ID3v1 value.
    QString GetTitle() const;
    QString GetArtist() const;
    QString GetAlbum() const;
    QString GetComment() const;
    QString GetYear() const;
    QString GetGenreText() const;
    int GetTrack() const;
    // GetGenreText is empty when the ID3v2 genre is an index ("(17)"); then GetGenreIndex
    // gives it: the ID3v2 genre index when that tag exists and holds one, else the ID3v1 byte.
    uint32_t GetGenreIndex() const;
    // The texts above for the tag facade.
    TagTexts Texts() const;

    TID3v1 ID3v1;
    TID3v2 ID3v2;
    TAPETag APE;
    uint32_t FileSize = 0;
    bool VBRFound = false;  // frame and byte counts from a Xing, "Info" or VBRI header
    bool VBRIsInfo = false;  // the counts came from an "Info" (constant bitrate) header
    uint32_t VBRFrames = 0;
    uint32_t VBRBytes = 0;
    bool FrameFound = false;
    uint32_t FramePosition = 0;
    uint16_t FrameSize = 0;
    uint8_t VersionID = 1;
    uint8_t LayerID = 0;
    uint8_t BitrateIndex = 0;
    uint8_t SampleRateIndex = 3;
    bool Padding = false;
    uint8_t ChannelMode = 4;
    int64_t AudioStart = 0;
    int64_t AudioEnd = 0;

private:
    void ClearFrameData();
    bool SearchBlock(const unsigned char* block, int64_t length, int64_t& position);
    // The frame counts of a Xing/Info or VBRI header at p, which holds its first 18 bytes.
    void ReadVbrHeader(const unsigned char* p);
    int Coefficient() const;
    int PaddingSize() const;
};

// True when the 4 bytes form an MPEG audio frame header the reader accepts.
bool IsValidMpegHeader(const unsigned char* b);
