/*
 * Shows the media-key switches of the settings record as check boxes and radio buttons and writes
 * clicks back to it. The constructor only makes and connects the controls; ReadSettings fills
 * them. Two handlers cover all clicks: one for the main and background switches, one for
 * everything in the functions group. Both update the record first and then call the owner's
 * callback, whose flag tells which kind of switch changed.
 */
#include "theater/window/options/mm_keys_page.h"

#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;
using vcl::TCheckBox;
using vcl::TGroupBox;
using vcl::TRadioButton;

// Of each radio pair only one half is taken over, since the other is its opposite. The
// fast-forward and rewind values are not passed on.
TMediaKeyOptions MediaKeyOptionsOf(const TKeysSettings& k)
{
    TMediaKeyOptions o;
    o.Use = k.MMUse;
    o.Hook = k.MMHook;
    o.Mute = k.MMMute;
    o.VolumeDown = k.MMVolumeDown;
    o.VolumeUp = k.MMVolumeUp;
    o.NextTrack = k.MMNextTrack;
    o.PrevTrack = k.MMPrevTrack;
    o.Stop = k.MMStop;
    o.PlayPause = k.MMPlayPause;
    o.Play = k.MMPlay;
    o.Pause = k.MMPause;
    o.StopAsPause = k.MMStopAsPause;
    o.PauseOnly = k.MMPausePauseOnly;
    return o;
}

// ReadSettings has to run before the user can click anything: a handler stores the state of all
// the controls it covers, so unfilled boxes would overwrite the record.
TMMKeysPage::TMMKeysPage(vcl::TWinControl* parent, TKeysSettings& keys, TChanged changed)
    : keys_(keys), changed_(std::move(changed))
{
    cbMMUse = MakeOptionControl<TCheckBox>(
        parent, "cbMMUse", Bounds(12, 10, 520, 22),
        QStringLiteral("Activate multimedia keyboard + remote control support"));
    cbMMHook = MakeOptionControl<TCheckBox>(
        parent, "cbMMHook", Bounds(32, 34, 600, 22),
        QStringLiteral(
            "Handle events also when Zorvane is in the background (does not have the input focus)"));
    gbMMFunctions = MakeOptionControl<TGroupBox>(parent, "gbMMFunctions", Bounds(12, 64, 660, 300),
                                                 QStringLiteral("Functions"));
    // Parents its boxes to gbMMFunctions, so it can be used only once that group exists, and x and
    // y count from the group's corner.
    const auto box = [this](const char* name, int x, int y, const char* caption) {
        return MakeOptionControl<TCheckBox>(gbMMFunctions, name, Bounds(x, y, 260, 22),
                                            QString::fromLatin1(caption));
    };
    cbMMPlayPause = box("cbMMPlayPause", 12, 22, "Play/Pause");
    cbMMPlay = box("cbMMPlay", 12, 46, "Play");
    cbMMPause = box("cbMMPause", 12, 70, "Pause");
    // Each radio pair on a parent of its own: the buttons of one parent are one group.
    gbMMPauseAction = MakeOptionControl<TGroupBox>(gbMMFunctions, "gbMMPauseAction", Bounds(32, 92, 260, 58));
    rbMMPausePlayPause = MakeOptionControl<TRadioButton>(
        gbMMPauseAction, "rbMMPausePlayPause", Bounds(8, 8, 240, 20), QStringLiteral("acts as Play/Pause"));
    rbMMPausePauseOnly = MakeOptionControl<TRadioButton>(
        gbMMPauseAction, "rbMMPausePauseOnly", Bounds(8, 30, 240, 20), QStringLiteral("pauses only"));
    cbMMStop = box("cbMMStop", 12, 156, "Stop");
    gbMMStopAction = MakeOptionControl<TGroupBox>(gbMMFunctions, "gbMMStopAction", Bounds(32, 178, 260, 58));
    rbMMStopAsPause = MakeOptionControl<TRadioButton>(gbMMStopAction, "rbMMStopAsPause",
                                                      Bounds(8, 8, 240, 20), QStringLiteral("pauses"));
    rbMMStopAsStop = MakeOptionControl<TRadioButton>(gbMMStopAction, "rbMMStopAsStop", Bounds(8, 30, 240, 20),
                                                     QStringLiteral("stops"));
    cbMMNextTrack = box("cbMMNextTrack", 330, 22, "Next Track");
    cbMMPrevTrack = box("cbMMPrevTrack", 330, 46, "Previous Track");
    cbMMVolumeUp = box("cbMMVolumeUp", 330, 70, "Volume Up");
    cbMMVolumeDown = box("cbMMVolumeDown", 330, 94, "Volume Down");
    cbMMMute = box("cbMMMute", 330, 118, "Mute");
    cbMMFastForward = box("cbMMFastForward", 330, 156, "Fast Forward");
    cbMMRewind = box("cbMMRewind", 330, 180, "Rewind");
    cbMMFastForwardWhenHeldDown = box("cbMMFastForwardWhenHeldDown", 330, 204, "Fast Forward when held down");
    cbMMRewindWhenHeldDown = box("cbMMRewindWhenHeldDown", 330, 228, "Rewind when held down");
    // Disabled one by one, so these two stay locked when the whole group is enabled. Their values
    // still pass through forEachKeyBox and are kept unchanged.
    cbMMFastForward->SetEnabled(false);
    cbMMRewind->SetEnabled(false);

    cbMMUse->OnClick = [this](vcl::TComponent*) { cbMMUseClick(); };
    cbMMHook->OnClick = [this](vcl::TComponent*) { cbMMUseClick(); };
    // Only the control matters here; the reference to its value is ignored.
    forEachKeyBox([this](TCheckBox* control, bool&) {
        control->OnClick = [this](vcl::TComponent*) { cbMMOnActivateHandler(); };
    });
    for (TRadioButton* button : {rbMMPausePlayPause, rbMMPausePauseOnly, rbMMStopAsPause, rbMMStopAsStop})
        button->OnClick = [this](vcl::TComponent*) { cbMMOnActivateHandler(); };
}

