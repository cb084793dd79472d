#pragma once

#include "tags/wma/wma_tags.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TMemoryStream;

// Pictures and lyrics that tags carry besides their texts: the cover art code asks for the
// picture embedded in an audio file, the lyrics worker for the lyrics stored in it, and the tag
// facade writes a picture and lyrics into MP3 and WMA files. Results come in a TWMATagData
// record (PictureData owned by the record). A picture written by the system is described by
// "ZORV" and the decimal inverted CRC-32 of its bytes.
//
// Where the Windows Media Format runtime stood for every format, the runtime stand-in here
// (platform/wmf) reads ASF only; MP3 files are served from their ID3v2 tag (APIC and USLT
// frames) by the tag library's own reader and writer. Any thread; nothing raises.

// True when an ID3v2 picture frame (APIC, or PIC of 2.2) lies in the first 8,192 bytes of the
// file. With a record, also reads the picture into it when it is a PNG (walked by its chunks to
// IEND) or a JPEG with a JFIF header (its length from the frame's size). Every length is bounded
// by the frame's end and the file's size; a picture that does not fit is logged
// ("exception reading png image:", "exception reading jpeg image:") and not read, and the frame
// still counts as found.
bool HasPics(const QString& fileName, TWMATagData* data);

// Clears the record; true when a picture was read into it (HasPics, else the runtime).
bool ReadEmbeddedPicture(const QString& fileName, TWMATagData& data);

// Clears the record; true when lyrics were found: the runtime's "WM/Lyrics", else the ID3v2
// lyrics frame (USLT, language "eng", no description), else an APE item "lyrics".
bool WMExtractLyrics(const QString& fileName, TWMATagData& data);

// Writes the picture (when given; kind 2 JPEG, 3 PNG) as the front cover, described by its
// checksum, and the lyrics (when not empty); the file's other pictures, lyrics and tags stay.
// ASF files through the runtime stand-in, others as ID3v2 frames. True on success.
bool SavePictureWithChecksum(const QString& fileName, TMemoryStream* picture, uint32_t pictureKind,
                             const QString& lyrics);

// The front cover the file holds (the first APIC/PIC or "WM/Picture" of type 3) into `data`;
// false when there is none. For checking what SavePictureWithChecksum wrote.
bool ReadFrontCover(const QString& fileName, QByteArray& data);

// "ZORV" and the decimal inverted CRC-32 of the bytes.
QString PictureDescription(const QByteArray& picture);
