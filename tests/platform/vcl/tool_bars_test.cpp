/*
 * Drives tool bars, cool bars and page controls through their Qt widgets and checks layout,
 * clicks, pictures and page events. The usual path is to build the controls, show the form, let
 * Qt's pending events run and then read sizes or a log that the event handlers fill. Two fixtures
 * share such a start: one has a bar of four buttons, the other two nested page controls. Where a
 * change sets off a new layout, events run again before the result is read.
 */
#include "platform/vcl/cool_bar.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "tests/support/widget_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <string>

namespace {

using namespace vcl;

// One colour all over, so a pixel read anywhere names the icon it came from.
QIcon filled(Qt::GlobalColor color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

// A shown bar with a plain button, a separator, a check button and a drop-down button at indexes 0
// to 3, the order in which they were given their parent. A click appends the button's name and a
// space to the log.
class ToolBars : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_.SetClientSize(500, 300);
        bar_->SetParent(&form_);
        bar_->SetBounds(0, 0, 500, 28);
        for (const char* name : {"btnBack", "sep", "btnFilter", "btnAutoCorrect"}) {
            auto* button = new TToolButton(&form_);
            button->Name = QString::fromLatin1(name);
            button->SetCaption(button->Name);
            button->SetParent(bar_);
            button->OnClick = [this](TComponent* sender) { log_ += sender->Name.toStdString() + " "; };
        }
        bar_->Buttons(1)->SetStyle(tbsSeparator);
        bar_->Buttons(2)->SetStyle(tbsCheck);
        bar_->Buttons(3)->SetStyle(tbsDropDown);
        form_.Show();
        QApplication::processEvents();
    }

    // form_ comes first because the bar takes it as its owner while the members are built; in the
    // same way input_ stands before the pump made from it.
    TForm form_ {nullptr};
    TToolBar* bar_ = new TToolBar(&form_);
    std::string log_;
    FakeInputState input_;
    InputPump pump_ {input_};
};

TEST_F(ToolBars, ButtonsLineUpInOrderAndHiddenOnesTakeNoRoom)
{
    ASSERT_EQ(bar_->ButtonCount(), 4);
    EXPECT_EQ(bar_->Buttons(0)->Left(), 0);
    const int third = bar_->Buttons(2)->Left();
    EXPECT_EQ(bar_->Buttons(1)->Width(), 8) << "a separator is a gap";
    // Buttons touch, so the third starts where the first's width and the separator's 8 pixels end;
    // with the first hidden those 8 remain.
    EXPECT_EQ(third, bar_->Buttons(0)->Width() + 8);
    bar_->Buttons(0)->SetVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(bar_->Buttons(2)->Left(), 8);
}

TEST_F(ToolBars, ACheckButtonStaysDownUntilClickedAgainAndKeepsItsTag)
{
    TToolButton* filter = bar_->Buttons(2);
    filter->Tag = 1;
    // click() works on the Qt button itself, so the toggle and OnClick both run. Two clicks log
    // two names and end with the button up.
    filter->Button()->click();
    EXPECT_TRUE(filter->Down());
    filter->Button()->click();
    EXPECT_FALSE(filter->Down());
    EXPECT_EQ(log_, "btnFilter btnFilter ");
    EXPECT_EQ(filter->Tag, 1);
    TToolButton* back = bar_->Buttons(0);
    back->SetDown(true);
    EXPECT_TRUE(back->Down()) << "any button can be shown down";
    back->SetDown(false);
    back->Button()->click();
    EXPECT_FALSE(back->Down()) << "a plain button does not stay down";
}

