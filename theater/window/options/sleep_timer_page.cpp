/*
 * Builds the sleep timer's controls from saved settings and passes the user's changes straight to
 * a TSleepTimer. The timer holds the state and supplies the texts; ShowTimerState copies them to
 * the button and the label after a change of minutes or a toggle.
 */
#include "theater/window/options/sleep_timer_page.h"

#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

namespace {

struct TActionControl {
    TSleepAction action;
    const char* name;
    const char* caption;
};

// The order here is both the order on screen and the index into rbSleepAction.
constexpr std::array<TActionControl, 6> kActions = {{
    {TSleepAction::Pause, "rbSleepActionPause", "Pause"},
    {TSleepAction::Exit, "rbSleepActionExit", "Exit Zorvane"},
    {TSleepAction::Suspend, "rbSleepActionSuspend", "Suspend"},
    {TSleepAction::Hibernate, "rbSleepActionHibernate", "Hibernate"},
    {TSleepAction::Shutdown, "rbSleepActionShutdown", "Shutdown"},
    {TSleepAction::Logoff, "rbSleepActionLogoff", "Logoff User"},
}};

}  // namespace

TSleepTimerPage::TSleepTimerPage(vcl::TWinControl* parent, TSleepTimer& timer,
                                 const TSleepTimerSettings& settings)
    : timer_(timer)
{
    auto* actions = MakeOptionControl<vcl::TGroupBox>(parent, "gbSleepAction", Bounds(8, 8, 220, 176),
                                                      QStringLiteral("Action"));
    // Rows are 25 apart: the third entry, Suspend with i = 2, gets top 20 + 50 = 70.
    for (size_t i = 0; i < kActions.size(); ++i) {
        const TActionControl& a = kActions[i];
        auto* button = MakeOptionControl<vcl::TRadioButton>(
            actions, a.name, Bounds(12, 20 + int(i) * 25, 200, 22), QString::fromLatin1(a.caption));
        button->SetEnabled(timer_.ActionAvailable(a.action));
        // Checked before OnClick is attached, so showing the saved action does not call SetAction.
        button->SetChecked(settings.Mode == int(a.action));
        button->OnClick = [this, action = a.action](vcl::TComponent*) { timer_.SetAction(action); };
        rbSleepAction[i] = button;
    }
    MakeOptionControl<vcl::TLabel>(parent, "", Bounds(240, 16, 60, 18), QStringLiteral("Minutes:"));
    spSuspendTimeout = MakeOptionControl<vcl::TSpinEdit>(parent, "spSuspendTimeout", Bounds(304, 12, 70, 24));
    // The range goes in before the value, so the saved minutes meet the timer's limits, not the
    // control's defaults.
    spSuspendTimeout->SetRange(TSleepTimer::kMinMinutes, TSleepTimer::kMaxMinutes);
    spSuspendTimeout->SetValue(settings.SuspendTimeout);
    spSuspendTimeout->OnChange = [this](vcl::TComponent*) {
        timer_.spSuspendTimeoutChange(spSuspendTimeout->Value());
        ShowTimerState();
    };
    btnToggleSleepTimer
        = MakeOptionControl<vcl::TButton>(parent, "btnToggleSleepTimer", Bounds(240, 44, 90, 26));
    btnToggleSleepTimer->OnClick = [this](vcl::TComponent*) {
        timer_.ToggleSleepTimer();
        ShowTimerState();
    };
    lblSleepRemainingTime
        = MakeOptionControl<vcl::TLabel>(parent, "lblSleepRemainingTime", Bounds(240, 78, 140, 18));
    // The button was made without a caption and gets its first one here.
    ShowTimerState();
}

void TSleepTimerPage::ShowTimerState()
{
    btnToggleSleepTimer->SetCaption(timer_.ButtonCaption());
    lblSleepRemainingTime->SetCaption(timer_.RemainingText());
}
