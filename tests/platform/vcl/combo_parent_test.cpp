// How controls join their parents and how an editable combo's drop-down list opens.

#include "platform/vcl/editable_combo.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/event_pump.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

#include <map>
#include <string>

namespace {

using namespace vcl;

// A control shows with its parent unless it was hidden, whether it joins the window before or
// after the window shows, and whatever its flag was while it had no parent.
TEST(ControlParents, AControlShowsWithItsParentUnlessItWasHidden)
{
    struct Case {
        const char* name;
        bool parentShownFirst;
        bool hideFirst;
        bool showAgainFirst;
        bool hideAfter;
    };
    const Case cases[] = {
        {"joins an unshown window", false, false, false, false},
        {"joins a shown window", true, false, false, false},
        {"hidden, joins an unshown window", false, true, false, false},
        {"hidden, joins a shown window", true, true, false, false},
        {"hidden and shown again, joins an unshown window", false, true, true, false},
        {"hidden and shown again, joins a shown window", true, true, true, false},
        {"hidden after joining an unshown window", false, false, false, true},
        {"hidden after joining a shown window", true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm form(nullptr);
        auto* panel = new TPanel(&form);
        if (c.parentShownFirst)
            form.Show();
        auto* label = new TLabel(&form);
        label->SetCaption(QStringLiteral("text"));
        if (c.hideFirst)
            label->SetVisible(false);
        if (c.showAgainFirst)
            label->SetVisible(true);
        panel->SetParent(&form);
        label->SetParent(panel);
        if (c.hideAfter)
            label->SetVisible(false);
        if (!c.parentShownFirst)
            form.Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return panel->Widget()->isVisible(); }));
        EXPECT_EQ(label->Widget()->isVisible(), label->Visible());
        EXPECT_EQ(label->Visible(), !c.hideAfter && (!c.hideFirst || c.showAgainFirst));
    }
}

// An editable combo's list is made at its first opening, and it opens as a combo Qt switched to
// editable does: the same box, the same list drawn the same way.
TEST(ComboBoxes, AnEditableCombosListOpensAsQtsOwnEditableComboDoes)
{
    for (const int count : {1, 3, 60}) {
        SCOPED_TRACE(std::to_string(count) + " items");
        QStringList items;
        for (int i = 0; i < count; ++i)
            items << QStringLiteral("Item %1").arg(i);
        TForm form(nullptr);
        auto* ours = new TComboBox(&form);
        ours->SetParent(&form);
        ours->SetItems(items);
        ours->SetItemIndex(count - 1);
        auto* qts = new QComboBox(form.ClientWidget());
        qts->setEditable(true);
        qts->addItems(items);
        qts->setCurrentIndex(count - 1);
        EXPECT_EQ(ours->Combo()->size(), qts->size()) << "the size before any layout";
        for (QComboBox* box : {ours->Combo(), qts})
            box->setGeometry(0, box == qts ? 40 : 0, 220, 30);
        form.SetBounds(0, 0, 300, 100);
        form.Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return ours->Widget()->isVisible() && qts->isVisible(); }));

        QComboBox* box = ours->Combo();
        ASSERT_TRUE(box->isEditable());
        EXPECT_EQ(box->sizeHint(), qts->sizeHint());
        EXPECT_EQ(box->focusPolicy(), qts->focusPolicy());
        EXPECT_EQ(box->lineEdit()->hasFrame(), qts->lineEdit()->hasFrame());
        // Pictured with neither holding the focus, which the window's first show gives one.
        for (QComboBox* unfocused : {box, qts})
            unfocused->clearFocus();
        EXPECT_EQ(box->grab().toImage(), qts->grab().toImage()) << "the closed box";

        // Each list opened alone, as a user opens one, and pictured while open.
        std::map<QComboBox*, QImage> lists;
        for (QComboBox* opened : {box, qts}) {
            opened->showPopup();
            ASSERT_TRUE(zv::test::pumpUntil([&] { return opened->view()->isVisible(); }));
            lists[opened] = opened->view()->grab().toImage();
            opened->hidePopup();
            ASSERT_TRUE(zv::test::pumpUntil([&] { return !opened->view()->isVisible(); }));
        }
        EXPECT_EQ(box->view()->verticalScrollBarPolicy(), qts->view()->verticalScrollBarPolicy());
        EXPECT_EQ(box->view()->verticalScrollBar()->maximum(), qts->view()->verticalScrollBar()->maximum());
        EXPECT_STREQ(box->itemDelegate()->metaObject()->className(),
                     qts->itemDelegate()->metaObject()->className());
        EXPECT_EQ(box->view()->window()->size(), qts->view()->window()->size());
        EXPECT_EQ(lists[box], lists[qts]) << "the open list";
    }
}

