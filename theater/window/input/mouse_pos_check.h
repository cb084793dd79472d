#pragma once

// onMousePosCheck: while the window shows, every 100 ms the element registry is told what lies
// under the cursor (TElems::CheckRegionAt), so that hover regions learn the mouse left them even
// when no mouse move arrives: the cursor went out of the window, another window came to the
// front, a menu closed. Outside the front window the point is (-1, -1), which lies in no region.
// The window's mouse-down handling and a closed menu run the check once more at once. Window
// thread; the timer on the replaceable clock.

#include "platform/vcl/component.h"
#include "platform/vcl/graphics.h"

namespace vcl {
class TTimer;
}

class TMousePosCheckHost {
public:
    virtual ~TMousePosCheckHost() = default;
    virtual bool Closing() const = 0;  // gAppState above 1
    // The window's popup menu is open (its tag is 1).
    virtual bool PopupMenuOpen() const = 0;
    virtual bool IsForegroundWindow() const = 0;
    virtual vcl::TPoint ClientCursorPos() const = 0;
    virtual void CheckRegionAt(const vcl::TPoint& point) = 0;
};

class TMousePosCheck : public vcl::TComponent {
public:
    static constexpr int kIntervalMs = 100;

    TMousePosCheck(vcl::TComponent* owner, TMousePosCheckHost& host);

    // Nothing while closing, with the timer off or while a check runs (the registry's handlers
    // may pump messages); the busy mark is cleared however the check ends.
    void onMousePosCheck();
    bool Busy() const { return busy_; }

    vcl::TTimer* tmMousePosCheck;  // owned by this part; off until the window shows

private:
    TMousePosCheckHost& host_;
    bool busy_ = false;  // gMousePosCheckBusy
};
