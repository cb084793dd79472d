#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QRectF>

#include <memory>

// A picture kept as its encoded bytes and decoded only when it is drawn: what the loaders call
// the GDI+ picture. Opening reads the header alone, so the size is known before any pixel
// memory exists. JPEG decodes through libjpeg-turbo at the smallest DCT scale that still covers
// the wanted size; every other format through Qt's image readers.
//
// A picture never changes once opened, so any number of threads may draw one shared picture at
// the same time: each call decodes into memory of its own.
class TPlusImage {
public:
    // Opens a picture over `bytes` (shared, not copied); null when no decoder recognises the
    // data or its header names no picture size.
    static std::shared_ptr<const TPlusImage> Open(const QByteArray& bytes);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The encoded bytes the picture was opened over: the stream a deferred bitmap keeps.
    const QByteArray& Bytes() const { return bytes_; }

    // Draws `srcRect` of the picture (picture pixels) scaled into `targetRect` of `target`
    // (Format_ARGB32), composited over what is there, with a high-quality bicubic kernel.
    // False when the picture cannot be decoded or its decode would exceed the pixel limit
    // (logged as the error "image too big").
    bool DrawInto(QImage& target, const QRect& targetRect, const QRectF& srcRect) const;

private:
    TPlusImage() = default;
    // The decoded pixels, at least minWidth x minHeight when the format can decode smaller.
    QImage decode(int minWidth, int minHeight) const;

    QByteArray bytes_;
    int width_ = 0;
    int height_ = 0;
    bool jpeg_ = false;
};

// The largest picture the loaders decode, in pixels (and so 400,000,000 bytes at 32 bits).
constexpr qint64 kMaxPicturePixels = 100000000;
