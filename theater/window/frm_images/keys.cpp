// The window's side of its keys: every key pressed in the theater is first offered to the
// in-window shortcuts; WM_HOTKEY from an outside sender runs a window command; WM_APPCOMMAND
// (a media key the hook module posts while another program has the focus) takes the media
// keys' way, and so does the hook module's seek message; the hook module runs while "MMUse"
// and "MMHook" are both on; and where the remote-control software is installed, the theater
// registers its plug-in with it. The options' "Keys" tab carries the two key pages, whose grids
// are the window's live bindings.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/options_host.h"
#include "theater/window/keys/hotkey_scheme.h"
#include "theater/window/options/hotkeys_page.h"
#include "theater/window/options/panel.h"

#include "foundation/process/environment.h"
#include "foundation/process/runtime_libraries.h"
#include "platform/vcl/first_frame.h"
#include "platform/vcl/hot_key_manager.h"
#include "theater/window/keys/key_input.h"
#include "theater/window/keys/keys.h"
#include "theater/window/keys/media_keys.h"
#include "theater/window/keys/remote_registration.h"
#include "theater/window/options/mm_keys_page.h"
#include "theater/window/options/remote_page.h"

void TFrmImages::createKeyHandling()
{
    OnKeyDown = [this](vcl::TComponent*, int& Key, vcl::TShiftState Shift) { FormKeyDown(Key, Shift); };
    createKeyInput();
}

void TFrmImages::FormKeyDown(int& Key, vcl::TShiftState Shift)
{
    // A key a shortcut took goes no further.
    if (parts_.keyInput_->FormKeyDown(Key, Shift))
        Key = 0;
}

bool TFrmImages::keyMessage(win::UINT msg, win::WPARAM wParam, win::LPARAM lParam, win::LRESULT& result)
{
    if (msg == win::WM_HOTKEY && parts_.keys_) {
        parts_.keys_->Dispatcher().ExecuteWindowCommand(int(wParam));
        result = 0;
        return true;
    }
    if (msg == win::WM_APPCOMMAND && parts_.mediaKeys_) {
        result = parts_.mediaKeys_->WMAppCommand(lParam);
        return true;
    }
    if (parts_.mediaKeys_ && msg == parts_.mediaKeys_->HookSeekMessage) {
        parts_.mediaKeys_->HookSeek(int(wParam), lParam);
        result = 0;
        return true;
    }
    return false;
}

void TFrmImages::showKeyParts()
{
    createKeyPages();
    // The hook module brings the session bus and its own libraries: the first frame goes first.
    vcl::AfterFirstFrame(*ClientWidget(), [this] {
        if (gAppState <= 1)
            ApplyBackgroundKeys();
    });
    // The choice on the remote page is not kept: each start registers ("Enabled"). Without the
    // software the page has nothing to offer and stays hidden.
    const bool remote = RemoteSoftwareInstalled();
    if (remote)
        RegisterRemotePlugin(true, gAppDir);
    if (parts_.options_)
        parts_.options_->tabATIRemote->SetTabVisible(remote);
}

void TFrmImages::mediaKeysChanged(bool background)
{
    parts_.mediaKeys_->Options = MediaKeyOptionsOf(settings_.Keys);
    if (background) {
        ApplyBackgroundKeys();
        return;
    }
    // The running hook learns every key's switch again (without it the calls do nothing).
    for (int command : kHookCommands)
        SetHookHandler(command, parts_.mediaKeys_->Enabled(command));
}

void TFrmImages::ApplyBackgroundKeys()
{
    if (!parts_.mediaKeys_)
        return;
    const TMediaKeyOptions& options = parts_.mediaKeys_->Options;
    if (!options.Use || !options.Hook) {
        StopGlobalHook();
        return;
    }
    // Without the module (or a session bus) the keys still work while the theater has the focus.
    StartGlobalHook(Handle());
    for (int command : kHookCommands)
        SetHookHandler(command, parts_.mediaKeys_->Enabled(command));
}

void TFrmImages::createKeyPages()
{
    if (!parts_.options_ || !parts_.keys_ || parts_.hotkeysPage_)
        return;
    const auto showing = [this](vcl::TTabSheet* sheet) {
        return [this, sheet] {
            return parts_.optionsHost_ && parts_.optionsHost_->Showing()
                && parts_.options_->ctrlOptionsPage->ActivePage() == parts_.options_->tabKeys
                && parts_.options_->pageKeys->ActivePage() == sheet;
        };
    };
    parts_.hotkeysPage_ = new THotkeysPage(
        parts_.options_->tabHotkeys, *gSettings, KeySchemeFolders(gAppDir, gDataDir, false), true,
        [this](const THotkeyBindings& b) { parts_.keys_->SetGlobalBindings(b); });
    parts_.hotkeysPage_->Showing = showing(parts_.options_->tabHotkeys);
    parts_.shortcutsPage_ = new THotkeysPage(
        parts_.options_->tabShortcuts, *gSettings, KeySchemeFolders(gAppDir, gDataDir, true), false,
        [this](const THotkeyBindings& b) { parts_.keys_->SetShortcutBindings(b); });
    parts_.shortcutsPage_->Showing = showing(parts_.options_->tabShortcuts);
    parts_.mmKeysPage_
        = std::make_unique<TMMKeysPage>(parts_.options_->tabMMKeys, settings_.Keys,
                                        [this](bool background) { mediaKeysChanged(background); });
    parts_.mmKeysPage_->ReadSettings();
    parts_.remotePage_
        = std::make_unique<TRemotePage>(parts_.options_->tabATIRemote, RemoteSoftwareInstalled(), gAppDir);
    parts_.options_->tabKeys->OnShow = [this](vcl::TComponent*) { tabKeysShow(); };
    FillHotkeySchemes();
}

void TFrmImages::tabKeysShow()
{
    for (THotkeysPage* page : {parts_.hotkeysPage_, parts_.shortcutsPage_}) {
        page->InitHotkeyGrid();
        page->tmHotkeyDefCheck->SetEnabled(true);
    }
}

bool TFrmImages::KeyPageTakes(int hotKey)
{
    return parts_.hotkeysPage_ && parts_.hotkeysPage_->Showing() && parts_.hotkeysPage_->TakeKey(hotKey);
}

void TFrmImages::FillHotkeySchemes()
{
    // At the first show and after the first-run wizard chose the schemes.
    for (THotkeysPage* page : {parts_.hotkeysPage_, parts_.shortcutsPage_})
        if (page) {
            page->InitHotkeyGrid();
            page->FillHotkeySchemes();
        }
}
