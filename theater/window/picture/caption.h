#pragma once

// The caption bar under the main picture: the album and artist picture tabs, the overlay
// switch, an icon for each of the album's web links, the delete button, the arrows and the
// numbered picture buttons around the current picture, painted on a canvas with an element for
// each clickable item. Window thread.

#include "platform/vcl/canvas.h"

#include <QRect>
#include <QString>
#include <QStringList>

class TAlbum;
class TElemList;

// Element values of the bar's items; a number's value is its picture index (0-based).
namespace CaptionValues {
inline constexpr int kAlbumTab = -1;
inline constexpr int kArtistTab = -2;
inline constexpr int kDelete = -3;
inline constexpr int kLyricsSwitch = -4;
inline constexpr int kInfoSwitch = -7;
inline constexpr int kArrow = -21;  // Param +1 (">") or -1 ("<")
// A link icon: Param is the link's place in its list, the popup value the list (kAlbumLinks).
inline constexpr int kLink = -30;
inline constexpr int kAlbumLinks = 1;
}  // namespace CaptionValues

// The window of numbered buttons: Count numbers from picture index First.
struct TCaptionNumbers {
    int First = 0;
    int Count = 0;
    bool Arrows = false;
};

// min(pictures, box width div 2 div cell width - 3) numbers (- 2 without the delete button), 1
// for a single picture, centred on the current one and kept inside the list; arrows from two
// pictures on.
TCaptionNumbers CaptionBarNumbers(int PictureCount, int Current, int BoxWidth, int CellWidth,
                                  bool WithDelete);

struct TCaptionBarState {
    bool HasLatestAlbum = false;  // music is loaded
    bool IsPlaylist = false;  // the latest album is a playlist: no items
    int Mode = 1;  // 1 album, 2 artist
    bool OverlayOn = false;  // ShowLyrics (album mode) or ShowArtistInfo (artist mode)
    bool HasEntry = false;  // the box has a current picture entry
    int PictureCount = 0;
    int Current = 0;
    bool MouseOverPicture = false;
    TAlbum* Album = nullptr;  // carried by every element
    QStringList Links;  // the names of the album's links, an icon each as far as they fit
    void* LinkMenu = nullptr;  // the popup menu of a link icon
};

struct TCaptionBarColors {
    vcl::TColor Text = 0;  // the bar's text
    vcl::TColor Background = 0;  // the main controls
    vcl::TColor PanelText = 0;  // the main colour panel's text
};

// The help texts of the bar (741 to 763) come from the language file through the caller.
using THelpTextSource = QString (*)(int Id);

// Draws the bar one line high under Box (cleared from 6 pixels below it over its width) and,
// with MakeElems, adds an element per item to Elems (highlight kind 22 for tabs, 18 for numbers),
// offset by (OffsetX, OffsetY). Plain draws every item without highlight. Answers the bar's
// rectangle, empty when nothing was drawn (no music loaded).
QRect DrawMainPicCaptionBar(vcl::TCanvas& Canvas, const TCaptionBarColors& Colors, bool MakeElems, bool Plain,
                            TElemList* Elems, int OffsetX, int OffsetY, const QRect& Box,
                            const TCaptionBarState& State, THelpTextSource HelpText);
