// The controls the options pages add to the class library: the check list box, the up-down
// control, the vertical track bar and the font dialog with size limits and "Apply".

#include "platform/vcl/check_list_box.h"
#include "platform/vcl/font_dialog.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/up_down.h"
#include "tests/support/widget_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QListWidget>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

using namespace vcl;

// Toggling goes through the space key, which acts on the current row of the inner list, so each
// part sets the item index before it sends the key. Rows set from code change the box but must
// leave the list of clicks empty.
TEST(CheckListBox, AUsersToggleRunsOnClickCheckWithThatRowCurrentAndCodeRunsNothing)
{
    TForm form(nullptr);
    form.SetClientSize(200, 120);
    auto* box = new TCheckListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 120);
    box->SetItems({QStringLiteral("Amazon"), QStringLiteral("Folder"), QStringLiteral("Tags")});
    box->AddItem(QStringLiteral("Later"));
    std::vector<int> clicked;
    // The index is recorded while the event runs, not afterwards, so an entry of 2 proves that the
    // toggled row was already current when the handler was called.
    box->OnClickCheck = [&](TComponent*) { clicked.push_back(box->ItemIndex()); };

    EXPECT_FALSE(box->Checked(3)) << "a row added later starts unchecked";
    box->SetChecked(0, true);
    EXPECT_TRUE(box->Checked(0));
    EXPECT_TRUE(clicked.empty()) << "a box set from code is no user's click";
    EXPECT_FALSE(box->Checked(9));
    box->SetChecked(9, true);  // out of range: nothing

    form.Show();
    box->SetItemIndex(2);
    box->List()->setFocus();
    zv::test::keyClick(box->List(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(box->Checked(2));
    ASSERT_EQ(clicked, std::vector<int> {2});

    box->SetItemEnabled(1, false);
    EXPECT_FALSE(box->ItemEnabled(1));
    box->SetItemIndex(1);
    zv::test::keyClick(box->List(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_FALSE(box->Checked(1)) << "a disabled row cannot be toggled";
    // The count is still the one from row 2: the key on the disabled row neither checked it nor
    // ran the event.
    EXPECT_EQ(clicked.size(), 1u);
}

// Steps from each end, with and without wrap, and from a number typed into the edit.
TEST(UpDown, StepsStayWithinTheRangeOrWrapAndStartFromTheAssociatedEdit)
{
    struct Case {
        int position;
        bool wrap;
        QString typed;  // the edit's text before the step; empty: no edit
        TUDBtnType button;
        int expected;
    };
    // The range is 0 to 20 and the step 5. At 20 with wrap, the next step lands on 0. A typed "12"
    // replaces the position as the start and gives 17, while "x" is no number, so the step starts
    // from the position 5 and gives 10. A typed "99" is first brought down to 20 and then stepped
    // to 15; stepping first would give 94 and end at 20.
    const Case cases[] = {
        {5, false, {}, TUDBtnType::btNext, 10},
        {5, false, {}, TUDBtnType::btPrev, 0},
        {0, false, {}, TUDBtnType::btPrev, 0},
        {20, false, {}, TUDBtnType::btNext, 20},
        {20, true, {}, TUDBtnType::btNext, 0},
        {0, true, {}, TUDBtnType::btPrev, 20},
        {5, false, QStringLiteral("12"), TUDBtnType::btNext, 17},
        {5, false, QStringLiteral("x"), TUDBtnType::btNext, 10},
        {5, false, QStringLiteral("99"), TUDBtnType::btPrev, 15},
    };
    for (const Case& c : cases) {
        TForm form(nullptr);
        auto* edit = new TEdit(&form);
        auto* upDown = new TUpDown(&form);
        upDown->SetRange(0, 20);
        upDown->Increment = 5;
        upDown->Wrap = c.wrap;
        upDown->SetPosition(c.position);
        if (!c.typed.isEmpty()) {
            upDown->SetAssociate(edit);
            EXPECT_EQ(edit->Text(), QString::number(c.position)) << "the edit shows the position at once";
            // Typed after the edit is associated, because associating writes the position into the
            // edit and would replace the text.
            edit->SetText(c.typed);
        }
        std::vector<TUDBtnType> clicks;
        upDown->OnClick = [&](TComponent*, TUDBtnType button) { clicks.push_back(button); };
        upDown->Step(c.button);
        SCOPED_TRACE(testing::Message()
                     << "from " << c.position << " typed '" << c.typed.toStdString() << "'");
        EXPECT_EQ(upDown->Position(), c.expected);
        // A step reports its click even at an end of the range, where the position does not move.
        EXPECT_EQ(clicks, std::vector<TUDBtnType> {c.button});
        if (!c.typed.isEmpty()) {
            EXPECT_EQ(edit->Text(), QString::number(c.expected));
        }
    }
}

// Clicks the real arrow buttons with the increment left at its default of 1, so 30 goes to 31, and
// two clicks down give 29. The later range changes pull the position in without any click.
TEST(UpDown, ThePressedArrowStepsAndARangeKeepsThePosition)
{
    TForm form(nullptr);
    form.SetClientSize(60, 60);
    auto* upDown = new TUpDown(&form);
    upDown->SetParent(&form);
    upDown->SetBounds(0, 0, 17, 40);
    upDown->SetRange(1, 240);
    upDown->SetPosition(30);
    form.Show();
    zv::test::leftClick(upDown->UpButton());
    EXPECT_EQ(upDown->Position(), 31);
    zv::test::leftClick(upDown->DownButton());
    zv::test::leftClick(upDown->DownButton());
    EXPECT_EQ(upDown->Position(), 29);

    // The position 29 lies below the new minimum and is raised to it.
    upDown->SetRange(50, 60);
    EXPECT_EQ(upDown->Position(), 50);
    // The maximum becomes 10, which leaves 10 as the one possible position, so 50 drops to it.
    upDown->SetRange(10, 5);  // a maximum below the minimum is the minimum
    EXPECT_EQ(upDown->Max(), 10);
    EXPECT_EQ(upDown->Position(), 10);
}

// A vertical bar has its minimum at the top: the equalizer's +15 dB is position 0.
TEST(TrackBar, AVerticalBarHasItsMinimumAtTheTop)
{
    TForm form(nullptr);
    form.SetClientSize(40, 200);
    auto* bar = new TTrackBar(&form);
    bar->SetParent(&form);
    bar->SetOrientation(TTrackBarOrientation::trVertical);
    bar->SetBounds(0, 0, 30, 200);
    bar->SetRange(0, 30);
    bar->SetPosition(15);
    form.Show();
    // Qt's own vertical slider has its minimum at the bottom, where this click would raise the
    // value. Only the direction is checked, since how far a click moves the slider may depend on
    // the widget style.
    zv::test::leftClick(bar->Slider(), QPoint(15, 4));
    EXPECT_LT(bar->Position(), 15) << "a click near the top moves towards the minimum";
}

// The scripted prompt gives the same font as the final choice and as one press of "Apply", so each
// case checks that both paths apply the limits.
TEST(FontDialog, TheChosenAndEachAppliedFontKeepWithinTheSizeLimits)
{
    struct Case {
        bool limit;
        int min, max;
        TFont answer;
        int expectedSize;
    };
    TFont big;
    big.Size = 20;
    TFont smallPixels;  // 6 pixels: 4.5 points
    smallPixels.Height = -6;
    // 20 points comes down to 14, and equal limits leave 10 as the one size. The pixel font, 4.5
    // points, is raised to 6. With the limit off, 20 passes although the same bounds are set.
    const Case cases[] = {
        {true, 6, 14, big, 14},
        {true, 10, 10, big, 10},
        {true, 6, 14, smallPixels, 6},
        {false, 6, 14, big, 20},
    };
    for (const Case& c : cases) {
        ScriptedPrompt prompt;
        // The answers must be queued before Execute, which takes them in place of a user.
        prompt.FontAnswers.push_back(c.answer);
        prompt.FontApplies.push_back({c.answer});
        TFontDialog dialog(nullptr);
        dialog.LimitSize = c.limit;
        dialog.MinFontSize = c.min;
        dialog.MaxFontSize = c.max;
        std::vector<int> applied;
        dialog.OnApply = [&](TFontDialog*, const TFont& font) { applied.push_back(font.Size); };
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(dialog.Font.Size, c.expectedSize);
        EXPECT_EQ(applied, std::vector<int> {c.expectedSize});
    }
    // With no answer queued, the scripted prompt counts as a cancelled dialog.
    ScriptedPrompt cancelled;
    TFontDialog dialog(nullptr);
    dialog.Font.Size = 9;
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.Font.Size, 9) << "a cancelled dialog leaves the font";
}

// Qt's dialog answers in points: the chosen size must arrive as the font's size, not as a
// pixel height of one.
TEST(FontDialog, TheRealDialogsChoiceInPointsArrivesAsTheSize)
{
    TFontDialog dialog(nullptr);
    dialog.Font.Size = 8;
    // Execute blocks until the dialog closes, so the choice is queued first and runs inside the
    // dialog's event loop. No scripted prompt is in place here, so the active modal widget is Qt's
    // own dialog.
    QTimer::singleShot(0, [] {
        auto* shown = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        QFont chosen(QStringLiteral("DejaVu Sans"));
        chosen.setPointSize(12);
        chosen.setBold(true);
        shown->setCurrentFont(chosen);
        shown->accept();
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font.Size, 12);
    // 12 points at 96 dots per inch are 12 * 96 / 72 = 16 pixels. Had the 12 been taken as a pixel
    // height, the size would have come out as 9 points.
    EXPECT_EQ(dialog.Font.PixelHeight(), 16);
    EXPECT_TRUE(dialog.Font.Style & fsBold);
}

}  // namespace
