/*
 * Chooses at the end of start-up between the wizard and the ordinary start, with one integer in
 * the settings store as the marker. Start either hands over to the host or arms a timer whose
 * single tick does the rest.
 */
#include "theater/window/upkeep/first_run.h"

#include "foundation/system/settings_store.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/timer.h"

TFirstRun::TFirstRun(vcl::TComponent* owner, TFirstRunHost& host, TkxIniFile& settings)
    : vcl::TComponent(owner), host_(host), settings_(settings)
{
    tmHello = NewStoppedTimer(this, kHelloMs, [this](vcl::TComponent*) { tmHelloTimer(); });
}

bool TFirstRun::HasRun() const
{
    return settings_.ReadSectionInteger(QString::fromLatin1(kSection), QString::fromLatin1(kKey), 0) != 0;
}

void TFirstRun::Start()
{
    if (HasRun())
        host_.LaterStart();
    else
        tmHello->SetEnabled(true);
}

void TFirstRun::tmHelloTimer()
{
    if (!tmHello->Enabled())
        return;
    // Stopped before the modal wizard, whose message loop could otherwise deliver another tick and
    // open it twice.
    tmHello->SetEnabled(false);
    host_.ShowWizard();
    // Written only after the wizard has returned, so a program ended while it is open shows it
    // again next time.
    settings_.WriteSectionInteger(QString::fromLatin1(kSection), QString::fromLatin1(kKey), 1);
    host_.BasicCheckNow();
}
