/*
 * Makes timers that stay idle until RestartTimer, whose off-then-on switch begins the interval
 * afresh even while one is running.
 */
#include "theater/window/base/timer.h"

#include "platform/vcl/timer.h"

vcl::TTimer* NewStoppedTimer(vcl::TComponent* owner, int intervalMs, vcl::TNotifyEvent onTimer)
{
    auto* timer = new vcl::TTimer(owner);
    timer->SetEnabled(false);
    timer->SetInterval(intervalMs);
    timer->SetOnTimer(std::move(onTimer));
    return timer;
}

void RestartTimer(vcl::TTimer* timer)
{
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}
