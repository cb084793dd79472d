#pragma once

#include <QStringList>

#include <memory>
#include <vector>

class TBitmap32;

// The decoded pictures of a list of files (the covers of a mosaic, say), each fitted into a
// size x size box and never enlarged. Files that do not decode and pictures of 10 x 10 pixels
// or less are left out; empty when none is left. An exception ends the loading with what was
// decoded until then, logged as "exception while loading bitmaps from files". Any thread.
std::vector<std::unique_ptr<TBitmap32>> LoadPictureList(const QStringList& files, int size);
