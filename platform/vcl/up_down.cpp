/*
 * Drives a position with two arrow buttons and mirrors it in an optional edit. Button clicks go to
 * Step, which starts from the number typed in the edit, moves, rewrites the edit and then runs
 * OnClick; SetPosition and SetRange clamp and rewrite the edit without running OnClick.
 */
#include "platform/vcl/up_down.h"

#include "platform/vcl/std_controls.h"

#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vcl {

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner, new QWidget)
{
    auto* layout = new QVBoxLayout(Widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    up_ = new QToolButton(Widget());
    up_->setArrowType(Qt::UpArrow);
    down_ = new QToolButton(Widget());
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        // A held button repeats its click, so holding it runs Step and OnClick repeatedly.
        button->setAutoRepeat(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(button);
    }
    QObject::connect(up_, &QToolButton::clicked, Widget(), [this] { Step(TUDBtnType::btNext); });
    QObject::connect(down_, &QToolButton::clicked, Widget(), [this] { Step(TUDBtnType::btPrev); });
}

void TUpDown::SetPosition(int position)
{
    position_ = std::clamp(position, min_, max_);
    showInAssociate();
}

void TUpDown::SetRange(int minValue, int maxValue)
{
    min_ = minValue;
    max_ = std::max(minValue, maxValue);
    SetPosition(position_);
}

void TUpDown::SetAssociate(TEdit* edit)
{
    associate_ = edit;
    showInAssociate();
}

void TUpDown::Step(TUDBtnType button)
{
    int from = position_;
    if (associate_) {
        bool number = false;
        const int typed = associate_->Text().trimmed().toInt(&number);
        if (number)
            from = std::clamp(typed, min_, max_);
    }
    // The sum is formed in long long, so neither negating Increment nor adding it near the int
    // limits overflows before the range checks.
    const long long step = button == TUDBtnType::btNext ? Increment : -static_cast<long long>(Increment);
    const long long next = from + step;
    // Wrapping lands on the other end itself and drops the excess: with 0..100 and Increment 30,
    // stepping up from 90 gives 0, not 20.
    if (next > max_)
        position_ = Wrap ? min_ : max_;
    else if (next < min_)
        position_ = Wrap ? max_ : min_;
    else
        position_ = static_cast<int>(next);
    showInAssociate();
    if (OnClick)
        OnClick(this, button);
}

void TUpDown::showInAssociate()
{
    if (associate_)
        associate_->SetText(QString::number(position_));
}

}  // namespace vcl
