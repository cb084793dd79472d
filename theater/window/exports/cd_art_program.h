#pragma once

// TCDArt: the cover-art display program itself: where it is installed (the default value of
// the key "Software\CD Art Display" of the current user), its window (the first top-level
// window of class "ThunderRT6FormDC", counted only when its title holds "cd art" in any case),
// and showing, starting and closing it. No installation exists on Linux, so the theater's menu
// items for it stay hidden. Window thread only.

#include "platform/win/win_types.h"

#include <QString>

class TCDArt {
public:
    TCDArt() = delete;

    // The installed program's path; empty when there is none or it cannot be read.
    static QString GetExePath();
    static bool IsInstalled();
    // 0 when the program's window is not there.
    static win::HWND FindWindow();
    static bool IsRunning();
    // Asks the running program to end (WM_QUIT); false when it does not run.
    static bool Close();
    // Only when installed: a running program's window is restored (true); otherwise the program
    // is started from its own folder (true when it started), and with wait the caller then
    // gives it 2 seconds. Errors give false.
    static bool ShowOrLaunch(bool wait);
};
