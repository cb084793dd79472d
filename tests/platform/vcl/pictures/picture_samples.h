#pragma once

#include <QByteArray>

// Small pictures written out byte by byte, so that making them uses no image writer of Qt's
// (which wakes every image-format plug-in itself).
namespace picture_samples {

// A red 3 x 2 PNG.
QByteArray redPng3x2();
// A 2 x 2 GIF of one colour.
QByteArray gif2x2();
// A green 2 x 2 binary PPM, a format named by no first bytes the readers know.
QByteArray greenPpm2x2();

}  // namespace picture_samples
