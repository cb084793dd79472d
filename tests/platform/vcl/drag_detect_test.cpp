// The real drag detection: the press is being handled, and the wait ends on what the user does
// next, each step queued here as the desktop would deliver it.

#include "platform/vcl/drag.h"
#include "platform/vcl/input_state.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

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

// A command posted to a window while the press waits must not act inside the press, before
// the press's own action: it comes after the detection, once, in the order posted with the
// rest. A message another thread sends meanwhile is still answered (its sender is blocked).
TEST_F(DragDetectTest, PostedMessagesWaitUntilTheDetectionEndsAndSentOnesAreAnswered)
{
    struct Handled {
        win::WPARAM what;
        bool duringDetection;
    };
    std::vector<Handled> handled;
    bool detecting = false;
    const win::HWND window
        = win::CreateWindow(QStringLiteral("TDragDetectRecorder"), QString(),
                            [&](win::HWND, win::UINT, win::WPARAM what, win::LPARAM) -> win::LRESULT {
                                handled.push_back({what, detecting});
                                return 0;
                            });
    ASSERT_NE(window, 0u);
    const auto post = [&](win::WPARAM what) { EXPECT_TRUE(win::PostMessage(window, win::WM_USER, what, 0)); };

    post(1);  // before the press: still queued when the detection starts
    std::atomic<bool> answered {false};
    std::thread sender;
    detecting = true;
    const bool started = detect([&] {
        post(2);
        win::PostToMainThread([&] { handled.push_back({3, detecting}); });
        sender = std::thread([&] {
            win::SendMessage(window, win::WM_USER, 10, 0);
            answered = true;
        });
        EXPECT_TRUE(zv::test::pumpUntil([&] { return answered.load(); }));
        move(kPress + QPoint(distance_ + 1, 0));
    });
    detecting = false;
    sender.join();
    EXPECT_TRUE(started);
    ASSERT_EQ(handled.size(), 1u);  // only the sent one, answered inside the wait
    EXPECT_EQ(handled[0].what, 10u);

    post(4);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return handled.size() >= 5; }));
    QCoreApplication::sendPostedEvents();
    std::vector<win::WPARAM> order;
    for (const Handled& h : handled) {
        order.push_back(h.what);
        EXPECT_EQ(h.duringDetection, h.what == 10) << h.what;
    }
    EXPECT_EQ(order, (std::vector<win::WPARAM> {10, 1, 2, 3, 4}));
    win::DestroyWindow(window);
}

}  // namespace