TEST_F(ToolBars, TheArrowOpensTheDropDownMenuBelowTheButtonAndTheFaceClicks)
{
    TPopupMenu menu(&form_);
    menu.Name = QStringLiteral("mnBestGuessOptions");
    auto* item = new TMenuItem(&menu);
    item->Name = QStringLiteral("mnUseTags");
    menu.Items()->Add(item);
    bool chosen = false;
    item->OnClick = [&](TComponent*) { chosen = true; };
    TToolButton* button = bar_->Buttons(3);
    button->DropdownMenu = &menu;
    ScriptedPrompt prompt;
    // The prompt stands in for the open menu and chooses the item by its name. It also records
    // what it was asked, so a second menu would show in the count below.
    prompt.PopupAnswers.push_back(QStringLiteral("mnUseTags"));

    // The arrow's place is up to the style, so the style is asked for it. The option is filled by
    // hand, as QToolButton's own filling is protected, and it has to name the menu feature for the
    // style to set room aside for an arrow.
    QStyleOptionToolButton option;
    option.initFrom(button->Button());
    option.features = QStyleOptionToolButton::MenuButtonPopup;
    option.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
    const QRect arrow = button->Button()->style()->subControlRect(
        QStyle::CC_ToolButton, &option, QStyle::SC_ToolButtonMenu, button->Button());
    ASSERT_FALSE(arrow.isEmpty());
    pump_.Click(button->Button(), arrow.center());
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_EQ(prompt.Asked()[0].kind, QStringLiteral("popup"));
    EXPECT_EQ(prompt.Asked()[0].point, button->Button()->mapToGlobal(QPoint(0, button->Height())));
    EXPECT_TRUE(chosen);
    EXPECT_EQ(log_, "") << "the arrow does not click the button";
    // This point near the upper left corner lies on the face: the log gains the button, and no
    // second menu is asked for.
    pump_.Click(button->Button(), QPoint(3, 3));
    EXPECT_EQ(log_, "btnAutoCorrect ");
    EXPECT_EQ(prompt.Asked().size(), 1u);
}

TEST_F(ToolBars, ButtonsShowTheirImageAndFollowAReplacedOne)
{
    TToolButton* back = bar_->Buttons(0);
    // The index is kept while the bar has no pictures; SetImages then gives the button the second
    // one, counted from 0.
    back->SetImageIndex(1);
    EXPECT_TRUE(back->Button()->icon().isNull()) << "no picture 1 yet";
    bar_->SetImages({filled(Qt::red), filled(Qt::green)});
    EXPECT_EQ(back->Button()->icon().pixmap(16, 16).toImage().pixel(4, 4), QColor(Qt::green).rgb());
    bar_->SetImage(1, filled(Qt::blue));
    EXPECT_EQ(back->Button()->icon().pixmap(16, 16).toImage().pixel(4, 4), QColor(Qt::blue).rgb());
    auto* late = new TToolButton(&form_);
    // With the index set before the parent, there is no bar yet to take a picture from, so
    // SetParent has to bring it.
    late->SetImageIndex(0);
    late->SetParent(bar_);
    EXPECT_EQ(late->Button()->icon().pixmap(16, 16).toImage().pixel(4, 4), QColor(Qt::red).rgb())
        << "a button placed later takes its picture";
}

TEST(CoolBar, BandsRunInRowsAndHiddenBandsTakeNoRoom)
{
    TForm form(nullptr);
    form.SetClientSize(400, 300);
    auto* bar = new TCoolBar(&form);
    bar->SetParent(&form);
    bar->SetBounds(0, 0, 400, 10);
    std::vector<TPanel*> panels;
    for (int i = 0; i < 3; ++i) {
        auto* panel = new TPanel(&form);
        // The fixed height of 20 makes the bar's height count its rows: 60 is three rows.
        panel->Widget()->setFixedSize(100, 20);
        panels.push_back(panel);
        bar->AddBand(panel);
    }
    form.Show();
    QApplication::processEvents();
    ASSERT_EQ(bar->BandCount(), 3);
    EXPECT_EQ(bar->Height(), 60) << "each band starts a row";
    // Without its break band 1 joins band 0, which leaves the rows 0+1 and 2, so 40 pixels.
    bar->Bands(1)->SetBreak(false);
    QApplication::processEvents();
    EXPECT_EQ(bar->Height(), 40);
    EXPECT_EQ(panels[1]->Top(), panels[0]->Top());
    EXPECT_GT(panels[1]->Left(), panels[0]->Left());
    bar->Bands(0)->SetVisible(false);
    QApplication::processEvents();
    EXPECT_FALSE(panels[0]->Widget()->isVisible());
    EXPECT_EQ(panels[1]->Left(), 0) << "band 1 moves to the start of its row";
    // Band 2 was alone in its row, so the row goes with it and 20 pixels stay.
    bar->Bands(2)->SetVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(bar->Height(), 20);
}

