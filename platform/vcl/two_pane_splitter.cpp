/*
 * Lays out two panes with a movable bar between them on a QSplitter. position_ is the first pane's
 * size in pixels and share_ the same as a fraction of the extent. Setters change position_ and go
 * through applyPosition, which sizes the panes; a drag comes the other way through barMoved. On a
 * resize, resized recomputes position_ from share_ in proportional mode and otherwise keeps the
 * pixels.
 */
#include "platform/vcl/two_pane_splitter.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QSplitter>

#include <algorithm>
#include <cmath>

namespace vcl {
namespace {

constexpr int kBarWidth = 4;
constexpr int kCollapsedGap = 10;

// A pane's surface: every control placed on it fills it.
class PaneWidget final : public QWidget {
protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        for (QObject* child : children()) {
            if (child->isWidgetType())
                static_cast<QWidget*>(child)->setGeometry(rect());
        }
    }
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        // Covers a control placed after the last resize, which would otherwise keep its own size
        // until the next one.
        if (event->added() && event->child()->isWidgetType())
            static_cast<QWidget*>(event->child())->setGeometry(rect());
    }
};

}  // namespace

// The bar tells a click from a drag: a press and release without a move between them is a
// click, a release after a move is a drop. The release that ends a double click is neither.
class TTwoPaneSplitter::Bar final : public QSplitterHandle {
public:
    Bar(TTwoPaneSplitter* owner, Qt::Orientation orientation, QSplitter* parent)
        : QSplitterHandle(orientation, parent), owner_(owner)
    {}
    // Called by barMoved, so a press that shifts the bar by nothing still counts as a click.
    void Moved() { moved_ = true; }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        moved_ = false;
        QSplitterHandle::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mouseReleaseEvent(event);
        if (event->button() != Qt::LeftButton || !owner_)
            return;
        const TNotifyEvent& handler = moved_ ? owner_->OnDrop : owner_->OnClick;
        // A double click arrives as press, release, double click, release: the first release calls
        // OnClick, the second must not. If the bar was dragged in between, the last release is
        // still a drop.
        const bool ended = doubleClicked_ && !moved_;
        // Both flags are cleared before the handler runs, so the next press starts afresh whatever
        // the handler does.
        moved_ = false;
        doubleClicked_ = false;
        if (handler && !ended)
            handler(owner_);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QSplitterHandle::mouseDoubleClickEvent(event);
        doubleClicked_ = true;
        if (event->button() == Qt::LeftButton && owner_ && owner_->OnDblClick)
            owner_->OnDblClick(owner_);
    }

private:
    TTwoPaneSplitter* owner_;
    bool moved_ = false;
    bool doubleClicked_ = false;
};

class TTwoPaneSplitter::SplitterWidget final : public QSplitter {
public:
    explicit SplitterWidget(TTwoPaneSplitter* owner) : owner_(owner) {}
    TTwoPaneSplitter* owner_;

protected:
    // QSplitter calls this as panes are added, so the bar between them is a Bar and barMoved can
    // find it.
    QSplitterHandle* createHandle() override { return new Bar(owner_, orientation(), this); }
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        if (owner_)
            owner_->resized();
    }
};

TTwoPaneSplitter::TTwoPaneSplitter(TComponent* owner) : TWinControl(owner, new SplitterWidget(this))
{
    QSplitter* splitter = Splitter();
    splitter->setOrientation(Qt::Horizontal);
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(kBarWidth);
    for (TWinControl*& pane : panes_) {
        pane = new TWinControl(this, new PaneWidget);
        pane->SetParent(this);
        splitter->addWidget(pane->Widget());
    }
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter,
                     [this](int position, int) { barMoved(position); });
}

TTwoPaneSplitter::~TTwoPaneSplitter()
{
    // A resize of the widget after this must not call into the destroyed object.
    if (auto* splitter = static_cast<SplitterWidget*>(Splitter()))
        splitter->owner_ = nullptr;
}

QSplitter* TTwoPaneSplitter::Splitter() const
{
    return static_cast<QSplitter*>(widget_.data());
}

int TTwoPaneSplitter::Extent() const
{
    if (!Splitter())
        return 0;
    // soVertical describes the bar: it stands upright between panes side by side, so the width
    // counts. Qt's orientation names the direction of the panes and is therefore the opposite.
    return orientation_ == soVertical ? Splitter()->width() : Splitter()->height();
}

int TTwoPaneSplitter::maxPosition() const
{
    // With an extent of 500 and a bar of 4 this is 496. Never negative, since std::clamp needs its
    // upper bound at or above the lower one.
    return std::max(0, Extent() - BarWidth());
}

void TTwoPaneSplitter::SetOrientation(TSplitterOrientation orientation)
{
    if (orientation == orientation_ || !Splitter())
        return;
    // Taken before orientation_ changes, as Extent then measures the other side. Position 100 of a
    // width of 400 becomes 50 of a height of 200.
    const int oldExtent = Extent();
    orientation_ = orientation;
    Splitter()->setOrientation(orientation == soVertical ? Qt::Horizontal : Qt::Vertical);
    const int newExtent = Extent();
    if (oldExtent > 0)
        SetPosition(int(std::lround(double(position_) / oldExtent * newExtent)));
    else
        applyPosition();
}

