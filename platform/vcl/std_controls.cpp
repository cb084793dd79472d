/*
 * Wraps Qt's standard widgets as controls: a constructor creates the widget, hands it to the base
 * class and connects its signals to Click() or to the control's own event. Typed getters cast the
 * stored widget, and callers mostly test it for null first, so a control whose widget is gone
 * returns empty values and ignores changes. State lives mainly in the Qt widget; a label's raw
 * caption and a radio group's item list are kept beside it. The signal connections use a Qt object
 * of the control as context, so they end with that object.
 */
#include "platform/vcl/std_controls.h"

#include "platform/vcl/canvas.h"
#include "platform/vcl/editable_combo.h"
#include "platform/vcl/forms.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace vcl {
namespace {

class ShapeWidget final : public QWidget {
public:
    TPen pen;
    TBrush brush;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // TCanvas draws on an image, so the rectangle goes into a transparent picture first and is
        // then copied to the widget. Where pen and brush leave pixels untouched, the parent shows
        // through.
        QImage image(size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        TCanvas canvas(&image);
        canvas.Pen = pen;
        canvas.Brush = brush;
        canvas.Rectangle(0, 0, width(), height());
        QPainter(this).drawImage(QPoint(0, 0), image);
    }
};

}  // namespace

namespace vcl_caption_label {

// A label that can cut its text with an ellipsis at the end instead of asking for its width.
class TCaptionLabel final : public QLabel {
public:
    bool EndEllipsis = false;

    QSize minimumSizeHint() const override
    {
        QSize size = QLabel::minimumSizeHint();
        // This lowers only the width, to one ellipsis plus both margins: an ellipsis 12 wide with
        // a margin of 2 gives 16. Wrapped text keeps QLabel's own minimum.
        if (EndEllipsis && !wordWrap())
            size.setWidth(fontMetrics().horizontalAdvance(QChar(0x2026)) + 2 * margin());
        return size;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        // QLabel paints whatever fits, and also text set to the rich format, since elidedText
        // works on the raw string and would cut through its tags.
        if (!EndEllipsis || textFormat() == Qt::RichText
            || fontMetrics().horizontalAdvance(text()) <= box.width()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        // Drawing through the style with the label's palette and enabled state keeps the disabled
        // look, and visualAlignment mirrors the alignment for right-to-left layouts.
        style()->drawItemText(
            &painter, box, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
            fontMetrics().elidedText(text(), Qt::ElideRight, box.width()), foregroundRole());
    }
};

}  // namespace vcl_caption_label

TLabel::TLabel(TComponent* owner) : TControl(owner, new vcl_caption_label::TCaptionLabel)
{}

void TLabel::SetEndEllipsis(bool ellipsis)
{
    if (!Label())
        return;
    // The cast holds because the constructor always creates a TCaptionLabel.
    static_cast<vcl_caption_label::TCaptionLabel*>(Label())->EndEllipsis = ellipsis;
    // The minimum size has changed, so the layout must ask again; the repaint is needed as well,
    // because the label's size may stay the same.
    Label()->updateGeometry();
    Label()->update();
}

QLabel* TLabel::Label() const
{
    return as<QLabel>(widget_);
}

QString TLabel::Caption() const
{
    return caption_;
}

void TLabel::SetCaption(const QString& caption)
{
    // The raw text is stored before anything is stripped, so Caption() returns it unchanged and
    // SetShowAccelChar can convert it again.
    caption_ = caption;
    if (!Label())
        return;
    // In rich text an "&" can start an entity such as "&lt;", so such a caption is passed on
    // whole.
    if (!showAccelChar_ || Qt::mightBeRichText(caption)) {
        Label()->setText(caption);
        return;
    }
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // Skipping the marker and copying the character after it turns "Save && E&xit" into "Save
        // & Exit". An "&" at the very end has nothing to mark and stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        shown.append(caption[i]);
    }
    Label()->setText(shown);
}

void TLabel::SetShowAccelChar(bool show)
{
    showAccelChar_ = show;
    SetCaption(caption_);
}

