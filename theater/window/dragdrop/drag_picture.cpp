/*
 * Scales the picture so that its outermost pixel ring falls outside the image: Size 32 gives 30 by
 * 30 pixels, drawn from -1 to 30.
 */
#include "theater/window/dragdrop/drag_picture.h"

#include <QPainter>

QImage MakeDragPicture(const QImage& Picture, int Size, const QColor& Frames)
{
    if (Picture.isNull() || Size <= 2)
        return {};
    QImage image(Size - 2, Size - 2, QImage::Format_ARGB32_Premultiplied);
    image.fill(Frames);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(-1, -1, Size, Size), Picture);
    return image;
}
