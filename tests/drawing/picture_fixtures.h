#pragma once

#include "drawing/color32.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

// Pictures the drawing tests make for themselves.

// A Format_ARGB32 picture of one colour.
QImage solidPicture(int width, int height, TColor32 color);

// The picture encoded as `format` ("PNG", "BMP", "GIF", "JPEG" at `quality`).
QByteArray encodePicture(const QImage& image, const char* format, int quality = -1);

// A GIF of one colour (Qt writes no GIF): LZW codes kept at 3 bits by a clear code after every
// two pixels, which every decoder reads.
QByteArray gifPicture(int width, int height, TColor32 color);

// Writes the bytes under the test folder and answers the path.
QString writePictureFile(const QString& name, const QByteArray& bytes);

// A PNG whose header claims width x height but whose image data is a single empty block: enough
// to read its size, never enough to decode it.
QByteArray pngHeaderOnly(int width, int height);

// How much the peak resident memory of the process grows while `work` runs, in bytes; -1 when the
// system does not let the peak be reset.
qint64 peakMemoryGrowth(const std::function<void()>& work);
