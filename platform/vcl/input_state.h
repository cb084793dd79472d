#pragma once

// The input facts the windows ask for outside their event handlers: cursor position, mouse
// buttons and keys held, whether the application is active, and the main form's bounds. The
// real state comes from Qt; a test installs FakeInputState and sets each fact, so hover,
// drag and activation logic runs without a desktop. Main thread only.
//
// Linux has no asynchronous key state: the real state learns the held keys other than the
// modifiers from every key event the application receives (whichever widget or dialog takes
// it), and forgets them all when the application stops being active, as their releases then
// go to another program.

#include "platform/vcl/graphics.h"
#include "platform/vcl/virtual_keys.h"

namespace vcl {

enum TMouseButton : unsigned { mbLeft = 1, mbRight = 2, mbMiddle = 4 };

class InputState {
public:
    virtual ~InputState() = default;
    // Screen coordinates.
    virtual TPoint CursorPos() const = 0;
    // A set of TMouseButton.
    virtual unsigned MouseButtons() const = 0;
    virtual bool KeyDown(int virtualKey) const = 0;
    // True also from a press into a window of ours while the application was inactive until
    // the activation that press asked for arrives: the click that activates a window is a
    // click in an active application.
    virtual bool ApplicationActive() const = 0;
    // Screen rectangle of the main form's frame; empty without one.
    virtual TRect MainFormBounds() const = 0;
};

// The installed state (the real one unless a test installed a fake).
const InputState& Input();
void InstallInputState(const InputState* state);

TPoint GetCursorPos();
// GetKeyState-style: the high bit (negative result) while the key is held, else 0. Mouse
// buttons answer through their virtual keys.
short GetKeyState(int virtualKey);

// A settable input state; installs itself while it lives.
class FakeInputState final : public InputState {
public:
    FakeInputState();
    ~FakeInputState() override;
    FakeInputState(const FakeInputState&) = delete;
    FakeInputState& operator=(const FakeInputState&) = delete;

    TPoint CursorPos() const override { return cursor_; }
    unsigned MouseButtons() const override { return buttons_; }
    bool KeyDown(int virtualKey) const override;
    bool ApplicationActive() const override { return active_; }
    TRect MainFormBounds() const override { return mainForm_; }

    void SetCursorPos(const TPoint& p) { cursor_ = p; }
    void SetMouseButtons(unsigned buttons) { buttons_ = buttons; }
    void SetKeyDown(int virtualKey, bool down);
    void SetApplicationActive(bool active) { active_ = active; }
    void SetMainFormBounds(const TRect& bounds) { mainForm_ = bounds; }

private:
    TPoint cursor_;
    unsigned buttons_ = 0;
    bool keys_[256] = {};
    bool active_ = true;
    TRect mainForm_;
};

}  // namespace vcl
