/*
 * Keeps one QImage in the Qt format that format_ selects. The canvas holds the address of image_,
 * so assigning a new picture to it needs no SetImage.
 */
#include "platform/vcl/bitmap.h"

#include <QPainter>

namespace vcl {

TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format), canvas_(&image_)
{
    SetSize(width, height);
}

QImage::Format TBitmap::qtFormat() const
{
    return format_ == TPixelFormat::pf32bit ? QImage::Format_ARGB32 : QImage::Format_RGB32;
}

void TBitmap::SetSize(int width, int height)
{
    if (width == image_.width() && height == image_.height() && !image_.isNull())
        return;
    // Negative sizes count as 0, and a zero side gives a null picture, which no painter may open.
    QImage resized(std::max(width, 0), std::max(height, 0), qtFormat());
    resized.fill(Qt::white);
    if (!image_.isNull() && !resized.isNull()) {
        QPainter painter(&resized);
        // Source mode copies alpha unchanged instead of blending it over the white.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), image_);
    }
    image_ = resized;
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == format_)
        return;
    format_ = format;
    if (!image_.isNull())
        image_ = image_.convertToFormat(qtFormat());
}

void TBitmap::Assign(const QImage& image)
{
    image_ = image.convertToFormat(qtFormat());
}

}  // namespace vcl
