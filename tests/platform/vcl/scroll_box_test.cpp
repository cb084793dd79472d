// TScrollBox: its bars show only where they are allowed and needed, and its client area is
// what the bars leave.

#include "platform/vcl/scroll_box.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace vcl;

TEST(ScrollBox, BarsShowOnlyWhereAllowedAndTheRangeExceedsTheView)
{
    struct Case {
        const char* what;
        bool horzAllowed, vertAllowed;
        int rangeW, rangeH;
        bool horz, vert;
    };
    // The view is 200 x 150. A range of 400 across and 80 down asks for a horizontal bar alone,
    // since 80 still fits in the height that bar leaves. In the last two cases the range is too
    // large both ways, yet no bar comes where it is not allowed.
    const Case cases[] = {
        {"range inside the view", true, true, 100, 80, false, false},
        {"too wide", true, true, 400, 80, true, false},
        {"too tall", true, true, 100, 400, false, true},
        {"too large but not allowed", false, false, 400, 400, false, false},
        {"too large, only across allowed", true, false, 400, 400, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TForm form(nullptr);
        form.SetClientSize(300, 300);
        auto* box = new TScrollBox(&form);
        box->SetParent(&form);
        box->SetBounds(0, 0, 200, 150);
        box->SetHorzScrollBarVisible(c.horzAllowed);
        box->SetVertScrollBarVisible(c.vertAllowed);
        box->SetRange(c.rangeW, c.rangeH);
        form.Show();
        // The bars are read once pending events have run, so that the layout is settled.
        QApplication::processEvents();
        EXPECT_EQ(box->HorzScrollBarShowing(), c.horz);
        EXPECT_EQ(box->VertScrollBarShowing(), c.vert);
        // The flags are crossed: the vertical bar stands at the side and narrows the area, the
        // horizontal one lowers it.
        EXPECT_EQ(box->ClientWidth() < 200, c.vert) << "a vertical bar takes width";
        EXPECT_EQ(box->ClientHeight() < 150, c.horz) << "a horizontal bar takes height";
    }
}

TEST(ScrollBox, ChildrenLieOnTheAreaAndResizesAndDoubleClicksAreReported)
{
    TForm form(nullptr);
    form.SetClientSize(300, 300);
    auto* box = new TScrollBox(&form);
    box->SetParent(&form);
    box->SetBounds(0, 0, 200, 150);
    int resizes = 0;
    int doubles = 0;
    box->OnResize = [&](TComponent*) { ++resizes; };
    box->OnDblClick = [&](TComponent*) { ++doubles; };
    auto* panel = new TPanel(&form);
    panel->SetParent(box);
    panel->SetBounds(10, 20, 30, 30);
    form.Show();
    QApplication::processEvents();
    EXPECT_EQ(panel->Widget()->parentWidget(), box->ClientWidget());
    EXPECT_EQ(box->ClientWidth(), 200);
    EXPECT_EQ(box->ClientHeight(), 150);

    // Showing the form may have reported resizes already, so the count starts again; how many
    // reports one resize gives is left open.
    resizes = 0;
    box->SetBounds(0, 0, 120, 90);
    QApplication::processEvents();
    EXPECT_GE(resizes, 1);
    EXPECT_EQ(box->ClientWidth(), 120);
    EXPECT_EQ(box->ClientWidget()->size(), QSize(120, 90)) << "the area fills the view";

    QWidget* area = box->ClientWidget();
    const QPointF at(100, 80);
    // The event goes straight to the area, at a point inside its 120 x 90 pixels and clear of the
    // panel, which covers 10 to 40 across and 20 to 50 down. sendEvent returns after delivery, so
    // the count can be read at once.
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, area->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(area, &twice);
    EXPECT_EQ(doubles, 1);
}
