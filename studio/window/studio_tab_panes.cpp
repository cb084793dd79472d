// The main tabs' own panes: the TfZorvane members that remember them when a tab is left and give
// them back when it is entered again.

#include "studio/window/studio_window.h"
#include "studio/window/studio_window_parts.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/rows/studio_tabs.h"

void TfZorvane::rememberTabPanes(int tab)
{
    // Only the panes of the tab shown are the tab's own: before the deferred start shows the first
    // tab they are those the window was built with.
    if (tab < 0 || tab >= kPanelTabs || tab != parts_->LowerPanelTab)
        return;
    const bool image = spFiles->PaneVisible(2);
    settings_.ShowImage[size_t(tab)] = image;
    if (image)
        settings_.ImagePanelPos[size_t(tab)] = spFiles->Position();
    // "Explore" has no lower panel beyond its bar, a maximised panel no list above it, and a
    // panel kept to its bar no position of the user's.
    if (tab != kTabExplore && !parts_->LowerPanelAtItsBar && !parts_->LowerPanelToggle->Maximised()
        && spFilesImage->PaneVisible(1) && spFilesImage->PaneVisible(2))
        settings_.EditPanelPos2[size_t(tab)] = spFilesImage->Position();
}

void TfZorvane::restoreTabPanes(int tab)
{
    if (tab < 0 || tab >= kPanelTabs)
        return;
    // "Explore" browses: the list has the tag pane's room.
    pnlDetails2->SetVisible(tab != kTabExplore);
    const bool image = settings_.ShowImage[size_t(tab)];
    // A hidden picture pane comes back at the splitter's Tag.
    if (const int position = settings_.ImagePanelPos[size_t(tab)]; position > 0) {
        spFiles->Tag = position;
        if (spFiles->PaneVisible(2))
            spFiles->SetPosition(position);
    }
    vcl::SetPaneVisibility(*spFiles, true, image, true);
    btnImagePane->Tag = image ? 1 : 0;
    btnImagePane->SetDown(image);
    const int details = settings_.EditPanelPos2[size_t(tab)];
    if (tab != kTabExplore && details > 0 && !parts_->LowerPanelAtItsBar
        && !parts_->LowerPanelToggle->Maximised()) {
        spFilesImage->Tag = details;
        spFilesImage->SetPosition(details);
    }
}
