/*
 * Builds timers that fire once per start and lets callers begin the wait again.
 */
#include "studio/window/studio_one_shot.h"

#include "platform/vcl/timer.h"

vcl::TTimer* StudioOneShot(vcl::TComponent* owner, const char* name, int interval, std::function<void()> fire)
{
    auto* timer = new vcl::TTimer(owner);
    timer->Name = QLatin1String(name);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    timer->SetOnTimer([timer, fire = std::move(fire)](vcl::TComponent*) {
        // Stopping first lets fire() restart this same timer; stopping afterwards would cancel
        // that restart.
        timer->SetEnabled(false);
        fire();
    });
    return timer;
}

void RestartStudioTimer(vcl::TTimer* timer)
{
    timer->SetEnabled(false);
    timer->SetEnabled(true);
}
