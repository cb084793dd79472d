/*
 * Walks the top-level windows until one has the class "QWidget" and returns it, or 0 without a
 * match.
 */
#include "theater/window/exports/last_fm_player.h"

win::HWND FindLastFmPlayer()
{
    win::HWND player = 0;
    win::EnumWindows(
        [&player](win::HWND hwnd, win::LPARAM) {
            if (win::GetClassName(hwnd) != QLatin1String("QWidget"))
                return true;
            player = hwnd;
            return false;
        },
        0);
    return player;
}
