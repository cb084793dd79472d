#pragma once

// The options page "Multimedia Keyboard + Remote Control" (inside "Keys"): whether the media keys
// act, also while another program has the focus, and which of them. The page edits the "Keys"
// values of the window's settings record and tells its owner after each change, which then
// hands the switches to the media keys and the background hook. The fast-forward and rewind
// boxes are kept and shown only (the first two cannot be changed). Window thread.

#include "theater/window/base/settings.h"
#include "theater/window/keys/media_keys.h"

#include <functional>

namespace vcl {
class TCheckBox;
class TGroupBox;
class TRadioButton;
class TWinControl;
}  // namespace vcl

using TKeysSettings = decltype(TTheaterSettings::Keys);

// The media keys' switches as the settings record holds them.
TMediaKeyOptions MediaKeyOptionsOf(const TKeysSettings& keys);

class TMMKeysPage {
public:
    // `background` is true when "MMUse" or "MMHook" changed (the hook starts or stops), false
    // when a key's own switch did (the hook is told the switches again).
    using TChanged = std::function<void(bool background)>;

    // The controls are made on parent (the page's sheet), which owns them.
    TMMKeysPage(vcl::TWinControl* parent, TKeysSettings& keys, TChanged changed);

    // The controls from the record (at the first show).
    void ReadSettings();

    // The handlers.
    void cbMMUseClick();  // also cbMMHook's
    void cbMMOnActivateHandler();  // every key's box and radio button

    vcl::TCheckBox* cbMMUse;
    vcl::TCheckBox* cbMMHook;
    vcl::TGroupBox* gbMMFunctions;
    vcl::TCheckBox* cbMMPlayPause;
    vcl::TCheckBox* cbMMPlay;
    vcl::TCheckBox* cbMMPause;
    vcl::TGroupBox* gbMMPauseAction;
    vcl::TRadioButton* rbMMPausePlayPause;
    vcl::TRadioButton* rbMMPausePauseOnly;
    vcl::TCheckBox* cbMMStop;
    vcl::TGroupBox* gbMMStopAction;
    vcl::TRadioButton* rbMMStopAsPause;
    vcl::TRadioButton* rbMMStopAsStop;
    vcl::TCheckBox* cbMMNextTrack;
    vcl::TCheckBox* cbMMPrevTrack;
    vcl::TCheckBox* cbMMVolumeUp;
    vcl::TCheckBox* cbMMVolumeDown;
    vcl::TCheckBox* cbMMMute;
    vcl::TCheckBox* cbMMFastForward;
    vcl::TCheckBox* cbMMRewind;
    vcl::TCheckBox* cbMMFastForwardWhenHeldDown;
    vcl::TCheckBox* cbMMRewindWhenHeldDown;

private:
    // Each key's box with its value in the record.
    template <class F>
    void forEachKeyBox(F&& f);
    void enableControls();

    TKeysSettings& keys_;
    TChanged changed_;
};
