/*
 * Paints a padlock in code, open or closed, and hands the picture to a field's image control. The
 * drawing runs once per state, and later requests get the kept image.
 */
#include "studio/editing/lock_pictures.h"

#include "platform/vcl/image_controls.h"

#include <QPainter>
#include <QPainterPath>

namespace lock_pictures_detail {

constexpr int kSize = 16;

QImage DrawLock(bool closed)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The shackle: an arch over the body, its right leg lifted out of the body when open.
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 2));
    const int lift = closed ? 0 : 3;
    QPainterPath shackle;
    shackle.moveTo(4, 8);
    shackle.lineTo(4, 4);
    // Goes clockwise from the left point (4, 4) over the top to (12, 4), where the right leg
    // starts.
    shackle.arcTo(4, 1, 8, 6, 180, -180);
    shackle.lineTo(12, 8 - lift);
    painter.translate(0, -lift);
    painter.drawPath(shackle);
    painter.resetTransform();
    // The body with its keyhole.
    painter.setPen(QColor(0x80, 0x60, 0x10));
    painter.setBrush(closed ? QColor(0xE0, 0xB0, 0x30) : QColor(0xF0, 0xD0, 0x70));
    painter.drawRect(2, 8, 11, 7);
    painter.setPen(QColor(0x40, 0x30, 0x10));
    painter.drawLine(7, 10, 7, 12);
    painter.end();
    return image;
}

}  // namespace lock_pictures_detail

QImage LockPicture(TLockPicture lock)
{
    // Both pictures are drawn at the first call, whichever is asked for; callers share the pixels
    // until one changes its copy.
    static const QImage open = lock_pictures_detail::DrawLock(false);
    static const QImage closed = lock_pictures_detail::DrawLock(true);
    return lock == TLockPicture::Closed ? closed : open;
}

void ShowLockPicture(vcl::TImage& image, TLockPicture lock)
{
    image.SetPicture(LockPicture(lock));
}
