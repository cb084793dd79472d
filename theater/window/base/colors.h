#pragma once

// The theater's colour elements: one fill and one text colour for each part of the screen,
// in the fixed order that colour scheme files list them, with the built-in colours they start
// with. Colours are system colour values (0x00BBGGRR, or a system-colour code).

#include "platform/vcl/graphics.h"

#include <array>

enum TColorElement {
    clrMain,
    clrTopMenuBar,
    clrPlaylistHeader,
    clrArtistAlbumInfo,
    clrSongHeader,
    clrSongs,
    clrRating,
    clrFrames,
    clrDummy,
    clrPlayBar,
    clrCategory,
    clrPreviewBands,
    clrAlbumBrowser,
    clrMainControls,
    clrCategorySelection,
    clrCatSeparator,
    clrSongsSeparator,
    clrMainFrame,
    clrHistoryBkgnd,
    clrPlayBarControls,
    clrNavBarScrollControl,
    clrAlbumBrowserScrollControls,
    clrPlaylistFocusFrame,
    clrAlbumBrowserMirrorFont,
    clrStatusMessages,
    clrHistory,
    clrArtistInfo,
    clrABAlbumLabel,
    kColorElementCount
};

struct TColorPair {
    vcl::TColor Fill = 0;
    vcl::TColor Text = 0;
    bool operator==(const TColorPair&) const = default;
};

// Which colour of an element the user may edit.
enum class TColorEditable { Both = 0, FillOnly = 1, TextOnly = 2 };

struct TColorElementInfo {
    const char* Key;  // the element's name, as scheme files and the options page know it
    TColorPair Default;
    TColorEditable Editable;
};

using TColorElements = std::array<TColorPair, kColorElementCount>;

// The elements in scheme-file order.
const std::array<TColorElementInfo, kColorElementCount>& ColorElementInfos();

// Every element at its built-in colours.
TColorElements DefaultColorElements();
