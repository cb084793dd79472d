#pragma once

// The picture a drag out of the theater shows under the pointer: a square of Size pixels of the
// picture (a song's cover, 32 for one song; a mosaic of the albums' covers, 64 for several; the
// file's own picture, 96 for a picture file), drawn one pixel out on every side into a square two
// pixels smaller that the colour scheme's frames colour fills first (it shows where the picture
// is transparent). A null picture gives a null image: the drag shows none. Pure function.

#include <QColor>
#include <QImage>

namespace dragpicture {
constexpr int kOneSong = 32;
constexpr int kSongs = 64;
constexpr int kFile = 96;
}  // namespace dragpicture

QImage MakeDragPicture(const QImage& Picture, int Size, const QColor& Frames);
