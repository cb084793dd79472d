#pragma once

// Window handles: objects with a window procedure, a class name, a text, a parent and a style,
// issued by this layer. Top-level windows and their children are published to the other
// programs of the user, so that lookups by class and the read operations below work on the
// windows of every process alike (for another process's window they read what it published).
//
// A window belongs to the thread that creates it: its procedure runs there, and only that
// thread may destroy it, show it or set its text. The read operations may be called from any
// thread.

#include "platform/win/win_types.h"

#include <QString>

#include <cstdint>

namespace win {

// Creates a window owned by the calling thread (which should run a Qt event loop to receive
// posted messages). `parent` 0 makes a top-level window. Returns its handle; 0 when the parent
// is not a window of this process.
HWND CreateWindow(const QString& className, const QString& text, WNDPROC proc, HWND parent = 0);

// Destroys a window of the calling thread and its children: each gets WM_DESTROY, its timers
// end and messages still queued for it are dropped. False for a handle that is not such a window.
bool DestroyWindow(HWND hwnd);

bool IsWindow(HWND hwnd);
bool SetWindowText(HWND hwnd, const QString& text);

// Empty for a window without text or a handle that is no window.
QString GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);
QString GetClassName(HWND hwnd);
HWND GetParent(HWND hwnd);

// SW_HIDE, SW_SHOW/SW_SHOWNORMAL/SW_RESTORE (visible, not minimised), SW_MINIMIZE and
// SW_SHOWMINIMIZED (visible, minimised). Returns whether the window was visible before.
bool ShowWindow(HWND hwnd, int command);

// The window and all its parents carry WS_VISIBLE.
bool IsWindowVisible(HWND hwnd);
bool IsIconic(HWND hwnd);

// GWL_STYLE gives the style bits (WS_VISIBLE, WS_MINIMIZE, WS_CHILD); other indexes give 0.
std::uint32_t GetWindowLong(HWND hwnd, int index);

// GW_OWNER: the top-level window that owns the window (a dialog's owner), 0 when none; other
// commands give 0.
inline constexpr UINT GW_OWNER = 4;
HWND GetWindow(HWND hwnd, UINT command);
// Makes `owner` (a window of this process, 0 for none) the owner of a window of the calling
// thread. False for another thread's window or another process's owner.
bool SetWindowOwner(HWND hwnd, HWND owner);

// The desktop's foreground window: of the top-level windows of every process that are active
// now, the one that became active last; 0 when none is. The class library reports its forms'
// activation with SetWindowActive (a window of the calling thread).
HWND GetForegroundWindow();
bool SetWindowActive(HWND hwnd, bool active);

// Calls `proc` for every top-level window of every process of the user (this process's first,
// each in creation order) until it returns false. False when stopped early.
bool EnumWindows(const WNDENUMPROC& proc, LPARAM lParam);

// The same for all descendants of `parent` (depth first, in creation order).
bool EnumChildWindows(HWND parent, const WNDENUMPROC& proc, LPARAM lParam);

}  // namespace win
