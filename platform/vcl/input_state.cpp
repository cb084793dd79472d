#include "platform/vcl/input_state.h"

#include "platform/vcl/forms.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <iterator>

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
    void ForgetHeldKeys() { std::fill(std::begin(held_), std::end(held_), false); }
    bool ApplicationActive() const override
    {
        return activatingPress_ || QGuiApplication::applicationState() == Qt::ApplicationActive;
    }
    // X hands a window the press that asks for its focus before the focus itself; until the
    // activation arrives (or the state changes otherwise) the application counts as active, as
    // a system that activates the window before it delivers the click has it.
    void NoteActivatingPress() { activatingPress_ = true; }
    void NoteStateChange() { activatingPress_ = false; }
    TRect MainFormBounds() const override
    {
        const TForm* form = Application().MainForm();
        return form ? form->BoundsRect() : TRect();
    }

private:
    bool held_[256] = {};
    bool activatingPress_ = false;
};

QtInputState gQtInput;
const InputState* gInput = &gQtInput;

// A press on a window of ours that takes the focus: the window system activates it for this
// press. A press that reaches a window at all is not blocked by a modal one.
bool activatesWindow(const QObject* watched)
{
    if (!watched->isWindowType())
        return false;
    const auto* window = static_cast<const QWindow*>(watched);
    const Qt::WindowType type = window->type();
    return type != Qt::Popup && type != Qt::ToolTip
        && !(window->flags() & (Qt::WindowDoesNotAcceptFocus | Qt::BypassWindowManagerHint));
}

// Follows every key event of the application, whichever widget or dialog takes it, and forgets
// the held keys when the application loses the keyboard: a release that happens while another
// program has the focus never reaches us, and a key left "held" would keep an auto scroll going.
// It also notes the press that activates the application (the window gets it before its focus).
class KeyWatch final : public QObject {
public:
    explicit KeyWatch(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::MouseButtonPress && QGuiApplication::applicationState() != Qt::ApplicationActive
            && activatesWindow(watched))
            gQtInput.NoteActivatingPress();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                gQtInput.NoteKey(VirtualKeyFromQt(key->key(), key->modifiers()), type == QEvent::KeyPress);
        }
        return QObject::eventFilter(watched, event);
    }
};

// Only a GUI application gets key events; in a console one the watch would only look at every
// event the workers post.
void watchKeys()
{
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui)
        return;
    gui->installEventFilter(new KeyWatch(gui));
    QObject::connect(gui, &QGuiApplication::applicationStateChanged, gui, [](Qt::ApplicationState state) {
        gQtInput.NoteStateChange();
        if (state != Qt::ApplicationActive)
            gQtInput.ForgetHeldKeys();
    });
}

}  // namespace

// Runs as the application object is made (or at once when it already exists).
Q_COREAPP_STARTUP_FUNCTION(watchKeys)

const InputState& Input()
{
    return *gInput;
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
