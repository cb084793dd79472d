#pragma once

// The theater's key bindings at work: the active global hotkey scheme registered with the
// system, the active in-window shortcut scheme, and the presses of either dispatched through one
// THotkeyDispatcher. The global registrations live from the first load until the next load,
// UnregisterAll or the end of the object. Main thread only.

#include "platform/vcl/hot_key_manager.h"
#include "theater/window/keys/hotkey_dispatcher.h"
#include "theater/window/keys/hotkey_scheme.h"

#include <memory>

class TkxIniFile;

// The scheme a settings section ("Keys" or "Shortcuts") selects: its "Scheme", or "Zorvane" when
// that is empty and the older flag "Enabled" is set; empty for none.
QString ActiveHotkeyScheme(TkxIniFile& settings, const QString& section);

class TWindowKeys {
public:
    explicit TWindowKeys(THotkeyHost& host,
                         std::unique_ptr<vcl::THotKeyGrabber> grabber = vcl::MakeSystemHotKeyGrabber());

    // The schemes the settings select, each from its folders (KeySchemeFile).
    void LoadActiveSchemes(TkxIniFile& settings, const TKeySchemeFolders& global,
                           const TKeySchemeFolders& shortcuts);
    // Releases every registration, empties the global bindings and reads the file; when it
    // could be read, every binding is registered (a combination the system refuses stays
    // unregistered, silently). No scheme (an empty path) or a missing file registers nothing.
    void LoadGlobalScheme(const QString& path);
    // Empties the in-window bindings and reads the file.
    void LoadShortcutScheme(const QString& path);
    // The bindings the key pages hold: the global ones registered anew (every grab released
    // first), the in-window ones taken as they are.
    void SetGlobalBindings(const THotkeyBindings& bindings);
    void SetShortcutBindings(const THotkeyBindings& bindings) { shortcuts_ = bindings; }
    void UnregisterAll();

    // A key pressed in the window: true when it ran a shortcut (the key goes no further).
    bool ExecuteShortcut(int hotKey);

    const THotkeyBindings& GlobalBindings() const { return global_; }
    const THotkeyBindings& ShortcutBindings() const { return shortcuts_; }
    const vcl::THotKeyManager& HotKeys() const { return hotKeys_; }
    THotkeyDispatcher& Dispatcher() { return dispatcher_; }

private:
    THotkeyDispatcher dispatcher_;
    vcl::THotKeyManager hotKeys_;
    THotkeyBindings global_ {};
    THotkeyBindings shortcuts_ {};
};
