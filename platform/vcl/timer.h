#pragma once

// TTimer: the class library's timer component on the installed timer source (Qt timers, or
// the fake clock's in tests). It runs while Enabled, Interval > 0 and OnTimer is set; changing
// any of them restarts it on the source installed then. It always stops on the source it was
// started on (nothing when that one is gone). OnTimer runs on the thread that owns the timer
// (the main thread).

#include "platform/vcl/clock/clock.h"
#include "platform/vcl/component.h"

#include <memory>

namespace vcl {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    int Interval() const { return interval_; }
    void SetInterval(int interval);
    void SetOnTimer(TNotifyEvent handler);
    // True while the timer actually runs.
    bool Running() const { return id_ != 0; }

private:
    void update();
    void stop();

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    int id_ = 0;
    std::weak_ptr<TimerSource* const> source_;  // the one that runs id_
};

}  // namespace vcl
