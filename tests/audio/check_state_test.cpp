// A deck report travels to the notify window as a posted object: taken by the window, or freed
// with the message when the window goes first (the program ends between a report and its pump).

#include "audio/check_state.h"
#include "foundation/threads/list_thread.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace {

TEST(DeckReports, AReportStillQueuedWhenTheNotifyWindowGoesIsFreed)
{
    int taken = 0;
    const auto takeReport = [&taken](win::HWND, win::UINT msg, win::WPARAM w, win::LPARAM l) {
        if (msg == kResultMessage && w == kDeckState) {
            delete reinterpret_cast<TCheckStateInfo*>(l);
            ++taken;
        }
        return win::LRESULT {0};
    };
    const win::HWND window = win::CreateWindow(QStringLiteral("TestNotify"), {}, takeReport);
    SetNotifyWindow(window);
    // The report's file name shares our string's data while the report lives.
    const QString name = QString::number(7) + QStringLiteral(".wav");  // counted, not static data
    PostCheckState(nullptr, kCheckSwitched, 7, name);
    EXPECT_FALSE(name.isDetached());
    SetNotifyWindow(0);
    win::DestroyWindow(window);
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 0);
    EXPECT_TRUE(name.isDetached()) << "the dropped report was never freed";

    // A window that is there takes the report and frees it itself.
    const win::HWND second = win::CreateWindow(QStringLiteral("TestNotify"), {}, takeReport);
    SetNotifyWindow(second);
    PostCheckState(nullptr, kCheckSwitched, 7, name);
    QCoreApplication::processEvents();
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(name.isDetached());
    SetNotifyWindow(0);
    win::DestroyWindow(second);
}

}  // namespace