// The one place that pairs a box with its value. Connecting, filling and storing all go through
// it, so a new key's box added here gets all three. The value is passed by reference, which lets
// the same list serve reading and writing.
template <class F>
void TMMKeysPage::forEachKeyBox(F&& f)
{
    f(cbMMPlayPause, keys_.MMPlayPause);
    f(cbMMPlay, keys_.MMPlay);
    f(cbMMPause, keys_.MMPause);
    f(cbMMStop, keys_.MMStop);
    f(cbMMNextTrack, keys_.MMNextTrack);
    f(cbMMPrevTrack, keys_.MMPrevTrack);
    f(cbMMVolumeUp, keys_.MMVolumeUp);
    f(cbMMVolumeDown, keys_.MMVolumeDown);
    f(cbMMMute, keys_.MMMute);
    f(cbMMFastForward, keys_.MMFastForward);
    f(cbMMRewind, keys_.MMRewind);
    f(cbMMFastForwardWhenHeldDown, keys_.MMFastForwardWhenHeldDown);
    f(cbMMRewindWhenHeldDown, keys_.MMRewindWhenHeldDown);
}

void TMMKeysPage::ReadSettings()
{
    cbMMUse->SetChecked(keys_.MMUse);
    cbMMHook->SetChecked(keys_.MMHook);
    // Copies record to box; cbMMOnActivateHandler uses the same list in the other direction.
    forEachKeyBox([](TCheckBox* control, bool& value) { control->SetChecked(value); });
    (keys_.MMPausePauseOnly ? rbMMPausePauseOnly : rbMMPausePlayPause)->SetChecked(true);
    (keys_.MMStopAsPause ? rbMMStopAsPause : rbMMStopAsStop)->SetChecked(true);
    // Called after cbMMUse is filled, because the enabled state is taken from that box.
    enableControls();
}

void TMMKeysPage::enableControls()
{
    const bool use = cbMMUse->Checked();
    // cbMMHook lies outside the functions group, so it is switched separately.
    cbMMHook->SetEnabled(use);
    gbMMFunctions->SetEnabled(use);
}

void TMMKeysPage::cbMMUseClick()
{
    // The record is complete before the owner is told, so the owner can read the new switches from
    // it.
    keys_.MMUse = cbMMUse->Checked();
    keys_.MMHook = cbMMHook->Checked();
    enableControls();
    // An empty callback is allowed; calling an empty std::function would throw.
    if (changed_)
        changed_(true);
}

// Does not ask which control was clicked: it stores all boxes and both radio pairs each time.
void TMMKeysPage::cbMMOnActivateHandler()
{
    forEachKeyBox([](TCheckBox* control, bool& value) { value = control->Checked(); });
    // Both halves of each pair are kept, as the page shows them.
    keys_.MMPausePauseOnly = rbMMPausePauseOnly->Checked();
    // Derived by negation, so exactly one half of the pair is true: with "pauses only" checked,
    // MMPausePauseOnly is true and this is false. The stop pair works the same way.
    keys_.MMPausePlayPause = !keys_.MMPausePauseOnly;
    keys_.MMStopAsPause = rbMMStopAsPause->Checked();
    keys_.MMStopAsStop = !keys_.MMStopAsPause;
    if (changed_)
        changed_(false);
}
