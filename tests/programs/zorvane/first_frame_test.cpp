// Work put off until a window's first frame (the tray program's start, the media keys): it runs once, after
// the window's first paint, or after the fallback time for a window that never draws, and not
// at all for a window gone before.

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/first_frame.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

// Named: the unity build joins this file with the other program tests.
namespace first_frame {

using vcl::AfterFirstFrame;
using vcl::kFirstFrameFallbackMs;
using zv::test::pumpUntil;

TEST(AfterFirstFrame, RunsOnceAfterTheWindowsFirstPaintAndNotBefore)
{
    vcl::FakeClock clock;
    QWidget window;
    window.resize(200, 100);
    // The paint goes to a child that covers the window whole.
    auto* child = new QLabel(QStringLiteral("cover"), &window);
    child->setAutoFillBackground(true);
    child->resize(200, 100);
    int runs = 0;
    AfterFirstFrame(*child, [&] { ++runs; });
    QApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before the window was shown";

    window.show();
    EXPECT_TRUE(pumpUntil([&] { return runs > 0; }, 10000));
    window.update();
    QApplication::processEvents();
    clock.Advance(kFirstFrameFallbackMs * 2);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
}

// A widget that counts its paints.
class TPainted : public QWidget {
public:
    int Paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++Paints; }
};

TEST(AfterFirstFrame, ARepaintOfAnotherWindowDoesNotCount)
{
    vcl::FakeClock clock;
    TPainted window;
    TPainted other;
    other.resize(100, 100);
    int runs = 0;
    int windowPaintsAtTheRun = -1;
    AfterFirstFrame(window, [&] {
        ++runs;
        windowPaintsAtTheRun = window.Paints;
    });
    other.show();
    ASSERT_TRUE(pumpUntil([&] { return other.Paints > 0; }, 10000));
    // Work queued by that paint would run before the window's own paint below.
    window.show();
    ASSERT_TRUE(pumpUntil([&] { return runs > 0; }, 10000));
    EXPECT_EQ(runs, 1);
    EXPECT_GT(windowPaintsAtTheRun, 0) << "ran on the other window's paint";
}

TEST(AfterFirstFrame, AWindowThatNeverDrawsHasTheWorkRunAfterTheFallbackTime)
{
    vcl::FakeClock clock;
    QWidget hidden;
    int runs = 0;
    AfterFirstFrame(hidden, [&] { ++runs; });
    clock.Advance(kFirstFrameFallbackMs - 1);
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
    clock.Advance(1);
    EXPECT_EQ(runs, 1);
    clock.Advance(kFirstFrameFallbackMs * 3);
    QApplication::processEvents();
    EXPECT_EQ(runs, 1);
    // Its timer went with it.
    EXPECT_EQ(clock.TimerCount(), 0);
}

TEST(AfterFirstFrame, AWindowGoneBeforeItsFirstFrameNeverRunsTheWork)
{
    vcl::FakeClock clock;
    int runs = 0;
    {
        QWidget window;
        AfterFirstFrame(window, [&] { ++runs; });
    }
    EXPECT_EQ(clock.TimerCount(), 0);
    clock.Advance(kFirstFrameFallbackMs * 2);
    QApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

}  // namespace first_frame
