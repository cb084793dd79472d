/*
 * Holds a picture either as ARGB32 pixels in image_ or, while deferred_ is set, as an undecoded
 * TPlusImage with a stated size. The DrawTo overloads end in the one with two rectangles, which
 * takes the source's lock and picks drawPixels or drawDeferred. Deferred drawing chooses between
 * decoding, a cached small rendering and direct drawing, depending on the zoom and the part
 * wanted. The functions that replace the content also drop cachedRendering_, since it would
 * otherwise show the earlier picture.
 */
#include "drawing/bitmap32.h"

#include "drawing/bitmap_sizes.h"
#include "drawing/plus_image.h"
#include "foundation/text/log.h"

#include <exception>

TBitmap32::TBitmap32() = default;
TBitmap32::~TBitmap32() = default;

// New pixels start fully transparent. The size is read back from the image, so after a failed
// allocation the bitmap reports 0 x 0 rather than a size without pixels.
void TBitmap32::SetSize(int width, int height)
{
    deferred_ = false;
    cachedRendering_ = QImage();
    if (width <= 0 || height <= 0) {
        image_ = QImage();
    } else {
        image_ = QImage(width, height, QImage::Format_ARGB32);
        if (!image_.isNull()) {
            image_.fill(0);
        }
    }
    width_ = image_.width();
    height_ = image_.height();
}

void TBitmap32::Clear(TColor32 color)
{
    if (!image_.isNull()) {
        image_.fill(color);
    }
}

// Drops the content and the facts about its file; StretchFilter, DrawMode and MasterAlpha stay as
// set.
void TBitmap32::Empty()
{
    gdiImage_.reset();
    deferred_ = false;
    sharedPicture_ = false;
    cachedRendering_ = QImage();
    SourceFileName.clear();
    PictureWidth = 0;
    PictureHeight = 0;
    FileSize = 0;
    FittedWidth = 0;
    FittedHeight = 0;
    image_ = QImage();
    width_ = 0;
    height_ = 0;
}

void TBitmap32::SetImage(const QImage& image)
{
    deferred_ = false;
    cachedRendering_ = QImage();
    // An image already in this format is shared, not copied: QImage copies the pixels only when
    // one side is written to.
    image_ = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    width_ = image_.width();
    height_ = image_.height();
}

// Makes an independent copy with the drawing settings, but without the file facts, which
// CopyPictureInfo carries. The source is not const because drawing a deferred bitmap can fill its
// pixels or its cache.
void TBitmap32::Assign(TBitmap32& source)
{
    if (&source == this) {
        return;
    }
    if (source.deferred_) {
        SetSize(source.width_, source.height_);
        // SetSize has to come first, since it supplies the pixels drawn on; if it fails, width_
        // and height_ are 0 and nothing is drawn.
        source.DrawTo(*this, QRect(0, 0, width_, height_));
    } else {
        SetImage(source.image_.copy());
    }
    StretchFilter = source.StretchFilter;
    DrawMode = source.DrawMode;
    MasterAlpha = source.MasterAlpha;
}

void TBitmap32::CopyPictureInfo(const TBitmap32& source)
{
    SourceFileName = source.SourceFileName;
    PictureWidth = source.PictureWidth;
    PictureHeight = source.PictureHeight;
    FileSize = source.FileSize;
}

void TBitmap32::SetDeferred(std::shared_ptr<const TPlusImage> picture, int width, int height, bool shared)
{
    image_ = QImage();
    cachedRendering_ = QImage();
    gdiImage_ = std::move(picture);
    // Tests the member because `picture` is empty after the move. A null picture gives an empty
    // bitmap, whatever size was passed.
    deferred_ = gdiImage_ != nullptr;
    sharedPicture_ = shared && deferred_;
    width_ = deferred_ ? width : 0;
    height_ = deferred_ ? height : 0;
}

void TBitmap32::DrawTo(TBitmap32& target, int x, int y)
{
    DrawTo(target, QRect(x, y, width_, height_));
}

void TBitmap32::DrawTo(TBitmap32& target, const QRect& dstRect)
{
    // The source rectangle is in the picture's own pixels, which can differ from the stated width_
    // and height_ of a deferred bitmap.
    const QRect whole = deferred_ && gdiImage_ ? QRect(0, 0, gdiImage_->Width(), gdiImage_->Height())
                                               : QRect(0, 0, width_, height_);
    DrawTo(target, dstRect, whole);
}

void TBitmap32::DrawTo(TBitmap32& target, const QRect& dstRect, const QRect& srcRect)
{
    if (&target == this) {
        return;
    }
    // drawPixels and drawDeferred take no lock themselves and rely on this one. It belongs to the
    // source bitmap; the target is not locked.
    std::lock_guard lock(drawLock_);
    if (deferred_) {
        drawDeferred(target, dstRect, srcRect);
    } else {
        drawPixels(target, dstRect, srcRect);
    }
}

