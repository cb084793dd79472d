/*
 * Computes window and picture sizes from the screen, and the client-area layout from the current
 * view options. The layout is built in dependent steps: line and bar heights give the band
 * positions, these give the history cells and the side of the picture box, and the box in use then
 * places the play bar and the lists. Moving a step ahead of the one it reads from would use
 * default values.
 */
#include "theater/window/base/screen_layout.h"

#include "theater/views/album_browser.h"

#include <algorithm>
#include <cmath>

namespace {

int evenDown(int value)
{
    // Clears the lowest bit, so 131 becomes 130; a negative value goes away from zero, -3 to -4.
    return value & ~1;
}

}  // namespace

TScreenSizing ComputeScreenSizing(QSize screen, int browserMargin, int windowFrame, int coverGap,
                                  int albumCountCorrection)
{
    const int h = screen.height();
    TScreenSizing s;
    s.AlbumCount = (h < 650 ? 5 : 6) + (TAlbumBrowser::IsWiderThanTall(screen.width(), h) ? 1 : 0)
        + std::clamp(albumCountCorrection, -2, 2);
    // A screen 1080 high gives 1080 - 260 - 180 = 640.
    s.MainPictureSize = evenDown(h - 260 - (h < 900 ? 160 : h < 1200 ? 180 : 220));
    const int e = h < 900 ? 6 : h < 1200 ? 7 : 8;
    s.CoverSize
        = evenDown((screen.width() - 2 * browserMargin - 2 * windowFrame - (e - 1) * coverGap) / (2 * e));
    return s;
}

vcl::TRect DefaultMiniPlayerRect(QSize screen, int lineHeight)
{
    const int left = screen.width() / 2 - 100;
    const int top = screen.height() / 2 - 30;
    return vcl::Rect(left, top, left + 200, top + lineHeight + 54);
}

vcl::TRect ProvisionalMaxiRect(QSize screen)
{
    const int width = std::max(800, screen.width() * 3 / 4);
    const int height = std::max(600, screen.height() * 3 / 4);
    // On a screen smaller than the minimum size the offsets turn negative: a width of 640 gives a
    // left of -80.
    const int left = (screen.width() - width) / 2;
    const int top = (screen.height() - height) / 2;
    return vcl::Rect(left, top, left + width, top + height);
}