TEST(PageControl, AFixedTabSizeHoldsForEveryCaption)
{
    TForm form(nullptr);
    auto* pages = new TPageControl(&form);
    pages->SetParent(&form);
    pages->SetBounds(0, 0, 600, 200);
    for (const char* caption : {"Edit Tags", "Rename/Move", "ID", "Internet"}) {
        auto* sheet = new TTabSheet(pages);
        sheet->SetCaption(QString::fromLatin1(caption));
    }
    form.Show();
    QApplication::processEvents();
    QTabBar* tabs = pages->Tabs()->tabBar();
    // The captions of tabs 0 and 2 differ much in length, so equal widths would mean that a fixed
    // size is in force.
    EXPECT_NE(tabs->tabRect(0).width(), tabs->tabRect(2).width()) << "sized by caption";
    pages->SetTabWidth(90);
    pages->SetTabHeight(22);
    QApplication::processEvents();
    for (int i = 0; i < pages->PageCount(); ++i) {
        EXPECT_EQ(tabs->tabRect(i).width(), 90) << i;
        EXPECT_EQ(tabs->tabRect(i).height(), 22) << i;
    }
    pages->SetTabWidth(0);
    QApplication::processEvents();
    EXPECT_NE(tabs->tabRect(0).width(), tabs->tabRect(2).width()) << "back to the captions";
}

// The arrow keys along a focused tab bar, across the top and at the left side: the next tab
// shown, past the hidden third one, and nothing past either end.
TEST(PageControl, TheArrowKeysAlongTheBarMoveToTheNextShownTab)
{
    // Sheet 2 is hidden in all cases. From 1 the next shown tab is therefore 3, and from 3 back it
    // is 1; where from and to are equal, the tab stands at an end of the bar.
    const struct {
        QTabWidget::TabPosition position;
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {QTabWidget::North, 1, Qt::Key_Right, 3}, {QTabWidget::North, 3, Qt::Key_Left, 1},
        {QTabWidget::North, 3, Qt::Key_Right, 3}, {QTabWidget::North, 0, Qt::Key_Left, 0},
        {QTabWidget::West, 1, Qt::Key_Down, 3},   {QTabWidget::West, 3, Qt::Key_Up, 1},
        {QTabWidget::West, 0, Qt::Key_Up, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.from << " " << c.key);
        TForm form(nullptr);
        auto* pages = new TPageControl(&form);
        pages->SetParent(&form);
        pages->SetBounds(0, 0, 600, 300);
        // Being owned by the page control is enough to make a sheet one of its pages.
        for (int i = 0; i < 4; ++i)
            new TTabSheet(pages);
        pages->Pages(2)->SetTabVisible(false);
        pages->Tabs()->setTabPosition(c.position);
        pages->SetActivePageIndex(c.from);
        zv::test::keyClick(pages->Tabs()->tabBar(), c.key);
        EXPECT_EQ(pages->ActivePageIndex(), c.to);
    }
}

// A form with an outer page control whose second page holds an inner one, every sheet logging
// its show, hide and exit events; an edit box on the first inner sheet and one on the outer
// first page take the focus.
class SheetEvents : public ::testing::Test {
protected:
    void SetUp() override
    {
        outer_ = new TPageControl(&form_);
        outer_->SetParent(&form_);
        outer_->SetBounds(0, 0, 400, 300);
        first_ = sheet(outer_, "first");
        second_ = sheet(outer_, "second");
        inner_ = new TPageControl(second_);
        inner_->SetParent(second_);
        inner_->SetBounds(0, 0, 300, 200);
        innerA_ = sheet(inner_, "innerA");
        innerB_ = sheet(inner_, "innerB");
        editA_ = new TEdit(innerA_);
        editA_->SetParent(innerA_);
        editFirst_ = new TEdit(first_);
        editFirst_->SetParent(first_);
    }

