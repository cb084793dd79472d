#pragma once

// The geometry of the theater's maxi display: the sizes the window takes from the screen when
// it is made, and the layout of its client area (text lines and bars, the history columns, the
// main picture box, the play bar under it and the two song lists beside it) recomputed on
// every resize, view change and font change. Pure functions: the window keeps the results in
// the geometry globals every painter reads.

#include "platform/vcl/graphics.h"

#include <QSize>

#include <optional>

inline constexpr int kTheaterMargin = 6;  // gMargin
inline constexpr int kHistoryCellMax = 90;  // gHistoryCellMax
inline constexpr int kMainImageBase = 500;  // gMainImageBase
inline constexpr int kMainImageMin = 200;  // gMainImageMin
inline constexpr int kPlayBarHeight = 57;

// What the window sizes from the screen at creation.
struct TScreenSizing {
    int AlbumCount = 0;  // covers in a browser row, the user's correction included
    int MainPictureSize = 0;
    int CoverSize = 0;
};

// The album count is 5 below 650 pixels of screen height, else 6, one more on a screen wider
// than 1.4333 : 1, plus the user's correction of this screen size (clamped to -2..2); the main
// picture and the cover sizes are even.
TScreenSizing ComputeScreenSizing(QSize screen, int browserMargin, int windowFrame, int coverGap,
                                  int albumCountCorrection);

// The mini player's default place: 200 pixels wide, one text line and 54 pixels high, its left
// edge 100 pixels left of the screen's centre and its top 30 pixels above it.
vcl::TRect DefaultMiniPlayerRect(QSize screen, int lineHeight);
// The maxi window's provisional place until its settings are read: three quarters of the
// screen each way, at least 800 x 600, centred.
vcl::TRect ProvisionalMaxiRect(QSize screen);

struct TLayoutInput {
    QSize Client;  // the window's client area
    QSize Screen;
    int WindowFrame = 0;  // width of the window's frame
    int TextHeight = 13;  // of "IWgyÜ" in the window font
    int TextHeightPlus = 0;  // the user's extra line height
    bool MenuInTitleBar = true;  // drawn in the title bar, not in the standard colours
    bool ShowBrowser = true;
    int BrowserTop = 0;  // as the album browser laid itself out
    bool ShowFolderFilterBar = true;
    bool ShowArtistPlaylist = true, ShowCustomPlaylist = true;
    bool ShowPlaylistHistory = true, ShowArtistHistory = true;
    // The narrowest tab column beside the song lists that shows its captions whole.
    int TabColumnNeeds = 0;
    // The user's own box, applied while the window is maximised or in real full screen.
    std::optional<vcl::TRect> AltImageRect;
    bool MaximizedOrFullscreen = false;
};

struct TTheaterLayout {
    int LineHeight = 16;  // gLineHeight
    int BarHeight = 20;  // gBarHeight
    int BandsTop = 0, BarsTop = 0, SongListsBottom = 0;
    int HistoryRows = 6;
    int HistoryCellSize = kHistoryCellMax;
    vcl::TRect TargetImageRect;  // square, even side
    vcl::TRect MainImageRect;  // the target, or the user's own box where it applies
    vcl::TRect PlayBarRect;
    vcl::TRect LeftListRect, RightListRect;
    // What decides whether the user's own box may apply: the window maximised or in real full
    // screen, and both song lists shown.
    bool MaximizedOrFullscreen = false;
    bool BothLists = false;
};

TTheaterLayout ComputeTheaterLayout(const TLayoutInput& input);
