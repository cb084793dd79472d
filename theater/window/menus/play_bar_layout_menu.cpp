/*
 * Builds the play bar's layout menu and keeps its check marks and the bar's fields in step, in
 * both directions. ShowPlayBarMenu carries the bar's state to the items; a click settles the check
 * marks first, then writes the whole set back to the bar and calls the owner's callback. Between
 * clicks the marks act as a second copy of the bar's state, so ShowPlayBarMenu has to run after
 * the bar is changed elsewhere, or the next click writes the old values back.
 */
#include "theater/window/menus/play_bar_layout_menu.h"

#include "platform/vcl/menus.h"
#include "theater/views/player_controls.h"

namespace {

vcl::TMenuItem* item(vcl::TComponent* owner, vcl::TMenuItem* parent, const char* name, const char* caption)
{
    auto* made = new vcl::TMenuItem(owner);
    made->Name = QString::fromLatin1(name);
    made->SetCaption(QString::fromUtf8(caption));
    parent->Add(made);
    return made;
}

}  // namespace

// Members are initialised in the order the class declares them, so that order, not the one written
// here, decides the order in which items are added to the parent.
TPlayBarLayoutMenu::TPlayBarLayoutMenu(vcl::TComponent* owner, vcl::TMenuItem* parent, TPlayerControls& bar,
                                       std::function<void()> changed)
    : mnPlayBarLayout1(item(owner, parent, "mnPlayBarLayout1", "Layout 1")),
      mnPlaybarLayout2(item(owner, parent, "mnPlaybarLayout2", "Layout 2")),
      mnPlayBarButtonSize1(item(owner, parent, "mnPlayBarButtonSize1", "Small Buttons")),
      mnPlayBarButtonSize2(item(owner, parent, "mnPlayBarButtonSize2", "Medium Buttons")),
      mnPlayBarButtonSize3(item(owner, parent, "mnPlayBarButtonSize3", "Large Buttons")),
      mnPlayBarShowStop(item(owner, parent, "mnPlayBarShowStop", "Show Stop Button")),
      mnPlayBarShowMuteButton(item(owner, parent, "mnPlayBarShowMuteButton", "Show Mute Button")),
      mnPlayBarShowAutogainButton(item(owner, parent, "mnPlayBarShowAutogainButton", "Show Autogain Button")),
      mnPlayBarShowEqualizerButton(
          item(owner, parent, "mnPlayBarShowEqualizerButton", "Show Equalizer Button")),
      mnPlayBarShowExtPlayerButton(
          item(owner, parent, "mnPlayBarShowExtPlayerButton", "Show External Player Button")),
      mnPlayBarShowTimerButton(item(owner, parent, "mnPlayBarShowTimerButton", "Show Sleep Timer Button")),
      mnPlayBarShowBitrate(item(owner, parent, "mnPlayBarShowBitrate", "Show Bitrate")),
      mnPlayBarShowSongRating(item(owner, parent, "mnPlayBarShowSongRating", "Show Song Rating")), bar_(bar),
      changed_(std::move(changed))
{
    // One handler serves the whole menu and tells the items apart by pointer. The handlers hold
    // `this` while the items belong to `owner`, so this object must stay at its address for as
    // long as an item can be clicked.
    for (vcl::TMenuItem* each :
         {mnPlayBarLayout1, mnPlaybarLayout2, mnPlayBarButtonSize1, mnPlayBarButtonSize2,
          mnPlayBarButtonSize3, mnPlayBarShowStop, mnPlayBarShowMuteButton, mnPlayBarShowAutogainButton,
          mnPlayBarShowEqualizerButton, mnPlayBarShowExtPlayerButton, mnPlayBarShowTimerButton,
          mnPlayBarShowBitrate, mnPlayBarShowSongRating})
        each->OnClick = [this, each](vcl::TComponent*) { mnPlayBarShowExtPlayerButtonClick(each); };
    ShowPlayBarMenu();
}

