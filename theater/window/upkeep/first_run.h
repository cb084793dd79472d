#pragma once

// A new user's way in: on the first start for the user account the first-run wizard opens one
// second after the start-up (a window that closes before then stops tmHello, and the wizard
// waits for the next start), and once it has closed the program records that it has run (a
// value of the user's settings store) and checks at once whether the library is empty. A later
// start leaves the wizard out and checks the library two seconds after the start-up (the
// background timers' tmBasicCheck). tmHello is a vcl::TTimer, so the delay runs on the
// replaceable clock. Window thread only.

#include "platform/vcl/component.h"

class TkxIniFile;

namespace vcl {
class TTimer;
}

class TFirstRunHost {
public:
    virtual ~TFirstRunHost() = default;

    // The wizard, shown modally; returns when it has closed.
    virtual void ShowWizard() = 0;
    // The empty-library check, at once (TBackgroundTimers::tmBasicCheckTimer).
    virtual void BasicCheckNow() = 0;
    // The later start's path: "/Play" and the empty-library check two seconds on.
    virtual void LaterStart() = 0;
};

class TFirstRun : public vcl::TComponent {
public:
    static constexpr int kHelloMs = 1000;

    // The has-run marker's place in the settings store.
    static constexpr const char* kSection = "FirstRun";
    static constexpr const char* kKey = "HasRun";

    TFirstRun(vcl::TComponent* owner, TFirstRunHost& host, TkxIniFile& settings);

    // Off until Start finds a first start.
    vcl::TTimer* tmHello;

    // Whether the program has run for this user account before.
    bool HasRun() const;
    // The end of the delayed start-up: tmHello on the first start, otherwise the later start.
    void Start();
    // Nothing unless tmHello is on: it stops, the wizard runs, the marker is written and the
    // empty-library check follows at once.
    void tmHelloTimer();

private:
    TFirstRunHost& host_;
    TkxIniFile& settings_;
};
