#pragma once

// The options page "ATI - Remote control" (inside "Keys"): the remote-control plug-in's
// registration with the remote-control software switched on or off. The choice is not kept:
// every start registers the plug-in ("Enabled"). Without the software the group is disabled
// (and the window hides the page). Window thread.

#include <QString>

namespace vcl {
class TRadioGroup;
class TWinControl;
}  // namespace vcl

class TRemotePage {
public:
    // The controls are made on parent (the page's sheet), which owns them. `installed`: the
    // software's machine key exists.
    TRemotePage(vcl::TWinControl* parent, bool installed, QString programFolder);

    // The registration as the group chooses it ("Enabled" registers, "Disabled" removes it);
    // nothing without the software.
    void rbATIRemoteClick();

    vcl::TRadioGroup* rbATIRemote;

private:
    const QString programFolder_;
};
