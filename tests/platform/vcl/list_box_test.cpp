/*
 * Drives the list box through its selection calls and through owner drawing. The first test
 * changes selection and rows from code and reads the result back from the box. The second has one
 * handler paint a picture of each row, then checks that picture directly and again as the shown
 * list displays it. Each test builds its own form and makes the box with that form as owner.
 */
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_box.h"

#include <gtest/gtest.h>

#include <QListWidget>

namespace {

using namespace vcl;

TEST(ListBox, SelectsOneOrManyRows)
{
    TForm form(nullptr);
    auto* box = new TListBox(&form);
    box->SetParent(&form);
    box->SetItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    box->SetItemIndex(1);
    EXPECT_EQ(box->ItemIndex(), 1);
    EXPECT_EQ(box->SelCount(), 1);
    box->SetSelected(2, true);  // one row only: the choice moves
    EXPECT_EQ(box->SelCount(), 1);

    // From here rows add to the choice instead of moving it: index 0, then rows 2 and 3, give a
    // count of 3.
    box->SetMultiSelect(true);
    box->SetItemIndex(0);
    box->SetSelected(2, true);
    box->SetSelected(3, true);
    EXPECT_EQ(box->SelCount(), 3);
    EXPECT_TRUE(box->Selected(2));
    // Row 3 moves up to index 2, so the check on row 2 below is now about "d", not the deleted
    // "c".
    box->Delete(2);
    EXPECT_EQ(box->Items(), (QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_TRUE(box->Selected(2)) << "the rows after a deleted one keep their selection";
    box->Delete(7);  // out of range: nothing
    EXPECT_EQ(box->Count(), 3);
}

// Each row is drawn by the owner on a picture of the row, and the list shows that picture.
TEST(ListBox, OwnerDrawnRowsShowWhatTheOwnerDrew)
{
    TForm form(nullptr);
    form.SetClientSize(200, 120);
    auto* box = new TListBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 120);
    box->SetOwnerDraw(true);
    box->SetItemHeight(20);
    box->SetItems({QStringLiteral("red"), QStringLiteral("green")});
    std::vector<std::pair<int, TRect>> drawn;
    box->OnDrawItem = [&](TListBox*, int index, TCanvas& canvas, const TRect& rect, int) {
        drawn.emplace_back(index, rect);
        canvas.Brush.Color = index == 0 ? clRed : clGreen;
        canvas.FillRect(rect);
    };
    // The rectangle belongs to the row's own picture. In list coordinates row 1 would span y 20 to
    // 40, and filling that would miss the pixel read at y 10.
    const QImage row = box->DrawItemImage(1, 0);
    ASSERT_EQ(row.height(), 20);
    EXPECT_EQ(row.pixelColor(5, 10), ToQColor(clGreen));
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].second.Left, 0);
    EXPECT_EQ(drawn[0].second.Height(), 20);

    form.Show();
    // The viewport is grabbed because visualItemRect answers in viewport coordinates, so the row
    // centres index this image directly.
    const QImage shown = box->List()->viewport()->grab().toImage();
    const QRect first = box->List()->visualItemRect(box->List()->item(0));
    const QRect second = box->List()->visualItemRect(box->List()->item(1));
    EXPECT_EQ(first.height(), 20);
    EXPECT_EQ(shown.pixelColor(first.center()), ToQColor(clRed));
    EXPECT_EQ(shown.pixelColor(second.center()), ToQColor(clGreen));
    EXPECT_EQ(box->DrawItemImage(5, 0), QImage()) << "no row there";
}

}  // namespace
