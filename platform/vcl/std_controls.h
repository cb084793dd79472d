#pragma once

// The standard controls the windows use, each on the matching Qt widget, with the
// properties the windows set and read. Main thread only.

#include "platform/vcl/controls.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace vcl {

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Caption; }
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    QLabel* Label() const;
    // Centred text (the wait form's lines).
    void SetCentered(bool centered);
    // A text wider than the label ends in "…" instead of widening the label: the label may
    // then be narrowed down to the ellipsis by its layout.
    void SetEndEllipsis(bool ellipsis);
    // With accelerator characters on, the caption shows as a menu's or a button's does: "&&"
    // as one "&", a single "&" not at all (it marks the next letter). Off at first: most
    // labels show names and tags, in which every "&" counts. Caption() stays the text set.
    void SetShowAccelChar(bool show);

private:
    QString caption_;
    bool showAccelChar_ = false;
};

// A single-line edit box; its caption is its text.
class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Caption; }
    QString Caption() const override { return Text(); }
    void SetCaption(const QString& caption) override { SetText(caption); }
    QString Text() const;
    void SetText(const QString& text);
    QLineEdit* Edit() const;
    TNotifyEvent OnChange;
};

class TMemo : public TWinControl {
public:
    explicit TMemo(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Memo; }
    QStringList Lines() const;
    void SetLines(const QStringList& lines);
    QPlainTextEdit* Editor() const;
};

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    // The form's ModalResult becomes this value when the button is clicked (0: none).
    int ModalResult = 0;
    void Click() override;
    QPushButton* Button() const;
};

class TSpeedButton : public TControl {
public:
    explicit TSpeedButton(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Caption; }
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    bool Down() const;
    void SetDown(bool down);
    // Buttons of one group index above 0 act as radio buttons among themselves.
    int GroupIndex = 0;
    QToolButton* Button() const;
};

// A check box; with AllowGrayed a click goes from unchecked to grayed (the third state) to
// checked and back to unchecked. Checked holds for the checked state only.
enum class TCheckBoxState { Unchecked, Checked, Grayed };
class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    bool Checked() const;
    void SetChecked(bool checked);
    bool AllowGrayed() const;
    void SetAllowGrayed(bool allow);
    TCheckBoxState State() const;
    // Any state may be set; the grayed one also when clicks cannot reach it.
    void SetState(TCheckBoxState state);
    QCheckBox* Box() const;
};

// A radio button; the buttons on one parent act as one group. OnClick runs when the user
// chooses it.
class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    // Checks the button, then runs OnClick.
    void Click() override;
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    bool Checked() const;
    void SetChecked(bool checked);
    QRadioButton* Button() const;
};

class TGroupBox : public TWinControl {
public:
    explicit TGroupBox(TComponent* owner);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
};

// A group of radio buttons, one per item; OnClick runs when the user chooses one (not when
// ItemIndex is set).
class TRadioGroup : public TWinControl {
public:
    explicit TRadioGroup(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::RadioGroup; }
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    QStringList Items() const { return items_; }
    void SetItems(const QStringList& items);
    // -1 when none is chosen.
    int ItemIndex() const;
    void SetItemIndex(int index);

private:
    QStringList items_;
    QButtonGroup* group_;
};

class TComboBox : public TWinControl {
public:
    // An editable combo (csDropDown) or a pick list (csDropDownList).
    enum TComboStyle { csDropDown, csDropDownList };
    explicit TComboBox(TComponent* owner, TComboStyle style = csDropDown);
    TTextKind TextKind() const override { return TTextKind::ComboBox; }
    QString Caption() const override { return Text(); }
    void SetCaption(const QString& caption) override { SetText(caption); }
    QString Text() const;
    void SetText(const QString& text);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    int ItemIndex() const;
    void SetItemIndex(int index);
    QComboBox* Combo() const;
    TNotifyEvent OnChange;
};

class TSpinEdit : public TWinControl {
public:
    explicit TSpinEdit(TComponent* owner);
    int Value() const;
    void SetValue(int value);
    int MinValue() const;
    int MaxValue() const;
    // The class library's rule: MaxValue <= MinValue means no limits.
    void SetRange(int minValue, int maxValue);
    void SetIncrement(int increment);
    QSpinBox* Spin() const;
    TNotifyEvent OnChange;
};

// A panel that holds controls and may show a centred caption. With a layout of controls it
// asks for the size that layout needs (its caption alone sizes it otherwise).
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    QString Caption() const override;
    void SetCaption(const QString& caption) override;
    void SetColor(TColor color);
    // The frame along the panel's edge: none (the default) or a lowered line one pixel wide,
    // drawn inside the panel, so a layout of controls keeps a margin of 1 for it.
    enum TBevel { bvNone, bvLowered };
    TBevel BevelOuter() const;
    void SetBevelOuter(TBevel bevel);
};

// A rectangle drawn with a pen and a brush (the wait form's frame).
class TShape : public TControl {
public:
    explicit TShape(TComponent* owner);
    TPen Pen() const;
    void SetPen(const TPen& pen);
    TBrush Brush() const;
    void SetBrush(const TBrush& brush);
};

}  // namespace vcl
