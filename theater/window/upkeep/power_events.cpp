/*
 * Turns sleep and wake events into stopped and restarted timers, paused playback and a mini player
 * that closes and comes back. Suspended joins the two halves: PowerSuspend sets it and PowerResume
 * clears it, so when several resume events follow one sleep only the first takes effect. The
 * restart marker is written in mini player mode and read back in theater mode.
 */
#include "theater/window/upkeep/power_events.h"

#include "foundation/system/system_services.h"
#include "foundation/text/log.h"

bool TPowerEvents::HandlePowerBroadcast(win::WPARAM event)
{
    switch (event) {
    case 4:  // suspend
    case 5:  // standby
        PowerSuspend();
        return true;
    case 6:  // resume critical
    case 7:  // resume suspend
    case 8:  // resume standby
    case 18:  // resume automatic
        PowerResume();
        return true;
    default:
        return false;
    }
}

void TPowerEvents::PowerSuspend()
{
    LogLine(QStringLiteral("PMSuspend"));
    Suspended = true;
    host_.SetTimerEnabled(TPowerTimer::DirtyCheck, false);
    host_.SetTimerEnabled(TPowerTimer::MousePosCheck, false);
    host_.ReturnVisualisationToBox();
    // Playback paused here stays paused on waking, as PowerResume makes no call to start it.
    if (!host_.EnginePaused())
        host_.PauseCurrentDeck();
    for (TPowerTimer timer : {TPowerTimer::MiniPlayerUpdate, TPowerTimer::Fade, TPowerTimer::AutosaveCheck,
                              TPowerTimer::ImgCacheFlushCheck, TPowerTimer::UpdateImageCacheInfo})
        host_.SetTimerEnabled(timer, false);
    if (!host_.TheaterMode()) {
        host_.WriteMiniPlayerRestart(true);
        host_.CloseWindow();
    }
}

void TPowerEvents::PowerResume()
{
    if (!Suspended)
        return;
    LogLine(QStringLiteral("PMWakeUp"));
    host_.SetTimerEnabled(TPowerTimer::DirtyCheck, true);
    host_.SetTimerEnabled(TPowerTimer::MousePosCheck, true);
    const bool theater = host_.TheaterMode();
    if (theater) {
        host_.SetTimerEnabled(TPowerTimer::UpdateImageCacheInfo, true);
        host_.StartImageCacheFlushCheck();
        host_.SetTimerEnabled(TPowerTimer::AutosaveCheck, true);
    } else {
        host_.SetTimerEnabled(TPowerTimer::MiniPlayerUpdate, true);
    }
    // Waking at 100,000 ms ignores disk events up to 104,999. Before the first resume the field is
    // -1, so none are ignored.
    ignoreDiskEventsUntil_ = GetTimeMs64() + kIgnoreDiskEventsMs;
    if (theater && host_.ReadMiniPlayerRestart()) {
        host_.StartMiniPlayer();
        // Cleared once used, so a later wake starts the mini player only if it has set the marker
        // again.
        host_.WriteMiniPlayerRestart(false);
    }
    Suspended = false;
}

bool TPowerEvents::IgnoringDiskEvents() const
{
    return GetTimeMs64() < ignoreDiskEventsUntil_;
}
