#pragma once

#include <QByteArray>
#include <QImage>

// JPEG through libjpeg-turbo: the header alone, decoding at a reduced DCT scale when a smaller
// picture is wanted, and encoding. The library is opened at the first call; where it cannot be
// (said in the log) no header reads and nothing encodes. Any thread may call these.

struct TJpegHeader {
    int width = 0;
    int height = 0;
    // False for CMYK and YCCK pictures, which libjpeg cannot turn into RGB; those go to Qt.
    bool rgbDecodable = false;
};

// Reads the frame header without decoding any pixel; false when `bytes` holds no readable
// JPEG header.
bool ReadJpegHeader(const QByteArray& bytes, TJpegHeader& header);

// The size a decode yields at the smallest DCT scale (n/8, n = 1..8) that still gives at least
// minWidth x minHeight (0 x 0: the full size).
QSize JpegDecodeSize(const TJpegHeader& header, int minWidth, int minHeight);

// Decodes at the scale JpegDecodeSize picks into an opaque Format_ARGB32 picture. A null
// picture when the data cannot be decoded. Damaged data past the header decodes as far as it
// goes (libjpeg fills the rest), as viewers show it.
QImage DecodeJpeg(const QByteArray& bytes, int minWidth, int minHeight);

// Encodes a picture as baseline JPEG of the quality (1..100); alpha is ignored, so callers
// flatten transparent pictures first. Empty on failure.
QByteArray EncodeJpeg(const QImage& image, int quality);
