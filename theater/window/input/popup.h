#pragma once

// How every context and title menu of the theater window opens (MyPopup): where it opens, the
// open flag and menu the mouse handling reads while it is shown, and the time it closed, so the
// click that closed it is not taken as a click on the window. The menu itself opens through
// vcl::TPopupMenu::Popup (the prompt seam chooses in tests). Window thread only.

#include "platform/vcl/graphics.h"

#include <cstdint>

namespace vcl {
class TPopupMenu;
}

class TWindowPopupHost {
public:
    virtual ~TWindowPopupHost() = default;
    virtual vcl::TPoint ClientToScreen(const vcl::TPoint& client) const = 0;
    // The window frame's top-left corner on the screen.
    virtual vcl::TPoint WindowOrigin() const = 0;
    // The element manager's hints off (true) or on again, and the hint panel hidden.
    virtual void SuspendElementHints(bool suspend) = 0;
    // The element under the cursor is looked up again (hover, hint, cursor).
    virtual void ReEvaluateHover() = 0;
};

class TWindowPopup {
public:
    explicit TWindowPopup(TWindowPopupHost& host) : host_(host) {}

    // Shows the menu modally: at the cursor when x is -1, else at (x, y) in client coordinates
    // (ClientCoords), in window coordinates (WindowCoords) or on the screen.
    void MyPopup(vcl::TPopupMenu* menu, int x, bool WindowCoords, bool ClientCoords, int y);

    bool PopupOpen = false;
    vcl::TPopupMenu* OpenPopup = nullptr;
    // The clock's milliseconds when the last menu closed (GetTimeMs64).
    std::int64_t LastPopupClose = -1000000;

private:
    TWindowPopupHost& host_;
};