// Typing into an editable combo completes from its items as Qt's own editable combo does,
// whether the keys come to the combo with the focus, to the combo without it, or to its line edit.
TEST(ComboBoxes, TypingCompletesFromTheItemsAsQtsOwnEditableComboDoes)
{
    enum class Keys { ToTheFocusedCombo, ToTheCombo, ToTheLineEdit };
    const QStringList items {QStringLiteral("Harbour Lights"), QStringLiteral("harvest"),
                             QStringLiteral("Kites"), QStringLiteral("Kitchen")};
    for (const Keys keys : {Keys::ToTheFocusedCombo, Keys::ToTheCombo, Keys::ToTheLineEdit}) {
        SCOPED_TRACE(int(keys));
        TForm form(nullptr);
        auto* ours = new TComboBox(&form);
        ours->SetParent(&form);
        ours->SetItems(items);
        auto* qts = new QComboBox(form.ClientWidget());
        qts->setEditable(true);
        qts->addItems(items);
        // Holds the focus while keys come to a combo without it.
        auto* elsewhere = new QLineEdit(form.ClientWidget());
        elsewhere->move(0, 60);
        form.Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return ours->Widget()->isVisible() && qts->isVisible(); }));
        QApplication::setActiveWindow(form.Widget());
        for (const char* typed : {"HAR", "kitc", "x"}) {
            SCOPED_TRACE(typed);
            std::map<QComboBox*, QString> shown;
            for (QComboBox* box : {ours->Combo(), qts}) {
                box->setEditText(QString());
                QWidget* focused = keys == Keys::ToTheFocusedCombo ? static_cast<QWidget*>(box) : elsewhere;
                focused->setFocus();
                ASSERT_TRUE(zv::test::pumpUntil([&] { return focused->hasFocus(); }));
                QWidget* target = keys == Keys::ToTheLineEdit ? static_cast<QWidget*>(box->lineEdit()) : box;
                for (const QChar c : QString::fromLatin1(typed)) {
                    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                    QCoreApplication::sendEvent(target, &press);
                }
                shown[box] = box->lineEdit()->text() + QLatin1Char('|') + box->lineEdit()->selectedText();
            }
            EXPECT_EQ(shown[ours->Combo()], shown[qts]);
        }
    }
}

// A pick list stays a pick list: no text can be typed, and its text is one of its items.
TEST(ComboBoxes, APickListTakesOnlyItsItems)
{
    TForm form(nullptr);
    auto* pick = new TComboBox(&form, TComboBox::csDropDownList);
    pick->SetParent(&form);
    pick->SetItems({QStringLiteral("One"), QStringLiteral("Two")});
    EXPECT_FALSE(pick->Combo()->isEditable());
    EXPECT_EQ(pick->Combo()->lineEdit(), nullptr);
    pick->SetText(QStringLiteral("Two"));
    EXPECT_EQ(pick->ItemIndex(), 1);
    pick->SetText(QStringLiteral("Three"));
    EXPECT_EQ(pick->ItemIndex(), -1);
}

// A pick list sized by its contents length has the sizes Qt's own rule gives, whatever its
// items and font, and makes its drop-down list only when it first opens, with its items. (A
// font set on a combo makes Qt make the list: the large font is the application's.)
TEST(ComboBoxes, APickListSizedByItsContentsLengthMakesItsListWhenFirstOpened)
{
    const QFont usual = QApplication::font();
    QFont large = usual;
    large.setPixelSize(30);
    struct Case {
        QStringList items;
        QFont font;
        QString placeholder;
    };
    const Case cases[] = {
        {{QStringLiteral("One"), QStringLiteral("Two")}, usual, {}},
        {{QStringLiteral("A title far longer than four characters")}, usual, {}},
        {{QStringLiteral("One")}, large, {}},
        {{QStringLiteral("One")}, usual, QStringLiteral("A placeholder wider than four")},
    };
    for (const auto& [items, font, placeholder] : cases) {
        SCOPED_TRACE(items.join(QLatin1Char(',')).toStdString() + " " + std::to_string(font.pixelSize()) + " "
                     + placeholder.toStdString());
        QApplication::setFont(font);
        TForm form(nullptr);
        auto* ours = new TComboBox(&form, TComboBox::csDropDownList);
        ours->SetParent(&form);
        SizeByContentsLength(ours->Combo(), 4);
        ours->Combo()->setPlaceholderText(placeholder);
        ours->SetItems(items);
        auto* qts = new QComboBox(form.ClientWidget());
        qts->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        qts->setMinimumContentsLength(4);
        qts->setPlaceholderText(placeholder);
        qts->addItems(items);
        EXPECT_EQ(ours->Combo()->sizeHint(), qts->sizeHint());
        EXPECT_EQ(ours->Combo()->minimumSizeHint(), qts->minimumSizeHint());
        form.Show();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return ours->Widget()->isVisible(); }));
        EXPECT_EQ(ours->Combo()->size(), ours->Combo()->sizeHint());
        EXPECT_TRUE(ours->Combo()->findChildren<QAbstractItemView*>().isEmpty()) << "a list before it opened";

        ours->Combo()->showPopup();
        ASSERT_TRUE(zv::test::pumpUntil([&] { return ours->Combo()->view()->isVisible(); }));
        EXPECT_EQ(ours->Combo()->view()->model()->rowCount(), items.size());
        ours->Combo()->hidePopup();
        EXPECT_EQ(ours->Combo()->sizeHint(), qts->sizeHint()) << "the list changed the size";
        QApplication::setFont(usual);
    }
}

}  // namespace
