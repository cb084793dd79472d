#include "platform/vcl/input_state.h"

#include "platform/vcl/forms.h"

#include <QCursor>
#include <QGuiApplication>

namespace vcl {
namespace {

class QtInputState final : public InputState {
public:
    TPoint CursorPos() const override { return QCursor::pos(); }
    unsigned MouseButtons() const override
    {
        const Qt::MouseButtons held = QGuiApplication::mouseButtons();
        return (held & Qt::LeftButton ? mbLeft : 0u) | (held & Qt::RightButton ? mbRight : 0u)
            | (held & Qt::MiddleButton ? mbMiddle : 0u);
    }
    bool KeyDown(int virtualKey) const override
    {
        // Qt knows the modifier keys and the mouse buttons outside events; other keys are
        // followed by the forms' key handlers.
        const Qt::KeyboardModifiers mods = QGuiApplication::queryKeyboardModifiers();
        switch (virtualKey) {
        case VK_SHIFT:
            return mods & Qt::ShiftModifier;
        case VK_CONTROL:
            return mods & Qt::ControlModifier;
        case VK_MENU:
            return mods & Qt::AltModifier;
        case VK_LBUTTON:
            return MouseButtons() & mbLeft;
        case VK_RBUTTON:
            return MouseButtons() & mbRight;
        case VK_MBUTTON:
            return MouseButtons() & mbMiddle;
        default:
            return virtualKey > 0 && virtualKey < 256 && held_[virtualKey];
        }
    }
    void NoteKey(int virtualKey, bool down)
    {
        if (virtualKey > 0 && virtualKey < 256)
            held_[virtualKey] = down;
    }
    bool ApplicationActive() const override
    {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    }
    TRect MainFormBounds() const override
    {
        const TForm* form = Application().MainForm();
        return form ? form->BoundsRect() : TRect();
    }

private:
    bool held_[256] = {};
};

QtInputState gQtInput;
const InputState* gInput = &gQtInput;

}  // namespace

const InputState& Input()
{
    return *gInput;
}

void NoteKeyEvent(int virtualKey, bool down)
{
    gQtInput.NoteKey(virtualKey, down);
}

void InstallInputState(const InputState* state)
{
    gInput = state ? state : &gQtInput;
}

TPoint GetCursorPos()
{
    return Input().CursorPos();
}

short GetKeyState(int virtualKey)
{
    return Input().KeyDown(virtualKey) ? short(0x8000) : short(0);
}

FakeInputState::FakeInputState()
{
    InstallInputState(this);
}

FakeInputState::~FakeInputState()
{
    InstallInputState(nullptr);
}

bool FakeInputState::KeyDown(int virtualKey) const
{
    switch (virtualKey) {
    case VK_LBUTTON:
        return buttons_ & mbLeft;
    case VK_RBUTTON:
        return buttons_ & mbRight;
    case VK_MBUTTON:
        return buttons_ & mbMiddle;
    default:
        return virtualKey >= 0 && virtualKey < 256 && keys_[virtualKey];
    }
}

void FakeInputState::SetKeyDown(int virtualKey, bool down)
{
    if (virtualKey >= 0 && virtualKey < 256)
        keys_[virtualKey] = down;
}

}  // namespace vcl