    TTabSheet* sheet(TPageControl* pages, const char* name)
    {
        auto* s = new TTabSheet(pages);
        s->Name = QString::fromLatin1(name);
        s->SetCaption(s->Name);
        s->OnShow = [this](TComponent* c) { log_.append(c->Name + QStringLiteral(" show")); };
        s->OnHide = [this](TComponent* c) { log_.append(c->Name + QStringLiteral(" hide")); };
        s->OnExit = [this](TComponent* c) { log_.append(c->Name + QStringLiteral(" exit")); };
        return s;
    }

    // What happened, in name order (Qt tells nested pages in an order of its own).
    std::string take()
    {
        // Pending events run first, so that their entries count for this call. Clearing the log
        // makes a text hold what happened since the last call, and through the sorting the tests
        // check which events ran, not their order.
        QApplication::processEvents();
        log_.sort();
        const std::string text = log_.join(QStringLiteral(", ")).toStdString();
        log_.clear();
        return text;
    }

    QStringList log_;  // before the form, which logs the hides of its going
    TForm form_ {nullptr};
    TPageControl* outer_;
    TPageControl* inner_;
    TTabSheet *first_, *second_, *innerA_, *innerB_;
    TEdit *editA_, *editFirst_;
};

TEST_F(SheetEvents, APageShowsAndHidesWithItsChoiceAndItsWindowAndAnInnerPageWithItsOuterPage)
{
    form_.Show();
    EXPECT_EQ(take(), "first show") << "only the chosen page comes on screen";
    // The inner control's chosen sheet comes on screen with the outer sheet around it; innerB is
    // not chosen and logs nothing.
    outer_->SetActivePage(second_);
    EXPECT_EQ(take(), "first hide, innerA show, second show");
    inner_->SetActivePage(innerB_);
    EXPECT_EQ(take(), "innerA hide, innerB show");
    outer_->SetActivePage(innerA_);
    EXPECT_EQ(take(), "") << "a sheet of another page control is not chosen";
    EXPECT_EQ(outer_->ActivePage(), second_);
    // Hiding the window hides the chosen sheets at both levels but keeps the choice, so showing it
    // again brings back the same two.
    form_.Hide();
    EXPECT_EQ(take(), "innerB hide, second hide");
    form_.Show();
    EXPECT_EQ(take(), "innerB show, second show");
}

TEST_F(SheetEvents, AHiddenTabCanStillBeChosenAndExitRunsOnlyWhenTheFocusLeavesThePage)
{
    innerB_->SetTabVisible(false);
    EXPECT_FALSE(innerB_->TabVisible());
    // A hidden tab keeps its index, and an index past the last sheet gives null.
    EXPECT_EQ(inner_->Pages(1), innerB_);
    EXPECT_EQ(inner_->Pages(2), nullptr);
    outer_->SetActivePage(second_);
    form_.Show();
    // Qt gives the keyboard focus to a widget of the active window, so the form is made active
    // before the edit box asks for it.
    QApplication::setActiveWindow(form_.Widget());
    editA_->Widget()->setFocus();
    // Drops the show events so far from the log.
    take();
    inner_->Widget()->setFocus();
    EXPECT_EQ(take(), "innerA exit") << "the inner page control lies outside its sheet";
    editA_->Widget()->setFocus();
    TForm other(nullptr);
    other.Show();
    QApplication::setActiveWindow(other.Widget());
    QApplication::setActiveWindow(form_.Widget());
    EXPECT_EQ(take(), "") << "another window's turn keeps the page's focus";
    // The focus leaves the inner and the outer sheet together here, so both log an exit besides
    // their hide.
    outer_->SetActivePage(first_);
    editFirst_->Widget()->setFocus();
    EXPECT_EQ(take(), "first show, innerA exit, innerA hide, second exit, second hide");
    inner_->SetActivePage(innerB_);
    EXPECT_EQ(inner_->ActivePage(), innerB_) << "chosen in code despite its hidden tab";
}

}  // namespace
