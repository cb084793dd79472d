// The window's side of its keys: every key pressed in the theater is first offered to the
// in-window shortcuts; WM_HOTKEY from an outside sender runs a window command; WM_APPCOMMAND
// (a media key the hook module posts while another program has the focus) takes the media
// keys' way; the hook module runs while "MMUse" and "MMHook" are both on; and where the
// remote-control software is installed, the theater registers its plug-in with it.

#include "theater/window/frm_images.h"

#include "foundation/process/environment.h"
#include "foundation/process/runtime_libraries.h"
#include "platform/vcl/hot_key_manager.h"
#include "theater/window/media_keys.h"
#include "theater/window/remote_registration.h"
#include "theater/window/window_keys.h"

void TFrmImages::createKeyHandling()
{
    OnKeyDown = [this](vcl::TComponent*, int& Key, vcl::TShiftState Shift) { FormKeyDown(Key, Shift); };
}

void TFrmImages::FormKeyDown(int& Key, vcl::TShiftState Shift)
{
    // A key a shortcut took goes no further.
    if (keys_ && keys_->ExecuteShortcut(vcl::HotKeyOfKey(Key, Shift)))
        Key = 0;
}

bool TFrmImages::keyMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result)
{
    if (msg == win::WM_HOTKEY && keys_) {
        keys_->Dispatcher().ExecuteWindowCommand(int(wParam));
        result = 0;
        return true;
    }
    if (msg == win::WM_APPCOMMAND && mediaKeys_) {
        result = mediaKeys_->WMAppCommand(lParam);
        return true;
    }
    return false;
}

void TFrmImages::showKeyParts()
{
    ApplyBackgroundKeys();
    // The choice on the remote page is not kept: each start registers ("Enabled").
    if (RemoteSoftwareInstalled())
        RegisterRemotePlugin(true, gAppDir);
}

void TFrmImages::ApplyBackgroundKeys()
{
    if (!mediaKeys_)
        return;
    const TMediaKeyOptions& options = mediaKeys_->Options;
    if (!options.Use || !options.Hook) {
        StopGlobalHook();
        return;
    }
    // Without the module (or a session bus) the keys still work while the theater has the focus.
    StartGlobalHook(Handle());
    for (int command : kHookCommands)
        SetHookHandler(command, mediaKeys_->Enabled(command));
}
