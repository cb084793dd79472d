#include "platform/vcl/surface.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cstdlib>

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
    const QRect area = block.ToQRect().intersected(front_.rect());
    if (area.isEmpty() || (dx == 0 && dy == 0))
        return {};
    if (std::abs(dx) >= area.width() || std::abs(dy) >= area.height())
        return TRect::FromQRect(area);
    const QRect source = area.translated(-dx, -dy).intersected(area);
    const QImage moved = front_.copy(source);
    QPainter painter(&front_);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(source.topLeft() + QPoint(dx, dy), moved);
    TRect uncovered = TRect::FromQRect(area);
    if (dx != 0 && dy != 0)
        return uncovered;
    if (dx > 0)
        uncovered.Right = uncovered.Left + dx;
    else if (dx < 0)
        uncovered.Left = uncovered.Right + dx;
    else if (dy > 0)
        uncovered.Bottom = uncovered.Top + dy;
    else
        uncovered.Top = uncovered.Bottom + dy;
    return uncovered;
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
    const QSize size = event->size().expandedTo(QSize(1, 1));
    if (size == front_.size())
        return;
    QImage resized(size, QImage::Format_RGB32);
    resized.fill(Qt::black);
    QPainter painter(&resized);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), front_);
    painter.end();
    front_ = resized;
}

}  // namespace vcl
