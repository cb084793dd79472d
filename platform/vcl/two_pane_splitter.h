#pragma once

// TTwoPaneSplitter: two panes divided by a bar the user drags. A vertical splitter has its
// bar upright and the panes side by side (the extent is the width); a horizontal one stacks
// them (the extent is the height). Controls placed on a pane fill it.
//
// The position is the first pane's extent in pixels. A proportional splitter keeps the
// position's share of the extent when it is resized, any other keeps the first pane's pixels.
// The position is kept while a pane is hidden and applied when both show again.
//
// Events: OnClick and OnDblClick on the bar; OnDrop when the user lets go of a dragged bar
// (the position is already the new one); OnResize whenever the panes' sizes change (bar
// dragged, position set, splitter resized). Main thread only.

#include "platform/vcl/controls.h"

class QSplitter;

namespace vcl {

enum TSplitterOrientation { soVertical, soHorizontal };

class TTwoPaneSplitter : public TWinControl {
public:
    explicit TTwoPaneSplitter(TComponent* owner);
    ~TTwoPaneSplitter() override;

    // The pane shown first (left or top) and second; exchanged by SwapPanes.
    TWinControl* Pane1() const { return panes_[0]; }
    TWinControl* Pane2() const { return panes_[1]; }

    TSplitterOrientation Orientation() const { return orientation_; }
    // Turns the splitter; the position is rescaled from the old extent to the new one.
    void SetOrientation(TSplitterOrientation orientation);

    // Width when vertical, height when horizontal.
    int Extent() const;

    int Position() const { return position_; }
    // Limited to 0 .. extent - bar width once the splitter has an extent.
    void SetPosition(int position);
    // For a splitter that keeps pixels, not yet laid out: the position its first layout gives
    // it (limited then), not one limited to the size a control has before any layout. A
    // window that places its bar this way before it shows lays its panes out once.
    void SetFirstPosition(int position);

    bool Proportional() const { return proportional_; }
    void SetProportional(bool proportional);

    // The bar's thickness: 4 normally, 0 while a pane is closed.
    int BarWidth() const;
    void SetBarWidth(int width);

    // pane is 1 or 2.
    bool PaneVisible(int pane) const;
    void SetPaneVisible(int pane, bool visible);

    // Exchanges the two panes; the position is mirrored (extent - bar width - position), so
    // each pane keeps its size.
    void SwapPanes();

    // A flag the window's pane logic reads (a collapsed pane goes to the bar's far end).
    bool Reversed = false;

    TNotifyEvent OnDblClick;
    TNotifyEvent OnDrop;
    TNotifyEvent OnResize;

    QSplitter* Splitter() const;

private:
    class Bar;
    class SplitterWidget;
    friend class Bar;
    friend class SplitterWidget;
    void applyPosition();
    void resized();
    void barMoved(int position);
    int maxPosition() const;

    TWinControl* panes_[2];
    TSplitterOrientation orientation_ = soVertical;
    int position_ = 100;
    double share_ = 0.5;  // position / extent, followed on resize when proportional
    bool proportional_ = false;
    bool applying_ = false;
};

// The position as the window exchanges it: percent of the extent (rounded) when the splitter
// is proportional, else pixels.
int GetSplitterPos(const TTwoPaneSplitter& splitter);
void SetSplitterPos(TTwoPaneSplitter& splitter, int value);

// Shows or hides each pane. Nothing happens when both already have the wanted visibility.
// With one pane hidden the bar width becomes 0 and the position 10 (first pane hidden, or a
// reversed splitter) or the extent - 10; with both shown the bar width becomes 4 and the
// position comes back from the splitter's Tag, its stored value (pixels when absolute, else
// through SetSplitterPos).
void SetPaneVisibility(TTwoPaneSplitter& splitter, bool showFirst, bool showSecond, bool absolute);

}  // namespace vcl
