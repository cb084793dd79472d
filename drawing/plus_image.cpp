/*
 * Keeps a picture as encoded bytes with its size, and decodes it anew for each drawing. Opening
 * settles the size and whether the JPEG path applies; drawing works out the smallest decode that
 * is still sharp enough, checks it against the pixel limit, resamples and blends it into the
 * target. Nothing decoded is stored, so a drawing leaves the object unchanged.
 */
#include "drawing/plus_image.h"

#include "drawing/blending.h"
#include "drawing/jpeg_codec.h"
#include "drawing/resampler.h"
#include "foundation/text/log.h"
#include "platform/vcl/picture_reader.h"

#include <QImageReader>

#include <cmath>
#include <mutex>

namespace {

// Qt refuses images above its own allocation limit (128 MB by default), below the loaders' limit
// of 100,000,000 pixels; the loaders check their limit first and raise Qt's above it.
void raiseQtAllocationLimit()
{
    static std::once_flag once;
    // The setting is in megabytes: 400,000,000 / 1,048,576 gives 381, plus 8 as headroom, so 389.
    std::call_once(once,
                   [] { QImageReader::setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 8); });
}

bool isJpeg(const QByteArray& bytes)
{
    // The casts matter where char is signed, as 0xFF would otherwise compare as -1.
    return bytes.size() > 3 && uchar(bytes[0]) == 0xFF && uchar(bytes[1]) == 0xD8 && uchar(bytes[2]) == 0xFF;
}

}  // namespace

std::shared_ptr<const TPlusImage> TPlusImage::Open(const QByteArray& bytes)
{
    raiseQtAllocationLimit();
    std::shared_ptr<TPlusImage> picture(new TPlusImage);
    picture->bytes_ = bytes;
    TJpegHeader header;
    // A JPEG that fails one of these tests falls through to the general reader and is then decoded
    // at full size.
    if (isJpeg(bytes) && ReadJpegHeader(bytes, header) && header.rgbDecodable) {
        picture->jpeg_ = true;
        picture->width_ = header.width;
        picture->height_ = header.height;
    } else {
        const QSize size = ReadPictureSize(bytes);
        picture->width_ = size.width();
        picture->height_ = size.height();
    }
    if (picture->width_ <= 0 || picture->height_ <= 0) {
        return nullptr;
    }
    return picture;
}

QImage TPlusImage::decode(int minWidth, int minHeight) const
{
    if (jpeg_) {
        TJpegHeader header {width_, height_, true};
        const QSize size = JpegDecodeSize(header, minWidth, minHeight);
        // The limit applies to the reduced size, so a JPEG with more pixels than the limit can
        // still be drawn small. The product is taken in 64 bits because two int sides can overflow
        // 32.
        if (qint64(size.width()) * size.height() > kMaxPicturePixels) {
            LogError(QStringLiteral("image too big"));
            return {};
        }
        return DecodeJpeg(bytes_, minWidth, minHeight);
    }
    if (qint64(width_) * height_ > kMaxPicturePixels) {
        LogError(QStringLiteral("image too big"));
        return {};
    }
    const QImage image = ReadPicture(bytes_);
    if (image.isNull()) {
        return {};
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool TPlusImage::DrawInto(QImage& target, const QRect& targetRect, const QRectF& srcRect) const
{
    if (targetRect.isEmpty() || srcRect.isEmpty()) {
        return false;
    }
    // Decode just large enough that the source rectangle still covers the target at full detail.
    const double zoom
        = std::max(targetRect.width() / srcRect.width(), targetRect.height() / srcRect.height());
    // The minimum is for the whole picture, not the crop: drawing 2000 x 1500 of a 4000 x 3000
    // picture into 500 x 375 gives zoom 0.25 and asks for 1000 x 750. Enlarging asks for full
    // size.
    const int minWidth = zoom >= 1.0 ? width_ : int(std::ceil(width_ * zoom));
    const int minHeight = zoom >= 1.0 ? height_ : int(std::ceil(height_ * zoom));
    const QImage decoded = decode(minWidth, minHeight);
    if (decoded.isNull()) {
        return false;
    }
    // The decoder may return more than was asked for, so the source rectangle is rescaled by the
    // size actually received.
    const double sx = double(decoded.width()) / width_;
    const double sy = double(decoded.height()) / height_;
    const QRectF scaledSource(srcRect.x() * sx, srcRect.y() * sy, srcRect.width() * sx,
                              srcRect.height() * sy);
    const QImage scaled = (scaledSource == QRectF(decoded.rect()) && decoded.size() == targetRect.size())
        ? decoded
        : ResampleBicubic(decoded, scaledSource, targetRect.width(), targetRect.height());
    if (scaled.isNull()) {
        return false;
    }
    TransferImage(target, targetRect.topLeft(), scaled, dmBlend, 255);
    return true;
}