void TPlayBarLayoutMenu::ShowPlayBarMenu()
{
    // A value outside the choices checks nothing in its group: with ButtonSize 0 the three size
    // items are all unchecked.
    mnPlayBarLayout1->SetChecked(bar_.Layout == 1);
    mnPlaybarLayout2->SetChecked(bar_.Layout == 2);
    mnPlayBarButtonSize1->SetChecked(bar_.ButtonSize == 1);
    mnPlayBarButtonSize2->SetChecked(bar_.ButtonSize == 2);
    mnPlayBarButtonSize3->SetChecked(bar_.ButtonSize == 3);
    mnPlayBarShowStop->SetChecked(bar_.ShowStop);
    mnPlayBarShowMuteButton->SetChecked(bar_.ShowMute);
    mnPlayBarShowAutogainButton->SetChecked(bar_.ShowAutoGain);
    mnPlayBarShowEqualizerButton->SetChecked(bar_.ShowEqualizer);
    mnPlayBarShowExtPlayerButton->SetChecked(bar_.ShowExtPlayer);
    mnPlayBarShowTimerButton->SetChecked(bar_.ShowTimer);
    mnPlayBarShowBitrate->SetChecked(bar_.ShowBitrate);
    mnPlayBarShowSongRating->SetChecked(bar_.ShowSongRating);
    enableForLayout();
}

void TPlayBarLayoutMenu::enableForLayout()
{
    // Reads the check mark, not the bar, so the layout items must be set before this runs.
    // Disabled items keep their marks, and a size picked in layout 2 is still there after a switch
    // to layout 1 and back.
    const bool layout2 = mnPlaybarLayout2->Checked();
    for (vcl::TMenuItem* each : {mnPlayBarButtonSize1, mnPlayBarButtonSize2, mnPlayBarButtonSize3,
                                 mnPlayBarShowBitrate, mnPlayBarShowSongRating})
        each->SetEnabled(layout2);
}

void TPlayBarLayoutMenu::mnPlayBarShowExtPlayerButtonClick(vcl::TMenuItem* sender)
{
    // The two layouts and the three sizes are each one choice: the clicked one is the choice.
    if (sender == mnPlayBarLayout1 || sender == mnPlaybarLayout2) {
        // Comparing with the sender, instead of inverting, keeps a choice checked when it is
        // clicked again.
        mnPlayBarLayout1->SetChecked(sender == mnPlayBarLayout1);
        mnPlaybarLayout2->SetChecked(sender == mnPlaybarLayout2);
    } else if (sender == mnPlayBarButtonSize1 || sender == mnPlayBarButtonSize2
               || sender == mnPlayBarButtonSize3) {
        mnPlayBarButtonSize1->SetChecked(sender == mnPlayBarButtonSize1);
        mnPlayBarButtonSize2->SetChecked(sender == mnPlayBarButtonSize2);
        mnPlayBarButtonSize3->SetChecked(sender == mnPlayBarButtonSize3);
    } else {
        sender->SetChecked(!sender->Checked());
    }
    bar_.Layout = mnPlaybarLayout2->Checked() ? 2 : 1;
    // Size 3 is also the fallback: if no size item is checked, a click on "Show Stop Button"
    // stores 3 here.
    bar_.ButtonSize = mnPlayBarButtonSize1->Checked() ? 1 : mnPlayBarButtonSize2->Checked() ? 2 : 3;
    bar_.ShowStop = mnPlayBarShowStop->Checked();
    bar_.ShowMute = mnPlayBarShowMuteButton->Checked();
    bar_.ShowAutoGain = mnPlayBarShowAutogainButton->Checked();
    bar_.ShowEqualizer = mnPlayBarShowEqualizerButton->Checked();
    bar_.ShowExtPlayer = mnPlayBarShowExtPlayerButton->Checked();
    bar_.ShowTimer = mnPlayBarShowTimerButton->Checked();
    bar_.ShowBitrate = mnPlayBarShowBitrate->Checked();
    bar_.ShowSongRating = mnPlayBarShowSongRating->Checked();
    enableForLayout();
    // Comes last so that the callback finds the bar and the menu already updated; an empty
    // callback is allowed.
    if (changed_)
        changed_();
}