TTheaterLayout ComputeTheaterLayout(const TLayoutInput& in)
{
    constexpr int m = kTheaterMargin;
    TTheaterLayout l;
    l.LineHeight = in.TextHeight + in.TextHeightPlus + 3;
    l.BarHeight = in.TextHeight + in.TextHeightPlus + 7;
    const int top = in.MenuInTitleBar ? m + 1 : l.BarHeight + m - 2;

    if (in.ShowBrowser) {
        l.BandsTop = in.BrowserTop - l.BarHeight - 1;
        l.BarsTop = in.ShowFolderFilterBar ? l.BandsTop - 2 * l.BarHeight - 4 : l.BandsTop - l.BarHeight - 3;
    } else {
        // Without the browser both tops fall on the client's bottom edge, which gives its room to
        // the lists and the history cells.
        l.BandsTop = l.BarsTop = in.Client.height();
    }

    const int avail = l.BarsTop - top - 3 * l.BarHeight - 2 * m - 3;
    const int screenHeight = in.Screen.height();
    // Both the screen and the room must allow a row count, tested from the strictest down: a
    // screen of 1080 with 550 available gets 8 rows, with 450 it gets 7.
    if (screenHeight >= 1100 && avail >= 600)
        l.HistoryRows = 9;
    else if (screenHeight >= 1000 && avail >= 500)
        l.HistoryRows = 8;
    else if (screenHeight < 900 || avail < 400)
        l.HistoryRows = 6;
    else
        l.HistoryRows = 7;
    // Spreads the room over the rows with 5 pixels between cells. With 600 available, 9 rows give
    // cells of 60, 8 give 68 and 7 give 80, so captions needing 70 settle on 7 rows. Capping the
    // need at the largest cell keeps a very wide caption from driving the count down to one row
    // for nothing.
    const auto cellSize
        = [&](int rows) { return std::min(evenDown((avail - m - rows * 5 + 5) / rows), kHistoryCellMax); };
    // The song lists' tab columns are a cell wide: where that is too narrow for their captions,
    // the history columns take fewer, larger cells, up to the largest cell.
    while (l.HistoryRows > 1 && cellSize(l.HistoryRows) < std::min(in.TabColumnNeeds, kHistoryCellMax))
        --l.HistoryRows;
    l.HistoryCellSize = cellSize(l.HistoryRows);

    // First step: a window narrower than the screen gets a smaller box, less so when both
    // lists share the room beside it.
    const bool bothLists = in.ShowArtistPlaylist && in.ShowCustomPlaylist;
    // A client 300 pixels narrower than the screen, frame aside, takes 200 off the base of 500
    // with both lists and 100 otherwise.
    const int narrow = std::max(0, in.Screen.width() - in.Client.width() - 2 * in.WindowFrame);
    int side = kMainImageBase - static_cast<int>(std::nearbyint(narrow / (bothLists ? 1.5 : 3.0)));
    side = std::min(side, l.BarsTop - 2 * l.BarHeight - kPlayBarHeight - top - m - l.LineHeight - m);
    // The minimum is applied after the height cap and therefore wins over it.
    side = evenDown(std::max(kMainImageMin, side));
    // Second step: the box, its caption and the play bar must fit above the bars.
    int limit = in.MenuInTitleBar ? l.BarsTop - kPlayBarHeight - top - 3 * l.LineHeight - m
                                  : l.BarsTop - kPlayBarHeight - 5 * l.LineHeight;
    limit += l.LineHeight;
    // A side over the limit drops by a further play-bar height below that limit: 440 against 400
    // becomes 343, then 342. The floor here is 160, so this step can go under the first step's
    // minimum.
    if (side > limit)
        side = evenDown(std::max(160, limit - kPlayBarHeight));

    // Centred with both lists or none; a single list pushes the box to the opposite edge, inside
    // that edge's history column if it is shown.
    int left = in.Client.width() / 2 - side / 2;
    if (in.ShowArtistPlaylist && !in.ShowCustomPlaylist) {
        left = in.Client.width() - 2 * m - side;
        if (in.ShowPlaylistHistory)
            left -= l.HistoryCellSize + m;
    } else if (in.ShowCustomPlaylist && !in.ShowArtistPlaylist) {
        left = 2 * m;
        if (in.ShowArtistHistory)
            left += l.HistoryCellSize + m;
    }
    l.TargetImageRect = vcl::Rect(left, top, left + side, top + side);
    const bool altApplies = in.AltImageRect && in.AltImageRect->Width() > 50 && in.AltImageRect->Height() > 50
        && in.MaximizedOrFullscreen && bothLists;
    l.MainImageRect = altApplies ? *in.AltImageRect : l.TargetImageRect;
    l.MaximizedOrFullscreen = in.MaximizedOrFullscreen;
    l.BothLists = bothLists;

    // Everything from here on follows the box in use, so the user's own box moves the play bar and
    // the lists as well.
    const vcl::TRect& box = l.MainImageRect;
    l.PlayBarRect
        = vcl::Rect(box.Left, box.Bottom + l.LineHeight + 5, box.Right, box.Bottom + l.LineHeight + 83);
    l.SongListsBottom = l.BarsTop - l.BarHeight - l.LineHeight;
    const int leftListStart = in.ShowArtistHistory ? l.HistoryCellSize + 3 * m : 2 * m;
    l.LeftListRect = vcl::Rect(leftListStart, box.Top, box.Left - 2 * m, l.SongListsBottom);
    l.RightListRect = vcl::Rect(box.Right + 2 * m, box.Top, in.Client.width() - l.HistoryCellSize - 3 * m,
                                l.SongListsBottom);
    return l;
}
