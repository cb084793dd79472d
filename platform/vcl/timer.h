#pragma once

// TTimer: the class library's timer component on the installed timer source (Qt timers, or
// the fake clock's in tests). It runs while Enabled, Interval > 0 and OnTimer is set; changing
// any of them restarts it. OnTimer runs on the thread that owns the timer (the main thread).

#include "platform/vcl/component.h"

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

    bool enabled_ = true;
    int interval_ = 1000;
    TNotifyEvent onTimer_;
    int id_ = 0;
};

}  // namespace vcl
