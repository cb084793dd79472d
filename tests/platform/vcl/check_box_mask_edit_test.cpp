/*
 * Drives a check box and a mask edit through the Qt widgets inside them, with clicks and key
 * presses, and reads the outcome back from the controls. Both the states a user can reach and the
 * values a program sets are checked.
 */
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/std_controls.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

// The check box's grayed third state and the mask edit of the number fields.

using namespace vcl;

namespace {

// Types the characters into the edit as key presses.
void TypeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        // The key code is 0 because the edit takes the character from the event's text. sendEvent
        // delivers at once and does not take ownership, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
}

}  // namespace

TEST(CheckBoxGrayed, ClicksCycleThroughTheThirdStateOnlyWhenAllowed)
{
    TCheckBox box(nullptr);
    int clicks = 0;
    box.OnClick = [&clicks](TComponent*) { ++clicks; };
    box.Box()->click();
    EXPECT_EQ(box.State(), TCheckBoxState::Checked);
    box.Box()->click();
    EXPECT_EQ(box.State(), TCheckBoxState::Unchecked) << "no grayed state unless allowed";

    box.SetAllowGrayed(true);
    const TCheckBoxState cycle[]
        = {TCheckBoxState::Grayed, TCheckBoxState::Checked, TCheckBoxState::Unchecked};
    for (const TCheckBoxState expected : cycle) {
        box.Box()->click();
        EXPECT_EQ(box.State(), expected);
        EXPECT_EQ(box.Checked(), expected == TCheckBoxState::Checked) << "grayed is not checked";
    }
    // Two clicks before grayed was allowed and three after it.
    EXPECT_EQ(clicks, 5);

    TCheckBox plain(nullptr);
    plain.SetState(TCheckBoxState::Grayed);
    EXPECT_EQ(plain.State(), TCheckBoxState::Grayed) << "set by the program";
    EXPECT_FALSE(plain.AllowGrayed());
    plain.Box()->click();
    plain.Box()->click();
    EXPECT_NE(plain.State(), TCheckBoxState::Grayed) << "the user's clicks do not come back to it";
}

TEST(MaskEdit, TwoDigitsWithBlanksShown)
{
    TMaskEdit edit(nullptr);
    // Two digit positions, with an underscore shown for each empty one.
    edit.SetEditMask(QStringLiteral("99;_"));
    TypeInto(edit.Edit(), QStringLiteral("a5"));
    EXPECT_EQ(edit.Text(), u"5") << "letters are refused";
    EXPECT_EQ(edit.EditText(), u"5_");
    // The 7 fills the second position and the 8 finds none left.
    TypeInto(edit.Edit(), QStringLiteral("78"));
    EXPECT_EQ(edit.Text(), u"57") << "two positions";
    edit.SetText(QString());
    EXPECT_EQ(edit.EditText(), u"__");
}
