// The remote-control plug-in's exports. It keeps no state but the registered message number.
#include "remote-plugin/exports/atirm_exports.h"

#include "platform/vcl/prompt.h"
#include "platform/win/messages.h"
#include "platform/win/process_state.h"
#include "platform/win/registered_messages.h"
#include "platform/win/window.h"
#include "remote-plugin/remote_keys.h"

#include <QApplication>

#include <atomic>

namespace {

// Registered on the first key, whether taken or not; registering the name twice gives the same
// number, so two threads racing here is harmless.
std::atomic<win::UINT> gWmMessage {0};

// The remote software may unload the plug-in: what the messaging layer keeps for the process
// goes with it.
struct ReleaseAtUnload {
    ~ReleaseAtUnload() { win::ReleaseProcessState(); }
} gReleaseAtUnload;

}  // namespace

extern "C" {

int AreYouInFocus(void)
{
    // The theater is in front when its window, or a dialog it owns, is the foreground window.
    const auto isTheater = [](win::HWND hwnd) {
        return hwnd != 0 && win::GetParent(hwnd) == 0
            && win::GetClassName(hwnd).compare(QLatin1String("TfrmImages"), Qt::CaseInsensitive) == 0;
    };
    const win::HWND foreground = win::GetForegroundWindow();
    return (isTheater(foreground) || isTheater(win::GetWindow(foreground, win::GW_OWNER))) ? 1 : 0;
}

int Configure(unsigned long long window)
{
    (void)window;  // the box stands over the host's windows as the prompt places it
    // A host without a Qt application has nothing to show a box on: it gets the answer the
    // box's only button gives.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return vcl::IDOK;
    int answer = vcl::IDOK;
    win::RunOnMainThread([&answer] {
        answer = vcl::Prompt().MessageBox(QStringLiteral("Zorvane Plug-In Version 1.0"),
                                          QStringLiteral("About"), vcl::MB_OK);
    });
    return answer;
}

const char* EnumerateProgrammableFunction(unsigned int index)
{
    return remote_plugin::ProgrammableFunctionName(index);
}

int HandleKey(int programmable, unsigned short keyCode, unsigned short state)
{
    if (gWmMessage.load() == 0)
        gWmMessage = win::RegisterWindowMessage(QStringLiteral("Zorvane-Message"));
    if (programmable != 0)
        return 0;
    const int command = remote_plugin::CommandForKey(keyCode, state);
    const win::UINT message = gWmMessage.load();
    if (command == 0 || message == 0)
        return 0;
    // Nobody may be listening (no theater runs): the key still counts as taken.
    win::PostMessage(win::HWND_BROADCAST, message, static_cast<win::WPARAM>(command), 0);
    return 1;
}

unsigned int WhatKeysDoYouWant(void)
{
    return remote_plugin::kWantedKeyGroups;
}

}  // extern "C"
