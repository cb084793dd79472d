#pragma once

#include <algorithm>

// The studio window's layout rules that need no window: arithmetic over sizes the window reads
// from its controls and applies to them.

// The tag editor group pnlDetails2 of W x H: where its edit panel pnlEditTag (of width
// EditTagWidth) goes, centred in the room left of the tag buttons (of width TagButtonsWidth),
// and the tag buttons' panel (2 x the top of PTGroup2 + ToolBar1's height high, at the top).
struct TEditTagLayout {
    int EditTagLeft = 0;
    int EditTagTop = 0;
    int EditTagHeight = 0;
    int TagButtonsTop = 0;
    int TagButtonsHeight = 0;
    // Cancel, Undo and Redo show only on the "Edit Tags" tab (1).
    bool UndoButtonsVisible = false;
};
TEditTagLayout LayoutEditTagGroup(int W, int H, int EditTagWidth, int TagButtonsWidth, int PTGroup2Top,
                                  int ToolBar1Height, int Tab);

// The address box's width for a folder tool bar `toolBarWidth` wide: 360 less, within 60..300.
int AddressBoxWidth(int toolBarWidth);

// Resizes of the folder and player tool bars: the first three (the window being built) change
// nothing; from the fourth on the address box follows the folder bar, and a resized player bar
// moves 4 pixels down.
class TToolBarResizeRule {
public:
    // True when this resize is to be acted on.
    bool Count() { return ++count_ > 3; }
    // The window is built: every later resize is the user's and is acted on, however few the
    // window system sent while it was being built.
    void WindowBuilt() { count_ = std::max(count_, 3); }

private:
    int count_ = 0;
};

// The smallest the studio window may get.
constexpr int kStudioMinWidth = 320;
constexpr int kStudioMinHeight = 240;
// A window size within the minimum.
void ConstrainStudioSize(int& width, int& height);

// On the "Explore" tab (0) the lower panel shrinks to its bar, which holds its maximise toggle
// (`lowerPanelBar` high): spFilesImage's position for the splitter's height and bar width; -1 on
// other tabs (the position stays). Five pixels, the bar of a panel without controls, would cut
// the toggle to a line.
int ExploreTabSplitterPosition(int Tab, int splitterHeight, int barWidth, int lowerPanelBar);

// spFilesImage's position that leaves the lower panel only its tab bar (its smallest height,
// `lowerPanelMinimum`) in a splitter `splitterHeight` high whose bar is `barWidth` wide: where
// the panel starts until the user moves the bar, so the file list gets the height.
int LowerPanelAtItsBarPosition(int splitterHeight, int barWidth, int lowerPanelMinimum);

// A tab change from `oldTab` to `newTab` toggles the lower panel: entering "Internet" (4)
// maximises it, leaving "Find Album Art" (3) or "Internet" for another tab restores it.
bool TabChangeTogglesLowerPanel(int oldTab, int newTab, bool maximised);

// The maximum height of the batch identification panel.
constexpr int kBatchIdMaxHeight = 170;
