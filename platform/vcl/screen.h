#pragma once

// The screen and monitor facts (Screen.Monitors, Screen.Width/Height): the real ones come
// from Qt's screens, the primary first; a test installs FakeScreens to lay out virtual
// monitors. Main thread only.

#include "platform/vcl/graphics.h"

#include <vector>

namespace vcl {

struct TMonitor {
    int MonitorNum = 0;
    TRect BoundsRect;
    TRect WorkareaRect;
    bool Primary = false;
    int Left() const { return BoundsRect.Left; }
    int Top() const { return BoundsRect.Top; }
    int Width() const { return BoundsRect.Width(); }
    int Height() const { return BoundsRect.Height(); }
};

class ScreenFacts {
public:
    virtual ~ScreenFacts() = default;
    virtual std::vector<TMonitor> Monitors() const = 0;
};

void InstallScreenFacts(const ScreenFacts* facts);

int MonitorCount();
// The monitor of that number; the first for a number out of range.
TMonitor Monitors(int index);
// The primary monitor's size.
int ScreenWidth();
int ScreenHeight();
// The monitor that a rectangle overlaps most, or, overlapping none, the one nearest to it.
TMonitor MonitorNearestRect(const TRect& rect);

class FakeScreens final : public ScreenFacts {
public:
    // Monitors in order, the first primary; installs itself while it lives.
    explicit FakeScreens(const std::vector<TRect>& monitors);
    ~FakeScreens() override;
    FakeScreens(const FakeScreens&) = delete;
    FakeScreens& operator=(const FakeScreens&) = delete;
    std::vector<TMonitor> Monitors() const override { return monitors_; }

private:
    std::vector<TMonitor> monitors_;
};

}  // namespace vcl
