#pragma once

// The sleep timer of the "Audio" options: started, it counts the chosen minutes down once a
// second (tmSuspend, on the replaceable clock) and at zero stops and does its action once:
// pause what plays, suspend or hibernate the machine, or close the program (and then shut the
// machine down or log the user off). It is never stored as running; the action ("Mode") and
// the minutes ("SuspendTimeout") are the settings' SleepTimer values it is given.
//
// "Pause" pauses only what plays: with nothing playing it changes nothing, so a timer never
// starts the music it was meant to stop. Window thread only.

#include "platform/vcl/component.h"
#include "theater/window/base/settings.h"

#include <QString>

namespace vcl {
class TTimer;
}

// The settings' "SleepTimer" values: the action ("Mode") and the minutes.
using TSleepTimerSettings = decltype(TTheaterSettings::SleepTimer);

enum class TSleepAction { Pause = 1, Exit = 2, Suspend = 3, Hibernate = 4, Shutdown = 5, Logoff = 6 };

class TSleepTimerHost {
public:
    virtual ~TSleepTimerHost() = default;
    virtual bool Closing() const = 0;  // gAppState above 1
    // A deck plays and is not paused; PausePlayback is the theater's pause.
    virtual bool Playing() const = 0;
    virtual void PausePlayback() = 0;
    // The login manager's answers and requests (CanSuspend, CanHibernate, SuspendSystem).
    virtual bool CanSuspend() = 0;
    virtual bool CanHibernate() = 0;
    virtual void SuspendSystem(bool hibernate) = 0;
    virtual void HideOptionsWindow() = 0;  // when visible
    // The button's caption, the remaining-time label and the play bar (a redraw) follow.
    virtual void SleepTimerChanged() = 0;
    // Exit, Shutdown, Logoff: the window's close handler runs (settings saved) knowing the
    // timer closed it; Shutdown and Logoff then ask ExitWindowsSession; the message loop ends.
    virtual void CloseBySleepTimer(TSleepAction action) = 0;
};

class TSleepTimer : public vcl::TComponent {
public:
    static constexpr int kTickMs = 1000;
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 240;

    TSleepTimer(vcl::TComponent* owner, TSleepTimerHost& host, TSleepTimerSettings& settings);

    vcl::TTimer* tmSuspend;  // owned, off until started

    bool Running() const;
    int SecondsLeft() const { return secondsLeft_; }
    QString ButtonCaption() const;  // "Stop" while running, else "Start"
    QString RemainingText() const;  // the time left as a duration, empty when stopped

    // Whether the action's button is enabled: standby and hibernation only when the system
    // offers them.
    bool ActionAvailable(TSleepAction action);
    void SetAction(TSleepAction action);

    void ToggleSleepTimer();
    // New minutes (kept to 1..240); a running timer starts over with them.
    void spSuspendTimeoutChange(int minutes);
    void tmSuspendTimer();

private:
    void start();

    TSleepTimerHost& host_;
    TSleepTimerSettings& settings_;
    int secondsLeft_ = 0;
};
