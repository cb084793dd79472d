#pragma once

// The timers the theater window's parts own: off until started, on the replaceable clock.

#include "platform/vcl/component.h"

namespace vcl {
class TTimer;
}

// A timer owned by `owner`, disabled, with its interval and handler.
vcl::TTimer* NewPartTimer(vcl::TComponent* owner, int intervalMs, vcl::TNotifyEvent onTimer);
