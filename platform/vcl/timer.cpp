#include "platform/vcl/timer.h"

#include "platform/vcl/clock/clock.h"

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{}

TTimer::~TTimer()
{
    if (id_)
        Timers().StopTimer(id_);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    update();
}

void TTimer::SetInterval(int interval)
{
    if (interval == interval_)
        return;
    interval_ = interval;
    update();
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    update();
}

void TTimer::update()
{
    if (id_) {
        Timers().StopTimer(id_);
        id_ = 0;
    }
    if (enabled_ && interval_ > 0 && onTimer_)
        id_ = Timers().StartTimer(interval_, [this] {
            // The handler may disable or free nothing but itself; copy it first.
            const TNotifyEvent handler = onTimer_;
            if (handler)
                handler(this);
        });
}

}  // namespace vcl
