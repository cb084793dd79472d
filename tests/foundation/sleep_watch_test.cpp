/*
 * Checks that a sleep or wake notice reaches the process's windows as WM_POWERBROADCAST, and that
 * starting the watch depends on what the system bus offers. The first test calls PrepareForSleep
 * directly and so needs no bus; the second looks at the bus first and takes its expectation from
 * that.
 */
#include "foundation/system/login_manager.h"
#include "foundation/system/sleep_watch.h"
#include "platform/win/power_broadcast.h"
#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>

#include <string>

namespace {

TEST(SleepWatch, SleepAndWakeReachEveryTopLevelWindowOfTheProcessInOrder)
{
    std::string log;
    const auto recorder = [&log](const char* name) {
        return [&log, name](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM) -> win::LRESULT {
            if (msg == win::WM_POWERBROADCAST)
                log += std::string(name) + ":" + std::to_string(wParam) + " ";
            return 0;
        };
    };
    const win::HWND first = win::CreateWindow(QStringLiteral("TfZorvane"), QString(), recorder("studio"));
    const win::HWND second = win::CreateWindow(QStringLiteral("TFrmImages"), QString(), recorder("theater"));
    const win::HWND child = win::CreateWindow(QStringLiteral("TPanel"), QString(), recorder("child"), first);
    PrepareForSleep(true);
    PrepareForSleep(false);
    // 4 is the suspend event and 7 the resume event of the broadcast. Both windows hear of the
    // first before either hears of the second.
    EXPECT_EQ(log, "studio:4 theater:4 studio:7 theater:7 ")
        << "suspend, then resume; child windows are not told";
    // The recorders refer to the local log, so the windows have to go before it does, the child
    // before its parent.
    win::DestroyWindow(child);
    win::DestroyWindow(second);
    win::DestroyWindow(first);
}

TEST(SleepWatch, WatchesOnlyWhereALoginManagerAnswers)
{
    if (!QDBusConnection::systemBus().isConnected()) {
        EXPECT_FALSE(StartSleepWatch()) << "without a system bus nothing is watched";
        return;
    }
    QDBusInterface login(LoginManagerService(), LoginManagerPath(), LoginManagerInterface(),
                         QDBusConnection::systemBus());
    if (!login.isValid())
        GTEST_SKIP() << "the system bus has no login manager";
    EXPECT_TRUE(StartSleepWatch());
}

}  // namespace
