#pragma once

// Internal to platform/win: the link between the processes of the user. Every process with a
// window serves a local socket in the runtime folder and publishes its windows there; a
// process is alive while it holds the lock on its "proc-<pid>.lock".

#include "platform/win/win_types.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace win::detail {

struct PublishedWindow {
    HWND hwnd = 0;
    HWND parent = 0;
    std::uint32_t style = 0;
    QString className;
    QString text;
    HWND ownerWindow = 0;
    std::int64_t activeSince = 0;
};

// Starts serving and publishing (once per process), and moves both when the runtime folder has
// changed since; false when there is no runtime folder.
bool EnsurePeerLink();

// Has this process's window list written for the others to read (when the link is up): at once
// by the link's thread, one write for a burst of calls, and before any message of this process
// leaves for another at the latest.
void PublishWindows();
// Returns once the window list the others read holds every change made before the call
// (writing it now when needed): for a process that tells another by other means than its
// messages (a line on standard output) that its windows are there.
void FlushPublishedWindows();

// Windows published by the other live processes of the user, in process order.
std::vector<PublishedWindow> PeerWindows();

// The published record of another process's window.
bool FindPeerWindow(HWND hwnd, PublishedWindow& out);

// Posts to a window of another process, or with HWND_BROADCAST to every other process.
bool PostToPeer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Sends to a window of another process; true when it answered within timeoutMs.
bool SendToPeer(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, int timeoutMs, LRESULT* result);

}  // namespace win::detail
