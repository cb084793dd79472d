#pragma once

// Work that waits for a window's first frame: what a start can do later (the tray program's
// start, the background media keys) runs once the window has drawn, not on the cores the window
// starts on. A window that never draws (started hidden) has it run after kFirstFrameFallbackMs
// all the same.

#include <functional>

class QWidget;

namespace vcl {

inline constexpr int kFirstFrameFallbackMs = 2000;

// Calls `work` once: right after the first paint of a widget of the window has been handled,
// or kFirstFrameFallbackMs (on the program's clock) after this call, whichever comes first;
// never when the window is destroyed before. Main thread.
void AfterFirstFrame(QWidget& window, std::function<void()> work);

}  // namespace vcl
