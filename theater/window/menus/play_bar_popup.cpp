/*
 * Builds the play bar's popup menu once, in the constructor, and from then on only moves check
 * marks and passes clicks to the host. The state itself stays with the host and the layout part,
 * so ShowPlayBarMenu has to run before the menu opens: the click handler works from the marks it
 * leaves. The five switches share one handler, which tells them apart by the item clicked.
 */
#include "theater/window/menus/play_bar_popup.h"

#include "platform/vcl/menus.h"

namespace {

vcl::TMenuItem* item(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name, const QString& caption)
{
    auto* made = new vcl::TMenuItem(owner);
    made->Name = QString::fromLatin1(name);
    made->SetCaption(caption);
    parent->Add(made);
    return made;
}

vcl::TPopupMenu* popupMenu(vcl::TComponent* owner)
{
    auto* menu = new vcl::TPopupMenu(owner);
    menu->Name = QStringLiteral("mnPlaybar");
    return menu;
}

}  // namespace

// Members initialise in the order the class declares them, so the menu exists before the first
// item is added to it, and the items appear in that same order with the layout submenu last.
TPlayBarPopup::TPlayBarPopup(vcl::TComponent* owner, TPlayerControls& bar, TPlayBarPopupHost& host,
                             std::function<void()> layoutChanged)
    : mnPlaybar(popupMenu(owner)),
      mnPlaybarMuteActive(item(owner, mnPlaybar->Items(), "mnPlaybarMuteActive", QStringLiteral("Mute"))),
      mnPlaybarEqualizerActive(
          item(owner, mnPlaybar->Items(), "mnPlaybarEqualizerActive", QStringLiteral("Equalizer"))),
      mnPlaybarAutogainActive(
          item(owner, mnPlaybar->Items(), "mnPlaybarAutogainActive", QStringLiteral("Automatic Gain"))),
      mnPlaybarSleepTimerActive(
          item(owner, mnPlaybar->Items(), "mnPlaybarSleepTimerActive", QStringLiteral("Sleep Timer"))),
      mnPlaybarExtPlayerActive(
          item(owner, mnPlaybar->Items(), "mnPlaybarExtPlayerActive", QStringLiteral("External Player"))),
      mnPlaybarLayout(item(owner, mnPlaybar->Items(), "mnPlaybarLayout", QStringLiteral("Layout"))),
      Layout(owner, mnPlaybarLayout, bar, std::move(layoutChanged)), host_(host)
{
    // The handlers keep a pointer to this object, so it must stay at its address for as long as
    // the items can be clicked.
    for (vcl::TMenuItem* each : {mnPlaybarMuteActive, mnPlaybarEqualizerActive, mnPlaybarAutogainActive,
                                 mnPlaybarSleepTimerActive, mnPlaybarExtPlayerActive})
        each->OnClick = [this, each](vcl::TComponent*) { mnPlaybarMuteActiveClick(each); };
}

void TPlayBarPopup::ShowPlayBarMenu()
{
    Layout.ShowPlayBarMenu();
    mnPlaybarMuteActive->SetChecked(host_.Muted());
    mnPlaybarEqualizerActive->SetChecked(host_.EqualizerEnabled());
    mnPlaybarAutogainActive->SetChecked(host_.AutoGain());
    mnPlaybarSleepTimerActive->SetChecked(host_.SleepTimerRunning());
    mnPlaybarExtPlayerActive->SetChecked(host_.ExtPlayerEnabled());
}

void TPlayBarPopup::mnPlaybarMuteActiveClick(vcl::TMenuItem* sender)
{
    if (!host_.Started())
        return;
    if (sender == mnPlaybarExtPlayerActive) {
        sender->SetChecked(!sender->Checked());
        host_.SetExtPlayerEnabled(sender->Checked());
    } else if (sender == mnPlaybarAutogainActive) {
        // The mark is read back after the toggle, so it shows what the host really did even if the
        // switch did not change.
        host_.ToggleAutoGain();
        sender->SetChecked(host_.AutoGain());
    } else if (sender == mnPlaybarSleepTimerActive) {
        host_.ToggleSleepTimer();
        sender->SetChecked(host_.SleepTimerRunning());
    } else {
        // Mute and equalizer are both written from their marks, whichever was clicked. With the
        // equalizer on and Mute clicked, the calls are SetMute(true) and
        // SetEqualizerEnabled(true), the second repeating the current state. This holds only while
        // the other mark is up to date.
        sender->SetChecked(!sender->Checked());
        host_.SetMute(mnPlaybarMuteActive->Checked());
        host_.SetEqualizerEnabled(mnPlaybarEqualizerActive->Checked());
    }
    host_.RedrawScreen();
}
