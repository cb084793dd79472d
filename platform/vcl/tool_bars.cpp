/*
 * Builds a tool bar from a Qt widget with a row layout, and buttons on QToolButton. Placing a
 * control on the bar raises a child event, which adds its widget to the row and lets a button
 * fetch its picture. The pictures belong to the bar and buttons hold just an index, so a change on
 * either side goes through updateImage.
 */
#include "platform/vcl/tool_bars.h"

#include "platform/vcl/menus.h"

#include <QChildEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace vcl {
namespace {

constexpr int kSeparatorWidth = 8;

}  // namespace

// Lines up the controls placed on it, in order, ahead of a stretch that keeps them left.
class TToolBar::Bar final : public QWidget {
public:
    explicit Bar(TToolBar* owner) : owner_(owner)
    {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addStretch(1);
    }
    // Set to null by the bar's destructor, so it is tested before use.
    TToolBar* owner_;

protected:
    void childEvent(QChildEvent* event) override
    {
        QWidget::childEvent(event);
        auto* box = static_cast<QHBoxLayout*>(layout());
        // The layout is itself a child of this widget, so non-widgets are passed over. The indexOf
        // test keeps a widget already in the row from being inserted twice.
        if (event->added() && event->child()->isWidgetType() && box
            && box->indexOf(static_cast<QWidget*>(event->child())) < 0) {
            // The stretch is the last item, so count() - 1 is the place just before it: with two
            // buttons and the stretch, the third goes in at 2.
            box->insertWidget(box->count() - 1, static_cast<QWidget*>(event->child()));
            if (owner_)
                owner_->placed(static_cast<QWidget*>(event->child()));
        }
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (owner_ && owner_->OnResize)
            owner_->OnResize(owner_);
    }
};

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner, new Bar(this))
{}

// The widget may still get events after this object is gone; without its owner it handles them as
// a plain widget.
TToolBar::~TToolBar()
{
    if (auto* bar = static_cast<Bar*>(Widget()))
        bar->owner_ = nullptr;
}

int TToolBar::ButtonCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        count += dynamic_cast<TToolButton*>(Controls(i)) ? 1 : 0;
    return count;
}

// Counts down at buttons alone, so other controls do not use up an index: on a bar with a label
// and two buttons, index 1 is the second button. Null for a negative index or one past the last
// button.
TToolButton* TToolBar::Buttons(int index) const
{
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && index-- == 0)
            return button;
    }
    return nullptr;
}

void TToolBar::placed(QWidget* widget)
{
    // One pass over the controls: a bar of many buttons is built one placement at a time.
    for (int i = 0; i < ControlCount(); ++i) {
        if (auto* button = dynamic_cast<TToolButton*>(Controls(i)); button && button->Widget() == widget)
            button->updateImage();
    }
}

// A button whose index lies beyond the new list loses its picture.
void TToolBar::SetImages(std::vector<QIcon> images)
{
    images_ = std::move(images);
    for (int i = 0; i < ButtonCount(); ++i)
        Buttons(i)->updateImage();
}

void TToolBar::SetImage(int index, const QIcon& image)
{
    if (index < 0)
        return;
    // Grows the list to reach the index; with 2 pictures, setting index 4 makes 5 slots, and slots
    // 2 and 3 hold empty icons.
    if (size_t(index) >= images_.size())
        images_.resize(size_t(index) + 1);
    images_[size_t(index)] = image;
    for (int i = 0; i < ButtonCount(); ++i) {
        if (Buttons(i)->ImageIndex() == index)
            Buttons(i)->updateImage();
    }
}

// A press on the arrow part of a drop-down button opens the button's own menu, not Qt's.
class TToolButton::Face final : public QToolButton {
public:
    explicit Face(TToolButton* owner) : owner_(owner) {}
    TToolButton* owner_;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (owner_ && owner_->style_ == tbsDropDown && event->button() == Qt::LeftButton) {
            QStyleOptionToolButton option;
            initStyleOption(&option);
            // The style decides where the arrow part lies, so the press is tested against the
            // style's own rectangle.
            const QRect arrow
                = style()->subControlRect(QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, this);
            if (arrow.contains(event->position().toPoint())) {
                // Returning without the base handler keeps Qt from opening the placeholder menu
                // and from treating the press as the start of a click.
                event->accept();
                owner_->DropDown();
                return;
            }
        }
        QToolButton::mousePressEvent(event);
    }
};

TToolButton::TToolButton(TComponent* owner) : TControl(owner, new Face(this))
{
    Button()->setAutoRaise(true);
    QObject::connect(Button(), &QToolButton::clicked, Button(), [this] { Click(); });
}

// Can be null; the methods below test it before use.
QToolButton* TToolButton::Button() const
{
    return static_cast<QToolButton*>(widget_.data());
}

QString TToolButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TToolButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

void TToolButton::SetStyle(TToolButtonStyle style)
{
    style_ = style;
    QToolButton* button = Button();
    if (!button)
        return;
    // Qt unchecks a button that stops being checkable, so one that is down stays checkable and
    // keeps its state through a style change.
    button->setCheckable(style == tbsCheck || button->isChecked());
    button->setEnabled(style != tbsSeparator);
    if (style == tbsSeparator)
        button->setFixedWidth(kSeparatorWidth);
    if (style == tbsDropDown && !button->menu()) {
        // Qt draws the arrow part only for a button with a menu; the arrow opens DropdownMenu.
        auto* placeholder = new QMenu(button);
        button->setMenu(placeholder);
        // This mode splits the button into a face that clicks and an arrow part, which
        // Face::mousePressEvent looks for.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    } else if (style != tbsDropDown && button->menu()) {
        delete button->menu();
        button->setMenu(nullptr);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

bool TToolButton::Down() const
{
    return Button() && Button()->isChecked();
}

void TToolButton::SetDown(bool down)
{
    if (!Button())
        return;
    // Qt ignores setChecked on a button that is not checkable, so this comes first. Once released,
    // a button of another style than tbsCheck goes back to plain, or later clicks would toggle it.
    Button()->setCheckable(true);
    Button()->setChecked(down);
    if (!down && style_ != tbsCheck)
        Button()->setCheckable(false);
}

void TToolButton::SetImageIndex(int index)
{
    imageIndex_ = index;
    updateImage();
}

// Shows an empty icon when the parent is not a tool bar or the index is outside its pictures, so
// it may be called before the button is placed.
void TToolButton::updateImage()
{
    if (!Button())
        return;
    const auto* bar = dynamic_cast<const TToolBar*>(Parent());
    const bool has = bar && imageIndex_ >= 0 && size_t(imageIndex_) < bar->Images().size();
    Button()->setIcon(has ? bar->Images()[size_t(imageIndex_)] : QIcon());
}

void TToolButton::DropDown()
{
    if (!DropdownMenu || !Button())
        return;
    // The button's bottom left corner in screen coordinates.
    const QPoint below = Button()->mapToGlobal(QPoint(0, Button()->height()));
    DropdownMenu->Popup(below.x(), below.y());
}

}  // namespace vcl
