// The global hotkeys of an X11 display: passive key grabs on the root window of Qt's own
// connection, so that the presses arrive among Qt's events and a native event filter takes
// them before Qt sees them. Each combination is grabbed four times, also with Caps Lock and
// with Num Lock (Mod2) held, since the server compares the whole modifier state. A grab that
// another client already holds fails with an access error: the combination is not registered.
#include "platform/vcl/hot_key_manager.h"

#include "platform/vcl/virtual_keys.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <vector>

namespace vcl {
namespace {

constexpr uint16_t kLockVariants[]
    = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, uint16_t(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2)};
constexpr uint16_t kMeaningfulMods
    = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

uint16_t xModifiers(int hotKey)
{
    return uint16_t((hotKey & HK_SHIFT ? XCB_MOD_MASK_SHIFT : 0)
                    | (hotKey & HK_CTRL ? XCB_MOD_MASK_CONTROL : 0) | (hotKey & HK_ALT ? XCB_MOD_MASK_1 : 0)
                    | (hotKey & HK_WIN ? XCB_MOD_MASK_4 : 0));
}

class TX11HotKeyGrabber final : public THotKeyGrabber, private QAbstractNativeEventFilter {
public:
    TX11HotKeyGrabber(xcb_connection_t* connection, xcb_window_t root) : connection_(connection), root_(root)
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~TX11HotKeyGrabber() override
    {
        while (!grabs_.empty())
            Release(grabs_.back().hotKey);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool Grab(int hotKey) override
    {
        const xcb_keycode_t keycode = keycodeOf(VirtualKeyXSym(hotKey & 0xFF));
        if (!keycode)
            return false;
        const uint16_t mods = xModifiers(hotKey);
        xcb_void_cookie_t cookies[std::size(kLockVariants)];
        for (std::size_t i = 0; i < std::size(kLockVariants); ++i)
            cookies[i] = xcb_grab_key_checked(connection_, 1, root_, uint16_t(mods | kLockVariants[i]),
                                              keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        bool refused = false;
        for (xcb_void_cookie_t cookie : cookies) {
            if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
                refused = true;
                std::free(error);
            }
        }
        // Some variants may have been given before one was refused: none stays behind.
        if (refused) {
            ungrab(keycode, mods);
            return false;
        }
        grabs_.push_back({hotKey, keycode, mods});
        return true;
    }

    void Release(int hotKey) override
    {
        for (auto it = grabs_.begin(); it != grabs_.end(); ++it) {
            if (it->hotKey == hotKey) {
                ungrab(it->keycode, it->mods);
                grabs_.erase(it);
                return;
            }
        }
    }

private:
    struct Held {
        int hotKey;
        xcb_keycode_t keycode;
        uint16_t mods;
    };

    void ungrab(xcb_keycode_t keycode, uint16_t mods)
    {
        for (uint16_t variant : kLockVariants)
            xcb_ungrab_key(connection_, keycode, root_, uint16_t(mods | variant));
        xcb_flush(connection_);
    }

    // The first key code whose symbols include the symbol; 0 when the keyboard has none.
    xcb_keycode_t keycodeOf(unsigned keysym) const
    {
        if (!keysym)
            return 0;
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, uint8_t(count)), nullptr);
        if (!reply)
            return 0;
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(reply);
        const int perKey = reply->keysyms_per_keycode;
        xcb_keycode_t found = 0;
        for (int k = 0; k < count && !found; ++k) {
            for (int s = 0; s < perKey; ++s) {
                if (symbols[k * perKey + s] == keysym) {
                    found = xcb_keycode_t(setup->min_keycode + k);
                    break;
                }
            }
        }
        std::free(reply);
        return found;
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
            return false;
        const auto* press = static_cast<const xcb_key_press_event_t*>(message);
        if (press->event != root_)
            return false;
        const uint16_t mods = press->state & kMeaningfulMods;
        for (const Held& held : grabs_) {
            if (held.keycode == press->detail && held.mods == mods) {
                if (OnPressed)
                    OnPressed(held.hotKey);
                return true;
            }
        }
        return false;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_;
    std::vector<Held> grabs_;
};

// Wayland, offscreen and the like: nothing can be grabbed.
class TNoHotKeyGrabber final : public THotKeyGrabber {
public:
    bool Grab(int) override { return false; }
    void Release(int) override {}
};

}  // namespace

std::unique_ptr<THotKeyGrabber> MakeSystemHotKeyGrabber()
{
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::make_unique<TNoHotKeyGrabber>();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return std::make_unique<TX11HotKeyGrabber>(connection, screen->root);
}

}  // namespace vcl
