/*
 * Counts down a set number of minutes and then carries out the chosen action through the host.
 * ToggleSleepTimer and a changed time both go through start, and the timer's enabled state is the
 * sole record of whether a countdown runs. The host is told of every change, so the caption and
 * remaining time can be read afresh.
 */
#include "theater/window/playback/sleep_timer.h"

#include "foundation/text/formatting.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

#include <algorithm>

TSleepTimer::TSleepTimer(vcl::TComponent* owner, TSleepTimerHost& host, TSleepTimerSettings& settings)
    : vcl::TComponent(owner),
      tmSuspend(NewStoppedTimer(this, kTickMs, [this](vcl::TComponent*) { tmSuspendTimer(); })), host_(host),
      settings_(settings)
{}

bool TSleepTimer::Running() const
{
    return tmSuspend->Enabled();
}

QString TSleepTimer::ButtonCaption() const
{
    return Running() ? QStringLiteral("Stop") : QStringLiteral("Start");
}

QString TSleepTimer::RemainingText() const
{
    return Running() ? FormatDuration(secondsLeft_, true, true, false) : QString();
}

bool TSleepTimer::ActionAvailable(TSleepAction action)
{
    switch (action) {
    case TSleepAction::Suspend:
        return host_.CanSuspend();
    case TSleepAction::Hibernate:
        return host_.CanHibernate();
    default:
        return true;
    }
}

void TSleepTimer::SetAction(TSleepAction action)
{
    // Mode is read only when the countdown ends, so a change midway applies to the countdown
    // already running.
    settings_.Mode = static_cast<int>(action);
}

void TSleepTimer::start()
{
    // 30 minutes give 1800, and each tick takes one off.
    secondsLeft_ = settings_.SuspendTimeout * 60;
    RestartTimer(tmSuspend);
}

void TSleepTimer::ToggleSleepTimer()
{
    if (host_.Closing())
        return;
    if (Running()) {
        tmSuspend->SetEnabled(false);
        secondsLeft_ = 0;
    } else {
        start();
    }
    host_.SleepTimerChanged();
}

void TSleepTimer::spSuspendTimeoutChange(int minutes)
{
    settings_.SuspendTimeout = std::clamp(minutes, kMinMinutes, kMaxMinutes);
    if (!Running())
        return;
    // A new time restarts the full countdown; time already elapsed is not deducted.
    start();
    host_.SleepTimerChanged();
}

void TSleepTimer::tmSuspendTimer()
{
    if (!Running())
        return;
    // The floor of 0 makes a stored timeout of 0 act on the first tick.
    secondsLeft_ = std::max(secondsLeft_ - 1, 0);
    if (secondsLeft_ > 0) {
        host_.SleepTimerChanged();
        return;
    }
    // Stopping first lets the host see an ended countdown and keeps the action from running twice.
    tmSuspend->SetEnabled(false);
    host_.SleepTimerChanged();
    host_.HideOptionsWindow();
    const auto action = static_cast<TSleepAction>(settings_.Mode);
    switch (action) {
    case TSleepAction::Pause:
        if (host_.Playing())
            host_.PausePlayback();
        break;
    case TSleepAction::Suspend:
    case TSleepAction::Hibernate:
        host_.SuspendSystem(action == TSleepAction::Hibernate);
        break;
    case TSleepAction::Exit:
    case TSleepAction::Shutdown:
    case TSleepAction::Logoff:
        host_.CloseBySleepTimer(action);
        break;
    }
}
