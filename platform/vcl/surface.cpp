/*
 * Keeps the picture of a widget in front_ and copies rectangles of it to the screen. Drawing goes
 * into front_ through Front, Canvas or ScrollBlock and shows once Present repaints that part;
 * paintEvent just copies. These entry points call followSize first, because Qt holds back the
 * resize event of a hidden widget and front_ could lag behind the widget's size.
 */
#include "platform/vcl/surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace vcl {

TOwnerDrawSurface::TOwnerDrawSurface(QWidget* parent) : QWidget(parent), canvas_(&front_)
{
    // The surface paints every pixel itself: Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Hover highlights and tooltips follow the mouse without a button held.
    setMouseTracking(true);
    front_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
    front_.fill(Qt::black);
}

void TOwnerDrawSurface::Present(const TRect& rect)
{
    // Hidden or empty presents skip the repaint but still count and reach OnPresent, which gets
    // the rectangle as passed, not clipped.
    followSize();
    const QRect r = rect.ToQRect().intersected(front_.rect());
    if (!r.isEmpty() && isVisible())
        repaint(r);
    ++presentCount_;
    if (OnPresent)
        OnPresent(front_, rect);
}

void TOwnerDrawSurface::PresentAll()
{
    Present(Bounds(0, 0, front_.width(), front_.height()));
}

TRect TOwnerDrawSurface::ScrollBlock(const TRect& block, int dx, int dy)
{
    followSize();
    return ScrollImageBlock(front_, block, dx, dy);
}

void TOwnerDrawSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const QRect r = event->rect();
    painter.drawImage(r, front_, r);
}

void TOwnerDrawSurface::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    followSize();
}

QImage& TOwnerDrawSurface::Front()
{
    followSize();
    return front_;
}

TCanvas& TOwnerDrawSurface::Canvas()
{
    followSize();
    return canvas_;
}

void TOwnerDrawSurface::followSize()
{
    // At least 1 x 1, since a QImage without pixels cannot be painted on. Growing from 100 x 50 to
    // 120 x 50 keeps the old pixels at the top left and leaves 20 black columns on the right.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (wanted == front_.size())
        return;
    QImage resized(wanted, QImage::Format_RGB32);
    resized.fill(Qt::black);
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), front_);
    painter.end();
    // Assigned in place: canvas_ holds the address of front_, so the object must stay the same
    // one.
    front_ = resized;
}

}  // namespace vcl
