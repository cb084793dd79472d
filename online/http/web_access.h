#pragma once

// The process-wide switches and guards that sit in front of every web request: the user's
// pause switch, the free space of the images drive, the machine's connected state, and the
// factor of every HTTP time-out. Any thread may read and set them.

#include <QtGlobal>

#include <atomic>
#include <functional>

// The theater's pause (or "suspend") internet switch: while set, no request is made.
extern std::atomic<bool> gInternetPaused;
inline std::atomic<bool>& gInternetSuspended = gInternetPaused;

// The multiplier of all HTTP time-outs: 1 at start; the theater's "Long timeouts" option sets 3.
extern std::atomic<int> gHttpTimeoutFactor;

// Below this much free space on the images drive no request is made: 128 MiB.
constexpr qint64 kMinImagesDriveFreeBytes = 134217728;

// True while requests are refused: paused, or less than kMinImagesDriveFreeBytes free on the
// drive of the images folder (a negative value counts as less). `TkxHTTP::IsOffline` is the
// same test.
bool IsWebAccessBlocked();

// Whether the machine is connected (a network interface other than loopback is up).
bool IsInternetConnected();

// Seams for tests: what IsInternetConnected and the free-space test ask. An empty function
// restores the system's answer.
void SetConnectivityProbe(std::function<bool()> probe);
void SetImagesDriveFreeSpaceProbe(std::function<qint64()> probe);
