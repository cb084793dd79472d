#pragma once

// The theater window parts' timers: made stopped, with their interval and handler, owned by the
// part (a vcl::TComponent owner), and restarted by every new trigger.

#include "platform/vcl/component.h"

namespace vcl {
class TTimer;
}

// A new timer of owner, not running.
vcl::TTimer* NewStoppedTimer(vcl::TComponent* owner, int intervalMs, vcl::TNotifyEvent onTimer);
// Starts the timer's full interval again (stopped first when it runs).
void RestartTimer(vcl::TTimer* timer);