void TBitmap32::drawPixels(TBitmap32& target, const QRect& dstRect, const QRect& srcRect)
{
    const QRect source = srcRect.intersected(image_.rect());
    if (source.isEmpty() || dstRect.isEmpty() || target.image_.isNull()) {
        return;
    }
    if (source.size() == dstRect.size()) {
        TransferImage(target.image_, dstRect.topLeft(), image_.copy(source), DrawMode, MasterAlpha);
        return;
    }
    // Only the part of the stretched picture that lands on the target is computed.
    const QRect visible = dstRect.intersected(target.image_.rect());
    if (visible.isEmpty()) {
        return;
    }
    const double sx = double(source.width()) / dstRect.width();
    const double sy = double(source.height()) / dstRect.height();
    // Maps the visible part back to source pixels. A source 100 wide drawn 400 wide at x = -100 on
    // a target 200 wide has sx 0.25: the part starts at 100 * 0.25 = 25 and is 50 wide.
    const QRectF part(source.x() + (visible.x() - dstRect.x()) * sx,
                      source.y() + (visible.y() - dstRect.y()) * sy, visible.width() * sx,
                      visible.height() * sy);
    const QImage stretched = ResampleImage(image_, part, visible.width(), visible.height(), StretchFilter);
    TransferImage(target.image_, visible.topLeft(), stretched, DrawMode, MasterAlpha);
}

// The caller must have checked gdiImage_. A null target here means that its pixels could not be
// allocated; that and exceptions are logged and returned as false, so the caller does not go on to
// use the rendering.
bool TBitmap32::renderInto(QImage& target, const QRect& targetRect, const QRect& srcRect)
{
    if (target.isNull()) {
        LogError(QStringLiteral("out of memory for bitmap32"));
        return false;
    }
    try {
        return gdiImage_->DrawInto(target, targetRect, QRectF(srcRect));
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Exception in Drawnativeto:") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TBitmap32::drawDeferred(TBitmap32& target, const QRect& dstRect, const QRect& srcRect)
{
    if (dstRect.isEmpty() || srcRect.isEmpty() || !gdiImage_) {
        return;
    }
    try {
        auto drawCached = [&] {
            TransferImage(target.image_, dstRect.topLeft(), cachedRendering_, DrawMode, MasterAlpha);
        };
        // Repeated painting at one small size is answered from the cache without touching the
        // picture again.
        if (!cachedRendering_.isNull() && cachedRendering_.size() == dstRect.size()) {
            drawCached();
            return;
        }
        const double zoomX = double(dstRect.width()) / srcRect.width();
        const double zoomY = double(dstRect.height()) / srcRect.height();
        // This reference keeps the picture alive during the load, whatever happens to gdiImage_
        // meanwhile.
        const std::shared_ptr<const TPlusImage> picture = gdiImage_;
        // The smaller zoom decides, so both directions must exceed 1.5: 2.0 by 1.4 does not come
        // here.
        if (std::min(zoomX, zoomY) > 1.5) {
            // Enlarged a lot: decode once at full size and resize with a sharper filter.
            if (!LoadFromPlusImage(*picture, -1, 0, 0, 0, 0, 2.0, -1)) {
                return;
            }
            std::unique_ptr<TBitmap32> resized
                = ResizeToBox(*this, dstRect.width(), dstRect.height(), 0, sfLanczos, 2.0, 0.15);
            // Without a resized copy the pixels just loaded are drawn at their own size.
            TBitmap32& result = resized ? *resized : *this;
            TransferImage(target.image_, dstRect.topLeft(), result.image_, DrawMode, MasterAlpha);
            return;
        }
        // An offset source is taken as the centre of a larger picture with equal margins. For left
        // 50 and width 200 the whole is 2 * 50 + 200 = 300 wide; the picture is loaded for that
        // size and srcRect is then cut from it.
        if (srcRect.topLeft() != QPoint(0, 0)) {
            const int fitW = 2 * srcRect.left() + srcRect.width();
            const int fitH = 2 * srcRect.top() + srcRect.height();
            if (LoadFromPlusImage(*picture, -1, 0, fitH, fitW, 0.15, 2.0, -1)) {
                drawPixels(target, dstRect, srcRect);
            }
            return;
        }
        // Only strong reductions to small sizes are cached. A 500 x 500 bitmap drawn at 100 x 100
        // qualifies; one of 280 x 280 at 150 x 150 does not, as 280 is below 300.
        if (dstRect.width() < 200 && dstRect.height() < 200 && width_ > 2 * dstRect.width()
            && height_ > 2 * dstRect.height()) {
            if (cachedRendering_.size() != dstRect.size()) {
                cachedRendering_ = QImage(dstRect.size(), QImage::Format_ARGB32);
            }
            if (!cachedRendering_.isNull()) {
                // A new QImage holds undefined pixels, so it is cleared to transparent before the
                // picture is drawn into it.
                cachedRendering_.fill(0);
            }
            if (renderInto(cachedRendering_, cachedRendering_.rect(), srcRect)) {
                drawCached();
            }
            return;
        }
        // The remaining cases draw straight onto the target and keep no copy, so the next paint
        // renders again.
        renderInto(target.image_, dstRect, srcRect);
    } catch (const std::exception&) {
        LogError(QStringLiteral("Exception in DrawNative"));
    }
}
