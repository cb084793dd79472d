#pragma once

// The "Audio" options page's sleep timer controls: the action at the end (standby and
// hibernation only when the system offers them), the minutes, the start/stop button and the
// time left. What the timer does is TSleepTimer's (playback/sleep_timer.h). Window thread only.

#include "theater/window/playback/sleep_timer.h"

#include <array>

namespace vcl {
class TButton;
class TLabel;
class TRadioButton;
class TSpinEdit;
class TWinControl;
}  // namespace vcl

class TSleepTimerPage {
public:
    // The controls are made on `parent` (owned by it) from the timer's settings.
    TSleepTimerPage(vcl::TWinControl* parent, TSleepTimer& timer, const TSleepTimerSettings& settings);

    // rbSleepActionPause .. rbSleepActionLogoff, by action - 1.
    std::array<vcl::TRadioButton*, 6> rbSleepAction {};
    vcl::TSpinEdit* spSuspendTimeout;
    vcl::TButton* btnToggleSleepTimer;
    vcl::TLabel* lblSleepRemainingTime;

    // The button's caption and the time left from the timer (each second and at a start or stop).
    void ShowTimerState();

private:
    TSleepTimer& timer_;
};
