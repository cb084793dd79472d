/*
 * Pure arithmetic for control sizes and positions: the caller passes the numbers in, and clamps
 * keep the results usable in a small window.
 */
#include "studio/upkeep/studio_layout.h"

#include <algorithm>

TEditTagLayout LayoutEditTagGroup(int W, int H, int EditTagWidth, int TagButtonsWidth, int PTGroup2Top,
                                  int ToolBar1Height, int Tab)
{
    TEditTagLayout layout;
    // For H = 100 the height stays 197 and the top, 50 - 98 = -48, becomes 2.
    layout.EditTagHeight = std::max(197, H - 6);
    // Integer division truncates towards zero, as the layout was designed with.
    layout.EditTagLeft = std::max(2, (W - TagButtonsWidth - 5) / 2 - EditTagWidth / 2);
    layout.EditTagTop = std::max(2, H / 2 - layout.EditTagHeight / 2);
    layout.UndoButtonsVisible = Tab == 1;
    layout.TagButtonsHeight = 2 * PTGroup2Top + ToolBar1Height;
    layout.TagButtonsTop = 0;
    return layout;
}

int AddressBoxWidth(int toolBarWidth)
{
    // A bar of 500 gives 140, one of 400 gives 60 and one of 700 gives 300.
    return std::min(300, std::max(60, toolBarWidth - 360));
}

void ConstrainStudioSize(int& width, int& height)
{
    width = std::max(width, kStudioMinWidth);
    height = std::max(height, kStudioMinHeight);
}

int LowerPanelAtItsBarPosition(int splitterHeight, int barWidth, int lowerPanelMinimum)
{
    return std::max(0, splitterHeight - barWidth - lowerPanelMinimum);
}

bool TabChangeTogglesLowerPanel(int oldTab, int newTab, bool maximised)
{
    // The answer asks for a flip, so it is true only when the current state is not the wanted one.
    if (newTab == 4)
        return !maximised;
    return maximised && (oldTab == 3 || oldTab == 4);
}

int ExploreTabSplitterPosition(int Tab, int splitterHeight, int barWidth, int lowerPanelBar)
{
    return Tab == 0 ? LowerPanelAtItsBarPosition(splitterHeight, barWidth, lowerPanelBar) : -1;
}
