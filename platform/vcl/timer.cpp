/*
 * Runs one timer on the installed source while the settings allow it. The setters end in update,
 * which stops the old timer and starts a new one, so a change begins a full new interval.
 */
#include "platform/vcl/timer.h"

#include "platform/vcl/clock/clock.h"

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner)
{}

TTimer::~TTimer()
{
    // The started callback captures this, so it must not outlive the object.
    stop();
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

void TTimer::stop()
{
    if (!id_)
        return;
    // A source that is gone cannot be locked; the id is then just forgotten.
    if (const auto source = source_.lock())
        (*source)->StopTimer(id_);
    id_ = 0;
    source_.reset();
}

void TTimer::update()
{
    stop();
    if (!(enabled_ && interval_ > 0 && onTimer_))
        return;
    TimerSource& timers = Timers();
    id_ = timers.StartTimer(interval_, [this] {
        // The handler may disable or free nothing but itself; copy it first.
        const TNotifyEvent handler = onTimer_;
        if (handler)
            handler(this);
    });
    source_ = timers.Handle();
}

}  // namespace vcl
