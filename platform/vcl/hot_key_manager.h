#pragma once

// Global hotkeys: key combinations that reach the program while any program has the focus.
// A hotkey value is one integer: the virtual-key code in bits 0 to 7 plus the modifier bits
// below (0 is no key). The manager keeps the registered values in order and raises
// OnHotKeyPressed with the value and its 1-based place when one is pressed. The system side is
// a THotKeyGrabber: on X11 key grabs on the root window of Qt's own connection; on any other
// display every add reports "not registered". Main thread only.

#include "platform/vcl/virtual_keys.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace vcl {

constexpr int HK_SHIFT = 0x2000;
constexpr int HK_CTRL = 0x4000;
constexpr int HK_ALT = 0x8000;
constexpr int HK_WIN = 0x10000;

// The value of a key pressed with the shift state of a key event (which knows no Win key).
int HotKeyOfKey(int key, TShiftState shift);

// "Ctrl+Shift+Alt+Win+" (the modifiers held, in that order) and the key's text ("Ctrl+Alt+P",
// "Play/Pause Media"); empty for 0 or a key without a name.
QString HotKeyToText(int hotKey);
// The reverse: parts split at "+", blanks trimmed, modifier names and key names in any case,
// exactly one key; 0 for text that does not parse.
int TextToHotKey(QStringView text);

// The system's side of the hotkeys: a grab (true when the system gave it), its release, and
// the presses of grabbed combinations reported through OnPressed.
class THotKeyGrabber {
public:
    virtual ~THotKeyGrabber() = default;
    virtual bool Grab(int hotKey) = 0;
    virtual void Release(int hotKey) = 0;

    std::function<void(int hotKey)> OnPressed;
};

// The grabber of the display Qt runs on (see x11_hot_key_grabber.h).
std::unique_ptr<THotKeyGrabber> MakeSystemHotKeyGrabber();

class THotKeyManager {
public:
    explicit THotKeyManager(std::unique_ptr<THotKeyGrabber> grabber = MakeSystemHotKeyGrabber());
    // Releases every registration.
    ~THotKeyManager();
    THotKeyManager(const THotKeyManager&) = delete;
    THotKeyManager& operator=(const THotKeyManager&) = delete;

    // Registers the value; false when the system refuses it (another program holds it), for
    // 0, and for a value already registered here.
    bool AddHotKey(int hotKey);
    // Releases every registration.
    void ClearHotKeys();
    const std::vector<int>& HotKeys() const { return hotKeys_; }

    std::function<void(int hotKey, int index)> OnHotKeyPressed;

private:
    std::unique_ptr<THotKeyGrabber> grabber_;
    std::vector<int> hotKeys_;
};

// A grabber for tests: records each call ("grab 49232", "release 49232"), refuses the values of
// Refused (as if another program held them), and Press plays a press of a value it holds.
class TRecordingHotKeyGrabber final : public THotKeyGrabber {
public:
    bool Grab(int hotKey) override;
    void Release(int hotKey) override;
    // Whether a press of the value reached OnPressed (only a held value is reported).
    bool Press(int hotKey);

    std::vector<QString> Calls;
    std::set<int> Refused;
    std::set<int> Held;
};

}  // namespace vcl
