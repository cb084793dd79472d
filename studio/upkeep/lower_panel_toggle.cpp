#include "studio/upkeep/lower_panel_toggle.h"

#include "platform/vcl/two_pane_splitter.h"

TLowerPanelToggle::TLowerPanelToggle(vcl::TTwoPaneSplitter& spFilesImage) : splitter_(spFilesImage)
{}

void TLowerPanelToggle::Toggle()
{
    maximised_ = !maximised_;
    if (maximised_) {
        storedPosition_ = splitter_.Position();
    } else {
        // Showing both panes brings the position back from the splitter's tag: it gets the kept
        // position too, so that the panel returns exactly where it was.
        splitter_.Tag = storedPosition_;
        splitter_.SetPosition(storedPosition_);
    }
    if (OnFaceChange)
        OnFaceChange(maximised_);
    vcl::SetPaneVisibility(splitter_, !maximised_, true, true);
}
