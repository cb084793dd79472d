#pragma once

// TFontPreload: reads the system's font set on a thread of its own while the program starts,
// so that the start's other work runs meanwhile instead of before it. Qt's font database keeps
// its own lock: a window that needs a font before the set is read waits there for the thread,
// it never reads the set a second time. Made once the QApplication exists; gone before it is.

#include <thread>

class TFontPreload {
public:
    TFontPreload();
    // Waits for the thread: a program that ends at once (a hand-over, a broken installation)
    // ends only once the set is read.
    ~TFontPreload();
    TFontPreload(const TFontPreload&) = delete;
    TFontPreload& operator=(const TFontPreload&) = delete;

private:
    std::thread thread_;
};