void TLabel::SetCentered(bool centered)
{
    if (Label())
        Label()->setAlignment(centered ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit)
{
    // textChanged reports changes made through SetText as well as typing, so OnChange runs for
    // both.
    QObject::connect(Edit(), &QLineEdit::textChanged, Edit(), [this] {
        if (OnChange)
            OnChange(this);
    });
}

QLineEdit* TEdit::Edit() const
{
    return as<QLineEdit>(widget_);
}

QString TEdit::Text() const
{
    return Edit() ? Edit()->text() : QString();
}

void TEdit::SetText(const QString& text)
{
    if (Edit())
        Edit()->setText(text);
}

TMemo::TMemo(TComponent* owner) : TWinControl(owner, new QPlainTextEdit)
{}

QPlainTextEdit* TMemo::Editor() const
{
    return as<QPlainTextEdit>(widget_);
}

QStringList TMemo::Lines() const
{
    // Splitting an empty string would give one empty line, so an empty memo is answered with an
    // empty list. A list holding a single empty line therefore reads back as empty.
    if (!Editor() || Editor()->toPlainText().isEmpty())
        return {};
    return Editor()->toPlainText().split(QLatin1Char('\n'));
}

void TMemo::SetLines(const QStringList& lines)
{
    if (Editor())
        Editor()->setPlainText(lines.join(QLatin1Char('\n')));
}

TButton::TButton(TComponent* owner) : TWinControl(owner, new QPushButton)
{
    QObject::connect(Button(), &QPushButton::clicked, Button(), [this] { Click(); });
}

QPushButton* TButton::Button() const
{
    return as<QPushButton>(widget_);
}

QString TButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

void TButton::Click()
{
    // Climbs the owner chain and gives the result to the nearest form only. This comes before the
    // inherited Click, so the form already holds the value when that runs.
    if (ModalResult != 0)
        for (TComponent* c = Owner(); c; c = c->Owner())
            if (auto* form = dynamic_cast<TForm*>(c)) {
                form->SetModalResult(ModalResult);
                break;
            }
    TControl::Click();
}

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner, new QToolButton)
{
    QObject::connect(Button(), &QToolButton::clicked, Button(), [this] { Click(); });
}

QToolButton* TSpeedButton::Button() const
{
    return as<QToolButton>(widget_);
}

QString TSpeedButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TSpeedButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

bool TSpeedButton::Down() const
{
    return Button() && Button()->isChecked();
}

void TSpeedButton::SetDown(bool down)
{
    if (!Button())
        return;
    // Qt ignores setChecked on a button that is not checkable. The button stays checkable from
    // here on, so later clicks toggle it too, even after SetDown(false).
    Button()->setCheckable(true);
    Button()->setChecked(down);
}

namespace {

// Whether the user's clicks reach the grayed state (the box is tristate also while a grayed
// state set by the program is shown).
const char* const kAllowGrayedProperty = "zvAllowGrayed";

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner, new QCheckBox)
{
    QObject::connect(Box(), &QCheckBox::clicked, Box(), [this] {
        // A grayed state set by the program has made the box tristate. The user's click takes it
        // from grayed to checked, and dropping tristate now makes the next clicks go to unchecked
        // and back to checked. Without this they would reach grayed again.
        if (!AllowGrayed())
            Box()->setTristate(false);
        Click();
    });
}

QCheckBox* TCheckBox::Box() const
{
    return as<QCheckBox>(widget_);
}

QString TCheckBox::Caption() const
{
    return Box() ? Box()->text() : QString();
}

void TCheckBox::SetCaption(const QString& caption)
{
    if (Box())
        Box()->setText(caption);
}

bool TCheckBox::Checked() const
{
    return Box() && Box()->checkState() == Qt::Checked;
}

bool TCheckBox::AllowGrayed() const
{
    return Box() && Box()->property(kAllowGrayedProperty).toBool();
}

void TCheckBox::SetAllowGrayed(bool allow)
{
    if (!Box())
        return;
    Box()->setProperty(kAllowGrayedProperty, allow);
    // Qt reports the partially checked state only while the box is tristate, so a grayed box keeps
    // that mode even when clicks may not reach grayed.
    Box()->setTristate(allow || Box()->checkState() == Qt::PartiallyChecked);
}

TCheckBoxState TCheckBox::State() const
{
    if (!Box())
        return TCheckBoxState::Unchecked;
    switch (Box()->checkState()) {
    case Qt::Checked:
        return TCheckBoxState::Checked;
    case Qt::PartiallyChecked:
        return TCheckBoxState::Grayed;
    case Qt::Unchecked:
        break;
    }
    return TCheckBoxState::Unchecked;
}

void TCheckBox::SetState(TCheckBoxState state)
{
    if (!Box())
        return;
    const bool grayed = state == TCheckBoxState::Grayed;
    // Tristate follows the new state: going from grayed to checked switches it off again, unless
    // AllowGrayed keeps it on.
    Box()->setTristate(grayed || AllowGrayed());
    Box()->setCheckState(state == TCheckBoxState::Checked ? Qt::Checked
                             : grayed                     ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
}

void TCheckBox::SetChecked(bool checked)
{
    if (Box())
        Box()->setChecked(checked);
}

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner, new QRadioButton)
{
    QObject::connect(Button(), &QRadioButton::clicked, Button(), [this] { Click(); });
}

void TRadioButton::Click()
{
    // After a user's click Qt has already checked the button, so this matters for calls from the
    // program. It cannot loop, because setChecked does not emit clicked.
    SetChecked(true);
    TControl::Click();
}

