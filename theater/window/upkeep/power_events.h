#pragma once

// What the theater window and the mini player do when the machine goes to sleep and wakes
// (WM_POWERBROADCAST, sent by foundation/system/sleep_watch.h while the login manager's
// "delay" lock holds the sleep back until the handlers are done):
// - suspend: the upkeep timers stop and playback pauses; the mini player notes in its
//   settings that it must come back ("Restart" of "MiniPlayer") and closes;
// - resume: the timers run again, disk events are ignored for 5 s (the disks come back with a
//   burst of changes that are none), and the theater starts a mini player that noted "Restart".
// Window thread only.

#include "platform/win/win_types.h"

#include <cstdint>

// The window timers that sleep and waking stop and start.
enum class TPowerTimer {
    DirtyCheck,
    MousePosCheck,
    MiniPlayerUpdate,
    Fade,
    AutosaveCheck,
    ImgCacheFlushCheck,
    UpdateImageCacheInfo
};

class TPowerHost {
public:
    virtual ~TPowerHost() = default;
    virtual bool TheaterMode() const = 0;  // false in the mini player
    virtual void SetTimerEnabled(TPowerTimer timer, bool enabled) = 0;
    // tmImgCacheFlushCheck with the interval and option it had at the first show.
    virtual void StartImageCacheFlushCheck() = 0;
    // The visualisation back in its box when it fills the window.
    virtual void ReturnVisualisationToBox() = 0;
    virtual bool EnginePaused() const = 0;
    virtual void PauseCurrentDeck() = 0;
    // "Restart" of section "MiniPlayer" in the settings store.
    virtual bool ReadMiniPlayerRestart() = 0;
    virtual void WriteMiniPlayerRestart(bool restart) = 0;
    virtual void StartMiniPlayer() = 0;
    virtual void CloseWindow() = 0;
};

class TPowerEvents {
public:
    static constexpr int kIgnoreDiskEventsMs = 5000;

    explicit TPowerEvents(TPowerHost& host) : host_(host) {}

    // Suspend for 4 and 5, resume for 6, 7, 8 and 18; other events are ignored. Answers whether
    // the event was one of those.
    bool HandlePowerBroadcast(win::WPARAM event);
    void PowerSuspend();
    // Only after a suspend.
    void PowerResume();

    // Disk events arriving now are to be ignored (within 5 s after waking).
    bool IgnoringDiskEvents() const;
    bool Suspended = false;

private:
    TPowerHost& host_;
    std::int64_t ignoreDiskEventsUntil_ = -1;
};
