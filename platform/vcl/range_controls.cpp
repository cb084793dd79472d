/*
 * Each control hands a Qt widget to TWinControl and forwards to it through a cast of widget_.
 * Without a widget, getters return 0 and setters do nothing.
 */
#include "platform/vcl/range_controls.h"

#include <QProgressBar>
#include <QSlider>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

namespace vcl {

namespace {

// Qt draws a bar whose range is empty as busy (a moving chunk, full in some styles); the class
// library draws it empty, which is what a page showing "0 of 0" means.
class EmptyRangeProgressBar final : public QProgressBar {
protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (minimum() < maximum()) {
            QProgressBar::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionProgressBar option;
        // Filled from the bar first to keep its look; only the painted copy then gets range 0 to 1
        // at 0, so the real values stay.
        initStyleOption(&option);
        option.minimum = 0;
        option.maximum = 1;
        option.progress = 0;
        painter.drawControl(QStyle::CE_ProgressBar, option);
    }
};

}  // namespace

TTrackBar::TTrackBar(TComponent* owner) : TWinControl(owner, new QSlider(Qt::Horizontal))
{
    // Setting the current value again emits nothing, but a SetRange that clamps the position does.
    QObject::connect(Slider(), &QSlider::valueChanged, Slider(), [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TTrackBar::SetOrientation(TTrackBarOrientation orientation)
{
    if (!Slider())
        return;
    const bool vertical = orientation == TTrackBarOrientation::trVertical;
    Slider()->setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
    // Qt puts a vertical slider's minimum at the bottom.
    Slider()->setInvertedAppearance(vertical);
    // Keys and wheel are inverted too, so up moves towards Min at the top.
    Slider()->setInvertedControls(vertical);
}

QSlider* TTrackBar::Slider() const
{
    return static_cast<QSlider*>(widget_.data());
}

int TTrackBar::Position() const
{
    return Slider() ? Slider()->value() : 0;
}

void TTrackBar::SetPosition(int position)
{
    if (Slider())
        Slider()->setValue(position);
}

int TTrackBar::Min() const
{
    return Slider() ? Slider()->minimum() : 0;
}

int TTrackBar::Max() const
{
    return Slider() ? Slider()->maximum() : 0;
}

void TTrackBar::SetRange(int minValue, int maxValue)
{
    if (Slider())
        Slider()->setRange(minValue, maxValue);
}

TProgressBar::TProgressBar(TComponent* owner) : TWinControl(owner, new EmptyRangeProgressBar)
{}

QProgressBar* TProgressBar::Bar() const
{
    return static_cast<QProgressBar*>(widget_.data());
}

int TProgressBar::Position() const
{
    // A new or reset bar holds minimum - 1, so -1 for 0 to 100.
    return Bar() ? Bar()->value() : 0;
}

void TProgressBar::SetPosition(int position)
{
    if (Bar())
        Bar()->setValue(position);
}

void TProgressBar::SetRange(int minValue, int maxValue)
{
    if (Bar())
        Bar()->setRange(minValue, maxValue);
}

}  // namespace vcl