QRadioButton* TRadioButton::Button() const
{
    return as<QRadioButton>(widget_);
}

QString TRadioButton::Caption() const
{
    return Button() ? Button()->text() : QString();
}

void TRadioButton::SetCaption(const QString& caption)
{
    if (Button())
        Button()->setText(caption);
}

bool TRadioButton::Checked() const
{
    return Button() && Button()->isChecked();
}

void TRadioButton::SetChecked(bool checked)
{
    if (Button())
        Button()->setChecked(checked);
}

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QGroupBox)
{}

QString TGroupBox::Caption() const
{
    return widget_ ? as<QGroupBox>(widget_)->title() : QString();
}

void TGroupBox::SetCaption(const QString& caption)
{
    if (widget_)
        as<QGroupBox>(widget_)->setTitle(caption);
}

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner, new QGroupBox)
{
    // The group is a child of the box and goes with it. It supplies the ids and the single choice,
    // while the layout only places the buttons.
    group_ = new QButtonGroup(widget_);
    new QVBoxLayout(widget_);
    // idClicked comes from clicks and not from setChecked, which keeps SetItemIndex from running
    // OnClick.
    QObject::connect(group_, &QButtonGroup::idClicked, widget_, [this] {
        if (OnClick)
            OnClick(this);
    });
}

QString TRadioGroup::Caption() const
{
    return widget_ ? as<QGroupBox>(widget_)->title() : QString();
}

void TRadioGroup::SetCaption(const QString& caption)
{
    if (widget_)
        as<QGroupBox>(widget_)->setTitle(caption);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    if (!widget_)
        return;
    const QList<QAbstractButton*> buttons = group_->buttons();
    // The choice must be read before the buttons are deleted, because it lives only in the group.
    const int chosen = ItemIndex();
    items_ = items;
    // Existing buttons keep their state: only texts change when the count stays.
    if (buttons.size() == items.size()) {
        for (int i = 0; i < int(items.size()); ++i)
            buttons[i]->setText(items[i]);
        return;
    }
    // The loop runs over a copy of the list, since each deleted button also leaves the group.
    for (QAbstractButton* b : buttons)
        delete b;
    for (int i = 0; i < int(items.size()); ++i) {
        auto* button = new QRadioButton(items[i], widget_);
        // The id is the item's position, which lets ItemIndex return checkedId directly.
        group_->addButton(button, i);
        widget_->layout()->addWidget(button);
    }
    // The choice is kept by position, not by text: with item 3 chosen, a new list of 4 keeps 3,
    // and a list of 2 leaves none chosen.
    SetItemIndex(chosen < int(items.size()) ? chosen : -1);
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

// An index without a button, such as -1, clears the choice.
void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    if (QAbstractButton* checked = group_->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one call.
        group_->setExclusive(false);
        checked->setChecked(false);
        group_->setExclusive(true);
    }
}

TComboBox::TComboBox(TComponent* owner, TComboStyle style)
    : TWinControl(owner, NewComboBox(style == csDropDown))
{
    // currentTextChanged follows typing, picks and program changes alike, so SetText, SetItems and
    // SetItemIndex can also run OnChange.
    QObject::connect(Combo(), &QComboBox::currentTextChanged, Combo(), [this] {
        if (OnChange)
            OnChange(this);
    });
}

QComboBox* TComboBox::Combo() const
{
    return as<QComboBox>(widget_);
}

QString TComboBox::Text() const
{
    return Combo() ? Combo()->currentText() : QString();
}

void TComboBox::SetText(const QString& text)
{
    if (!Combo())
        return;
    // In a pick list, a text that is not among the items makes findText return -1, which leaves
    // nothing chosen.
    if (Combo()->isEditable())
        Combo()->setEditText(text);
    else
        Combo()->setCurrentIndex(Combo()->findText(text));
}

QStringList TComboBox::Items() const
{
    QStringList items;
    for (int i = 0; Combo() && i < Combo()->count(); ++i)
        items.append(Combo()->itemText(i));
    return items;
}

void TComboBox::SetItems(const QStringList& items)
{
    if (!Combo())
        return;
    // Index and text are saved first, because clear() wipes both.
    const int index = Combo()->currentIndex();
    const QString text = Combo()->currentText();
    // With an equal count only the texts are rewritten, so the current position stays.
    if (Combo()->count() == items.size()) {
        for (int i = 0; i < int(items.size()); ++i)
            Combo()->setItemText(i, items[i]);
        return;
    }
    Combo()->clear();
    Combo()->addItems(items);
    // Filling an empty combo can make its first item current, so the index is set after addItems.
    // Index 4 with three new items becomes -1.
    Combo()->setCurrentIndex(index < int(items.size()) ? index : -1);
    // A negative index means the text was typed rather than picked, so it is put back.
    if (Combo()->isEditable() && index < 0)
        Combo()->setEditText(text);
}

