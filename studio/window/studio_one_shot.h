#pragma once

// The studio window's one-shot timers: named, stopped until started, and stopped again before
// they fire, so a restart waits the whole interval anew.

#include <functional>

namespace vcl {
class TComponent;
class TTimer;
}  // namespace vcl

vcl::TTimer* StudioOneShot(vcl::TComponent* owner, const char* name, int interval,
                           std::function<void()> fire);
// Starts the wait from now, whether or not it was running.
void RestartStudioTimer(vcl::TTimer* timer);
