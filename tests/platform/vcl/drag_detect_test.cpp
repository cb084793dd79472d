// The real drag detection: the press is being handled, and the wait ends on what the user does
// next, each step queued here as the desktop would deliver it.

#include "platform/vcl/drag.h"
#include "platform/vcl/input_state.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class DragDetectTest : public ::testing::Test {
protected:
    DragDetectTest()
    {
        widget_.setGeometry(0, 0, 200, 200);
        widget_.show();
        input_.SetMouseButtons(vcl::mbLeft);
    }

    void move(const QPoint& point)
    {
        QMouseEvent event(QEvent::MouseMove, point, widget_.mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget_, &event);
    }
    void release(const QPoint& point)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, point, widget_.mapToGlobal(point), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget_, &event);
    }
    void key(int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget_, &event);
    }
    // The steps run once the detection waits.
    bool detect(std::function<void()> steps)
    {
        QMetaObject::invokeMethod(&widget_, std::move(steps), Qt::QueuedConnection);
        return vcl::Drag().DetectDrag(&widget_, kPress);
    }

    const QPoint kPress {50, 50};
    const int distance_ = QGuiApplication::styleHints()->startDragDistance();
    vcl::FakeInputState input_;
    QWidget widget_;
};

TEST_F(DragDetectTest, AMovePastTheDistanceStartsADragAndAnythingElseEndsTheWait)
{
    // Moves within the distance (either axis) keep waiting; the release then ends it.
    EXPECT_FALSE(detect([&] {
        move(kPress + QPoint(distance_, 0));
        move(kPress + QPoint(0, -distance_));
        release(kPress);
    }));
    EXPECT_TRUE(detect([&] { move(kPress + QPoint(0, distance_ + 1)); }));
    EXPECT_TRUE(detect([&] { move(kPress + QPoint(-distance_ - 1, 2)); }));
    EXPECT_FALSE(detect([&] { key(Qt::Key_Escape); }));
    // A key other than Escape is not an answer: the wait goes on to the move.
    EXPECT_TRUE(detect([&] {
        key(Qt::Key_A);
        move(kPress + QPoint(distance_ + 1, 0));
    }));
}

TEST_F(DragDetectTest, WithoutTheButtonHeldThereIsNoDragAndNoWait)
{
    input_.SetMouseButtons(vcl::mbRight);
    EXPECT_FALSE(vcl::Drag().DetectDrag(&widget_, kPress));
    input_.SetMouseButtons(vcl::mbLeft);
    EXPECT_FALSE(vcl::Drag().DetectDrag(nullptr, kPress));
}

}  // namespace
