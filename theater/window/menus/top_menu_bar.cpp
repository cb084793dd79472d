/*
 * Computes the rectangles of the top bar for the maxi and mini windows and paints the two small
 * glyphs of the mini one. The layout functions depend on their arguments alone, so they have to be
 * called again after a change of size, font height or theater visibility.
 */
#include "theater/window/menus/top_menu_bar.h"

#include "platform/vcl/canvas.h"
#include "theater/window/menus/top_menu_commands.h"

#include <vector>

std::array<TTopMenuTitle, 4> MaxiTopMenuTitles(int Left, int Top, int ItemWidth, int LineHeight)
{
    static constexpr int commands[]
        = {TopMenu::kFilesMenu, TopMenu::kOptionsMenu, TopMenu::kViewMenu, TopMenu::kHelpMenu};
    static constexpr int helpIds[] = {220, 212, 224, 215};
    std::array<TTopMenuTitle, 4> titles;
    for (int i = 0; i < 4; ++i) {
        // With Left 10 and ItemWidth 60 the third title spans 130 to 190; neighbours share an
        // edge, leaving no gap.
        const int left = Left + i * ItemWidth;
        titles[std::size_t(i)]
            = {vcl::Rect(left, Top, left + ItemWidth, Top + LineHeight + 2), commands[i], helpIds[i]};
    }
    return titles;
}

TMiniTopBar MiniTopBarLayout(int Width, int LineHeight, bool TheaterVisible, bool MiniPlayerProcess)
{
    TMiniTopBar bar;
    bar.Options = vcl::Rect(0, 0, LineHeight, LineHeight);
    bar.OptionsMark = vcl::Rect(5, 5, 11, 11);
    bar.Triangle = vcl::Rect(24, 0, 33, LineHeight);
    bar.TriangleUp = TheaterVisible;
    bar.TriangleCommand = TheaterVisible ? TopMenu::kMiniShowTheater : TopMenu::kMiniShowTheater2;
    const int closeLeft = MiniPlayerProcess ? Width - LineHeight : Width;
    if (MiniPlayerProcess)
        bar.Close = vcl::Rect(closeLeft, 0, Width, LineHeight);
    // The max keeps the drag area from turning inside out in a narrow window: at Width 50 and
    // LineHeight 16 the close cell starts at 34, so Drag is empty at 46.
    bar.Drag = vcl::Rect(46, 0, std::max(46, closeLeft), LineHeight);
    return bar;
}

void DrawCloseCross(vcl::TCanvas& Canvas, const vcl::TRect& Cell, vcl::TColor Light, vcl::TColor Dark)
{
    const int x = Cell.Left + (Cell.Width() - 8) / 2;
    const int y = Cell.Top + (Cell.Height() - 8) / 2;
    Canvas.Pen.Color = Light;
    // LineTo leaves out its end point, so aiming at x + 8 paints the 8 pixels x to x + 7. Dark is
    // drawn last and wins where the strokes cross.
    Canvas.MoveTo(x, y);
    Canvas.LineTo(x + 8, y + 8);
    Canvas.MoveTo(x + 7, y);
    Canvas.LineTo(x - 1, y + 8);
    Canvas.Pen.Color = Dark;
    Canvas.MoveTo(x + 1, y);
    Canvas.LineTo(x + 9, y + 8);
    Canvas.MoveTo(x + 8, y);
    Canvas.LineTo(x, y + 8);
}

void DrawShowTriangle(vcl::TCanvas& Canvas, const vcl::TRect& Cell, bool Up, vcl::TColor Color)
{
    const int midX = Cell.Left + Cell.Width() / 2;
    const int midY = Cell.Top + Cell.Height() / 2;
    // The y axis runs downwards: with midY 10, pointing up puts the tip at 8 and the base at 12.
    const int tip = Up ? midY - 2 : midY + 2;
    const int base = Up ? midY + 2 : midY - 2;
    Canvas.Pen.Color = Color;
    Canvas.Brush.Color = Color;
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    Canvas.Polygon({vcl::TPoint(midX - 4, base), vcl::TPoint(midX + 4, base), vcl::TPoint(midX, tip)});
}
