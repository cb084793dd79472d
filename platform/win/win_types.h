#pragma once

// The window-system types and numbers that the programs of the system use to talk to each
// other and to their own windows. Handles are issued by this layer; a handle names one window
// of one process of this user (the issuing process is encoded in it), so a handle received
// from another program can be posted to directly.

#include <cstdint>
#include <functional>

namespace win {

using HWND = std::uint64_t;
using UINT = std::uint32_t;
using WPARAM = std::uint64_t;
using LPARAM = std::int64_t;
using LRESULT = std::int64_t;

// Posting to this handle reaches every top-level window of every process of the user.
inline constexpr HWND HWND_BROADCAST = 0xFFFF;

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_APPCOMMAND = 0x0319;
inline constexpr UINT WM_USER = 0x0400;

// Style bits as GetWindowLong(GWL_STYLE) reports them.
inline constexpr int GWL_STYLE = -16;
inline constexpr std::uint32_t WS_MINIMIZE = 0x20000000;
inline constexpr std::uint32_t WS_VISIBLE = 0x10000000;
inline constexpr std::uint32_t WS_CHILD = 0x40000000;

// ShowWindow commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// The bytes of a WM_COPYDATA message; lParam of WM_COPYDATA points at one. The receiver may
// read lpData only during its window procedure.
struct COPYDATASTRUCT {
    std::uint64_t dwData = 0;
    std::uint32_t cbData = 0;
    const void* lpData = nullptr;
};

// A window procedure. It runs on the thread that created the window.
using WNDPROC = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;

// An enumeration callback: return false to stop the enumeration.
using WNDENUMPROC = std::function<bool(HWND, LPARAM)>;

}  // namespace win