void TTwoPaneSplitter::SetPosition(int position)
{
    // With no extent yet there is nothing to clamp against; the value is kept, with negatives
    // raised to 0, and clamped at the first real resize.
    if (Extent() > 0)
        position = std::clamp(position, 0, maxPosition());
    position_ = std::max(0, position);
    if (Extent() > 0)
        share_ = double(position_) / Extent();
    applyPosition();
}

// Stores the position alone: share_ stays as it is, nothing is laid out and OnResize is not
// called.
void TTwoPaneSplitter::SetFirstPosition(int position)
{
    position_ = std::max(0, position);
}

void TTwoPaneSplitter::SetProportional(bool proportional)
{
    proportional_ = proportional;
    // Takes the share from the current position, so switching the mode does not move the bar at
    // the next resize.
    if (Extent() > 0)
        share_ = double(position_) / Extent();
}

int TTwoPaneSplitter::BarWidth() const
{
    return Splitter() ? Splitter()->handleWidth() : 0;
}

void TTwoPaneSplitter::SetBarWidth(int width)
{
    if (Splitter())
        Splitter()->setHandleWidth(std::max(0, width));
    applyPosition();
}

bool TTwoPaneSplitter::PaneVisible(int pane) const
{
    // 1 is the first pane; any other number means the second.
    return panes_[pane == 1 ? 0 : 1]->Visible();
}

void TTwoPaneSplitter::SetPaneVisible(int pane, bool visible)
{
    panes_[pane == 1 ? 0 : 1]->SetVisible(visible);
    applyPosition();
}

void TTwoPaneSplitter::SwapPanes()
{
    if (!Splitter())
        return;
    // Mirroring keeps the pane sizes: with extent 500, bar 4 and position 100, the panes of 100
    // and 396 change places and the position becomes 396.
    const int mirrored = Extent() > 0 ? maxPosition() - position_ : position_;
    std::swap(panes_[0], panes_[1]);
    // Inserting a widget the splitter already holds moves it, so the other pane becomes the
    // second.
    Splitter()->insertWidget(0, panes_[0]->Widget());
    SetPosition(mirrored);
}

void TTwoPaneSplitter::applyPosition()
{
    QSplitter* splitter = Splitter();
    if (!splitter || Extent() <= 0)
        return;
    // While this is set, barMoved ignores moves, so laying out is not taken for a drag by the
    // user.
    applying_ = true;
    // With a pane hidden the sizes are left to QSplitter; position_ is still kept and OnResize
    // still called.
    if (PaneVisible(1) && PaneVisible(2))
        splitter->setSizes({position_, std::max(0, Extent() - BarWidth() - position_)});
    applying_ = false;
    if (OnResize)
        OnResize(this);
}

void TTwoPaneSplitter::resized()
{
    if (Extent() <= 0)
        return;
    // Works from share_, which is not rewritten in this mode, so rounding does not add up: a share
    // of 0.25 gives 100 of 400, 50 of 200, and 100 again.
    if (proportional_)
        position_ = int(std::lround(share_ * Extent()));
    // In pixel mode a shrink is lasting: position 300 at extent 200 becomes 196 and stays there
    // when the splitter grows again.
    position_ = std::clamp(position_, 0, maxPosition());
    if (!proportional_)
        share_ = double(position_) / Extent();
    applyPosition();
}

void TTwoPaneSplitter::barMoved(int position)
{
    if (applying_)
        return;
    // QSplitter has already moved the bar, so the position is just recorded and applyPosition is
    // not needed.
    position_ = position;
    if (Extent() > 0)
        share_ = double(position_) / Extent();
    // Makes the coming release a drop instead of a click.
    if (auto* bar = dynamic_cast<Bar*>(Splitter()->handle(1)))
        bar->Moved();
    if (OnResize)
        OnResize(this);
}

// Pixels, or in proportional mode whole percent: position 125 of 500 gives 25. SetSplitterPos
// takes the same unit.
int GetSplitterPos(const TTwoPaneSplitter& splitter)
{
    if (!splitter.Proportional())
        return splitter.Position();
    const int extent = splitter.Extent();
    return extent > 0 ? int(std::lround(100.0 * splitter.Position() / extent)) : 0;
}

void SetSplitterPos(TTwoPaneSplitter& splitter, int value)
{
    if (!splitter.Proportional())
        splitter.SetPosition(value);
    else
        splitter.SetPosition(int(std::lround(value / 100.0 * splitter.Extent())));
}

// Tag must hold the position to return to, as it is read here but not written. It counts as pixels
// when absolute is set, otherwise in the unit of SetSplitterPos. If neither pane changes, position
// and bar stay untouched.
void SetPaneVisibility(TTwoPaneSplitter& splitter, bool showFirst, bool showSecond, bool absolute)
{
    if (splitter.PaneVisible(1) == showFirst && splitter.PaneVisible(2) == showSecond)
        return;
    splitter.SetPaneVisible(1, showFirst);
    splitter.SetPaneVisible(2, showSecond);
    if (!showFirst || !showSecond) {
        splitter.SetBarWidth(0);
        // With an extent of 500 this records 10 or 490. Both panes are not visible here, so
        // applyPosition leaves the sizes alone.
        splitter.SetPosition(!showFirst || splitter.Reversed ? kCollapsedGap
                                                             : splitter.Extent() - kCollapsedGap);
        return;
    }
    // The bar gets its width back first, because SetPosition clamps to the extent less the bar.
    splitter.SetBarWidth(kBarWidth);
    if (absolute)
        splitter.SetPosition(splitter.Tag);
    else
        SetSplitterPos(splitter, splitter.Tag);
}

}  // namespace vcl
