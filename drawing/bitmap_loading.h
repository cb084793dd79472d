#pragma once

#include "drawing/bitmap32.h"

#include <QImage>

#include <QString>

#include <memory>

// Loading helpers around the 32-bit bitmap's own loaders (whose members live in
// bitmap_loading.cpp). Failures are logged and answered, never raised. Any thread.

// FileSize := the file's size; false when it is 0. Otherwise Width and Height are the picture's
// size from its header (no pixel is decoded) and the answer is true when the header reads.
bool GetImageFileInfo(const QString& Path, qint64& Width, qint64& Height, qint64& FileSize);

// The cover code's sized loader: loads Path (fitted into BoxW x BoxH, MaxZoom 2) and answers
// null when that fails or the picture is narrower than MinW or lower than MinH; a deferred load
// as it is; otherwise the picture resized into the box (ResizeToBox). The caller owns the answer.
std::unique_ptr<TBitmap32> LoadSizedImage(const QString& Path, int BoxW, int BoxH, int Margin, int MinW,
                                          int MinH, bool Deferred, TStretchFilter StretchFilter,
                                          double MaxZoom, double Tolerance);

// A new bitmap: with KeepDeferred and a source that holds a picture, a deferred copy sharing
// that picture (same display size and picture information); otherwise a copy of the pixels.
// The shared picture stays alive for as long as either bitmap holds it.
std::unique_ptr<TBitmap32> CopyBitmap(TBitmap32& Source, bool KeepDeferred);

class TStream;

// Writes any picture into Stream in the Windows bitmap format (BMP); a failure is logged as
// "Bitmap: Error saving from stream" and leaves Stream as it was.
void SaveGraphicAsBitmap(const QImage& Graphic, TStream& Stream);
