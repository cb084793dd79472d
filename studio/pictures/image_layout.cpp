/*
 * Computes a picture's size first and its place second, since centring depends on the size after
 * shrinking.
 */
#include "studio/pictures/image_layout.h"

#include <algorithm>
#include <cmath>

TImageLayout LayoutFolderImage(int W, int H, int BW, int BH, bool Fit)
{
    TImageLayout layout;
    layout.Width = W;
    layout.Height = H;
    const bool fits = BW >= W && BH >= H;
    if (Fit && !fits && BW > 0 && BH > 0) {
        // For 4000 x 3000 in 800 x 500 the ratios are 6 and 5; dividing by 6 gives 667 x 500.
        const double s = std::max(double(H) / BH, double(W) / BW);
        layout.Width = int(std::lround(W / s));
        layout.Height = int(std::lround(H / s));
    }
    layout.Left = layout.Width < BW ? (BW - layout.Width) / 2 : 0;
    layout.Top = layout.Height < BH ? (BH - layout.Height) / 2 : 0;
    layout.HorzScrollBar = !Fit && W > BW;
    layout.VertScrollBar = !Fit && H > BH;
    return layout;
}

int ImageComboWidth(int panelWidth)
{
    return std::max(100, std::min(300, panelWidth - 250));
}
