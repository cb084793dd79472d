#pragma once

// TBitmap: a picture with a canvas. pf24bit pictures are opaque (QImage::Format_RGB32);
// pf32bit pictures carry straight alpha (QImage::Format_ARGB32, the layout of the 32-bit
// bitmaps whose pixels the drawing code blends itself). A new or resized bitmap is white.

#include "platform/vcl/canvas.h"

#include <QImage>

namespace vcl {

enum class TPixelFormat { pf24bit, pf32bit };

class TBitmap {
public:
    explicit TBitmap(int width = 0, int height = 0, TPixelFormat format = TPixelFormat::pf24bit);
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    // A new size keeps the pixels of the old picture's top-left part.
    void SetSize(int width, int height);
    TPixelFormat PixelFormat() const { return format_; }
    void SetPixelFormat(TPixelFormat format);

    TCanvas& Canvas() { return canvas_; }
    const QImage& Image() const { return image_; }
    QImage& Image() { return image_; }
    // Replaces the picture (converted to this bitmap's pixel format).
    void Assign(const QImage& image);

private:
    QImage::Format qtFormat() const;

    TPixelFormat format_;
    QImage image_;
    TCanvas canvas_;
};

}  // namespace vcl
