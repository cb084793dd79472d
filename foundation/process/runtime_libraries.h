#pragma once

// Functions that may be missing on a system, bound by name when needed: the special folders
// (here the XDG folders, always available) and the optional keyboard hook library
// "libZorvaneHook.so" in the program folder, through which the theater can receive the media
// keys system-wide. The program works without the hook library. Main thread only.

#include "platform/win/win_types.h"

#include <QString>

inline constexpr int CSIDL_PERSONAL = 5;
inline constexpr int CSIDL_APPDATA = 26;
inline constexpr int CSIDL_COMMON_APPDATA = 35;

// The folder's current path: personal = the documents folder (HOME when there is none),
// per-user application data = $XDG_CONFIG_HOME, common application data = $XDG_DATA_HOME.
// Clears Path first; false for another folder number or when the folder is unknown.
bool GetSpecialFolder(int folder, QString& path);

// Loads the hook library from gAppDir and binds "InstallHook", "RemoveHook" and
// "ActivateHandler"; a library missing any of them is unloaded again. True only when this call
// bound all three; false when it was already bound or binding failed.
bool BindHookLibrary();

// Binds when needed; true when bound and InstallHook(window) answered 1.
bool StartGlobalHook(win::HWND window);

// Calls RemoveHook when bound. Always true.
bool StopGlobalHook();

// Calls ActivateHandler(command, enabled) when bound.
void SetHookHandler(int command, bool enabled);

// Removes a bound hook and frees the library; the next BindHookLibrary loads it again. The
// end of the process calls nothing in a library still bound: the library's own statics are gone
// by then, and it ends its hook itself. A process that runs independent parts one after another
// (a test program) starts each part with this.
void UnbindHookLibrary();

// The hook library's entry points, as a hook library must export them (C linkage). The window
// handle is this system's 64-bit handle, declared as the library declares it: a call through a
// pointer of another parameter type is undefined, even where the two types have one size.
extern "C" {
using InstallHookProc = int (*)(unsigned long long window);
using RemoveHookProc = void (*)();
using ActivateHandlerProc = void (*)(int command, int enabled);
}
