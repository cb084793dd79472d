#pragma once

#include "theater/window/base/screen_layout.h"

// A maximised window on a 1920 x 1080 screen with both lists, both history columns and the
// folder filter bar; text 13 pixels high (lines 16, bars 20), the menu in the title bar. Its
// layout: box (710, 7)-(1210, 507), play bar bottom 606, lists (92..698) and (1222..1828),
// bands top 759, bars top 715.
inline TLayoutInput FullHdLayoutInput()
{
    TLayoutInput in;
    in.Client = QSize(1920, 1050);
    in.Screen = QSize(1920, 1080);
    in.BrowserTop = 780;
    return in;
}
