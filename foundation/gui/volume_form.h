#pragma once

// TfrmVolume: the program's pop-up volume form, a small frameless form under a volume button
// with a volume bar and a "Mute" box (a caller that has its own mute hides the box). It closes
// when it loses the activation; OnCloseUp then tells the caller (to raise its button), unless
// the caller has detached it (a press on the button that will close the form itself). The
// form owns its controls; the caller binds the bar's OnChange. Main thread only.

#include "platform/vcl/forms.h"

namespace vcl {
class TCheckBox;
class TTrackBar;
}  // namespace vcl

class TfrmVolume : public vcl::TForm {
public:
    explicit TfrmVolume(vcl::TComponent* owner);

    // Shows the form with its top-left corner at the bottom-left corner of `anchor`.
    void PopupBelow(const vcl::TControl& anchor);
    void DetachCloseUp() { OnCloseUp = nullptr; }

    vcl::TTrackBar* VolumeBar;
    vcl::TCheckBox* cbMute;
    // The form has hidden itself (lost activation or closed).
    vcl::TNotifyEvent OnCloseUp;
};
