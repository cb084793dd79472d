#pragma once

// The system metrics the views size themselves by (GetSystemMetrics), answered from the
// installed screen facts (platform/vcl/screen.h), so a test's FakeScreens decides them too.
// Main thread only.

namespace vcl {

// The primary monitor's width and height.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
// The width and height of a sizable window's frame, and the height of its caption.
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CYCAPTION = 4;
// The client height of a maximised window: the primary monitor's work area less a caption.
constexpr int SM_CYFULLSCREEN = 17;

// The caption height taken off the work area for SM_CYFULLSCREEN.
constexpr int kCaptionHeight = 23;
// The frame width answered for SM_CXFRAME and SM_CYFRAME; the caption is the rest of
// kCaptionHeight.
constexpr int kFrameWidth = 4;

// The metric's value; 0 for an index not listed above.
int GetSystemMetrics(int index);

}  // namespace vcl
