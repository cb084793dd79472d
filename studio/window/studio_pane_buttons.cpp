// The status timer keeps the pane buttons down exactly while their panes show: a pane hidden or
// shown another way (the second tree's splitter, a tab change) does not leave a button behind.

#include "studio/window/studio_window.h"

#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "platform/vcl/two_pane_splitter.h"

namespace {

template <typename TButtonType>
void follow(TButtonType& button, bool shown)
{
    button.Tag = shown ? 1 : 0;
    if (button.Down() != shown)
        button.SetDown(shown);
}

}  // namespace

void TfZorvane::followPaneButtons()
{
    follow(*btnTreePane, splitMain->PaneVisible(1));
    follow(*btnImagePane, spFiles->PaneVisible(2));
    const bool second = splitTreeViews->PaneVisible(2);
    const bool vertical = splitTreeViews->Orientation() == vcl::soVertical;
    follow(*btn2ndTreePaneVert2, second && vertical);
    follow(*btn2ndTreePaneHorz2, second && !vertical);
}
