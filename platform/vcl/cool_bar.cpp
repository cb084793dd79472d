/*
 * Keeps the bands of a bar laid out in rows, a vertical layout holding one horizontal layout per
 * row. The rows have no state of their own: adding a band or changing its visibility or break runs
 * arrange(), which rebuilds them from bands_. arrange() relies on the vertical layout the
 * constructor installs as the widget's layout.
 */
#include "platform/vcl/cool_bar.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vcl {

void TCoolBand::SetVisible(bool visible)
{
    visible_ = visible;
    bar_->arrange();
}

void TCoolBand::SetBreak(bool brk)
{
    break_ = brk;
    bar_->arrange();
}

TCoolBar::TCoolBar(TComponent* owner) : TWinControl(owner, new QWidget)
{
    auto* rows = new QVBoxLayout(Widget());
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
}

TCoolBar::~TCoolBar() = default;

TCoolBand* TCoolBar::AddBand(TControl* control)
{
    control->SetParent(this);
    bands_.push_back(std::unique_ptr<TCoolBand>(new TCoolBand(this, control)));
    arrange();
    return bands_.back().get();
}

void TCoolBar::arrange()
{
    QWidget* bar = Widget();
    if (!bar)
        return;
    auto* rows = static_cast<QVBoxLayout*>(bar->layout());
    // Take the rows apart (the controls stay children of the bar) and lay them out anew,
    // each row's bands from the left.
    while (QLayoutItem* item = rows->takeAt(0)) {
        if (QLayout* row = item->layout()) {
            while (QLayoutItem* cell = row->takeAt(0))
                delete cell;
        }
        delete item;
    }
    QHBoxLayout* row = nullptr;
    for (const auto& band : bands_) {
        QWidget* widget = band->control_->Widget();
        if (!widget)
            continue;
        // The control is shown or hidden before a hidden band is skipped, and that band's break is
        // skipped with it: after A, a hidden B with a break and C without one, C joins A's row.
        band->control_->SetVisible(band->visible_);
        if (!band->visible_)
            continue;
        if (!row || band->break_) {
            if (row)
                row->addStretch(1);
            row = new QHBoxLayout;
            row->setSpacing(2);
            rows->addLayout(row);
        }
        row->addWidget(widget);
    }
    if (row)
        row->addStretch(1);
    rows->activate();
    bar->resize(bar->width(), rows->sizeHint().height());
}

}  // namespace vcl
