/*
 * Puts a child area inside a Qt scroll area and keeps it at the larger of the requested range and
 * the viewport. SetRange and viewport resizes both end in fitArea, and Qt then shows bars
 * according to the policies and the resulting size. The widgets refer back to the box to reach its
 * callbacks.
 */
#include "platform/vcl/scroll_box.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace vcl {

namespace {

// The scrolled area: the range, stretched to the view where the view is larger.
class ScrollBoxArea final : public QWidget {
public:
    explicit ScrollBoxArea(TScrollBox& box) : box_(box) {}
    QSize range;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && box_.OnDblClick)
            box_.OnDblClick(&box_);
    }

private:
    TScrollBox& box_;
};

class ScrollBoxWidget final : public QScrollArea {
public:
    explicit ScrollBoxWidget(TScrollBox& box) : box_(box), area_(new ScrollBoxArea(box))
    {
        setFrameShape(QFrame::NoFrame);
        // With true, QScrollArea would size the area itself and work against fitArea.
        setWidgetResizable(false);
        setWidget(area_);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // The viewport is watched because a bar that appears or goes changes its size while the
        // outer widget keeps its own.
        viewport()->installEventFilter(this);
    }

    ScrollBoxArea* area() const { return area_; }

    void fitArea()
    {
        const QSize view = viewport()->size();
        // A range of 300 by 1000 in a view of 400 by 500 gives 400 by 1000, so only the vertical
        // direction scrolls.
        area_->resize(area_->range.expandedTo(view));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport() && event->type() == QEvent::Resize) {
            // The area is fitted first, so OnResize already sees its new size.
            fitArea();
            if (box_.OnResize)
                box_.OnResize(&box_);
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    TScrollBox& box_;
    ScrollBoxArea* area_;
};

ScrollBoxWidget* scrollBoxOf(const QPointer<QWidget>& widget)
{
    return static_cast<ScrollBoxWidget*>(widget.data());
}

Qt::ScrollBarPolicy policyFor(bool visible)
{
    return visible ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff;
}

}  // namespace

// The box is still under construction here, so the widget's constructor may keep the reference but
// must not call through it.
TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner, new ScrollBoxWidget(*this))
{}

QWidget* TScrollBox::ClientWidget() const
{
    return widget_ ? scrollBoxOf(widget_)->area() : nullptr;
}

int TScrollBox::ClientWidth() const
{
    return widget_ ? scrollBoxOf(widget_)->viewport()->width() : 0;
}

int TScrollBox::ClientHeight() const
{
    return widget_ ? scrollBoxOf(widget_)->viewport()->height() : 0;
}

void TScrollBox::SetRange(int width, int height)
{
    if (!widget_)
        return;
    scrollBoxOf(widget_)->area()->range = QSize(width, height);
    scrollBoxOf(widget_)->fitArea();
}

void TScrollBox::SetHorzScrollBarVisible(bool visible)
{
    if (widget_)
        scrollBoxOf(widget_)->setHorizontalScrollBarPolicy(policyFor(visible));
}

void TScrollBox::SetVertScrollBarVisible(bool visible)
{
    if (widget_)
        scrollBoxOf(widget_)->setVerticalScrollBarPolicy(policyFor(visible));
}

bool TScrollBox::HorzScrollBarShowing() const
{
    // isVisible is also false while the box itself or a parent is hidden.
    return widget_ && scrollBoxOf(widget_)->horizontalScrollBar()->isVisible();
}

bool TScrollBox::VertScrollBarShowing() const
{
    return widget_ && scrollBoxOf(widget_)->verticalScrollBar()->isVisible();
}

}  // namespace vcl