int TComboBox::ItemIndex() const
{
    return Combo() ? Combo()->currentIndex() : -1;
}

void TComboBox::SetItemIndex(int index)
{
    if (Combo())
        Combo()->setCurrentIndex(index);
}

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner, new QSpinBox)
{
    // Lifts Qt's default limits of 0 to 99.
    SetRange(0, 0);
    QObject::connect(Spin(), &QSpinBox::valueChanged, Spin(), [this] {
        if (OnChange)
            OnChange(this);
    });
}

QSpinBox* TSpinEdit::Spin() const
{
    return as<QSpinBox>(widget_);
}

int TSpinEdit::Value() const
{
    return Spin() ? Spin()->value() : 0;
}

void TSpinEdit::SetValue(int value)
{
    // Qt clamps to the limits: with a range of 1 to 10, setting 50 stores 10.
    if (Spin())
        Spin()->setValue(value);
}

int TSpinEdit::MinValue() const
{
    return Spin() ? Spin()->minimum() : 0;
}

int TSpinEdit::MaxValue() const
{
    return Spin() ? Spin()->maximum() : 0;
}

void TSpinEdit::SetRange(int minValue, int maxValue)
{
    if (!Spin())
        return;
    // MinValue and MaxValue then report the full int range, not the numbers passed. In the other
    // case, a current value outside the new limits is moved inside, which can run OnChange.
    if (maxValue <= minValue)
        Spin()->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    else
        Spin()->setRange(minValue, maxValue);
}

void TSpinEdit::SetIncrement(int increment)
{
    if (Spin())
        Spin()->setSingleStep(increment);
}

namespace vcl_panel_widget {

// A panel's widget: a label for its caption, sized like a plain widget once controls are laid
// out in it, so a bar of buttons asks its parent for the height its buttons need.
class TPanelLabel final : public QLabel {
public:
    QSize sizeHint() const override { return layout() ? layout()->totalSizeHint() : QLabel::sizeHint(); }
    // Both hints switch to the layout together; with QLabel's own minimum, a parent could squeeze
    // the panel below what its controls need.
    QSize minimumSizeHint() const override
    {
        return layout() ? layout()->totalMinimumSize() : QLabel::minimumSizeHint();
    }
};

}  // namespace vcl_panel_widget

TPanel::TPanel(TComponent* owner) : TWinControl(owner, new vcl_panel_widget::TPanelLabel)
{
    as<QLabel>(widget_)->setAlignment(Qt::AlignCenter);
}

QString TPanel::Caption() const
{
    return widget_ ? as<QLabel>(widget_)->text() : QString();
}

void TPanel::SetCaption(const QString& caption)
{
    if (widget_)
        as<QLabel>(widget_)->setText(caption);
}

TPanel::TBevel TPanel::BevelOuter() const
{
    // The bevel has no field of its own and is read back from the frame's shadow. setFrameStyle
    // replaces shape and shadow together, so setting bvNone also clears the sunken shadow tested
    // here.
    return widget_ && as<QLabel>(widget_)->frameShadow() == QFrame::Sunken ? bvLowered : bvNone;
}

void TPanel::SetBevelOuter(TBevel bevel)
{
    if (widget_)
        as<QLabel>(widget_)->setFrameStyle(bevel == bvLowered ? QFrame::Panel | QFrame::Sunken
                                                              : QFrame::NoFrame);
}

void TPanel::SetColor(TColor color)
{
    if (!widget_)
        return;
    // Only the window colour is replaced in a copy of the palette, so the text and other colours
    // stay.
    QPalette palette = widget_->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    widget_->setPalette(palette);
    // Without this, Qt would not fill a child widget with its window colour.
    widget_->setAutoFillBackground(true);
}

TShape::TShape(TComponent* owner) : TControl(owner, new ShapeWidget)
{}

// Returns a copy, so a change to it shows only once it is handed to SetPen, which also repaints.
// The brush works the same way.
TPen TShape::Pen() const
{
    return widget_ ? as<ShapeWidget>(widget_)->pen : TPen();
}

void TShape::SetPen(const TPen& pen)
{
    if (!widget_)
        return;
    as<ShapeWidget>(widget_)->pen = pen;
    widget_->update();
}

TBrush TShape::Brush() const
{
    return widget_ ? as<ShapeWidget>(widget_)->brush : TBrush();
}

void TShape::SetBrush(const TBrush& brush)
{
    if (!widget_)
        return;
    as<ShapeWidget>(widget_)->brush = brush;
    widget_->update();
}

}  // namespace vcl
