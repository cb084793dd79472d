#pragma once

// Where the folder image lands in its scroll box, and how wide the picture box is: arithmetic
// with no widgets, shared by the pane and its tests.

// The image's place and size in a box of BW x BH, and which scroll bars show.
struct TImageLayout {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool HorzScrollBar = false;
    bool VertScrollBar = false;
};

// A W x H picture in a BW x BH box. With Fit on and the picture larger than the box in either
// direction it is shrunk by the larger of the two ratios (both sides rounded); otherwise, and
// whenever a box side is not positive, it keeps its natural size: a picture is never enlarged.
// It is centred in each direction in which it is smaller than the box (the difference div 2),
// else placed at 0. A scroll bar shows only with Fit off, for a side longer than the box.
TImageLayout LayoutFolderImage(int W, int H, int BW, int BH, bool Fit);

// The picture box's width for a pane `panelWidth` wide: 250 less, kept within 100..300.
int ImageComboWidth(int panelWidth);
