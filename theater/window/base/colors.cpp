/*
 * Keeps the built-in colours in a constant table whose rows stand in the order of TColorElement,
 * and hands them out in two ways. ColorElementInfos gives the whole table with keys and edit
 * rules, while DefaultColorElements gives a separate set of colours that the caller may change.
 */
#include "theater/window/base/colors.h"

namespace {

using E = TColorEditable;

// The built-in scheme "Default". Each text colour reads on its fill at a contrast of 4.5 : 1 or
// more (the frame's also on the inactive frame, the main one on a hovered title-bar menu).
constexpr std::array<TColorElementInfo, kColorElementCount> kInfos = {{
    {"clrMain", {0xB5B9BA, 0x4A4A4A}, E::Both},
    {"clrTopMenuBar", {0xB5B9BA, 0x323232}, E::Both},
    {"clrPlaylistHeader", {0x7D5D3A, 0xD5D3C9}, E::Both},
    {"clrArtistAlbumInfo", {0x7D5D3A, 0xD5D2CA}, E::Both},
    {"clrSongHeader", {0x8B6740, 0xE0E0E0}, E::Both},
    {"clrSongs", {0xB29375, 0x161616}, E::Both},
    {"clrRating", {0xCABEB4, 0x2C2C2C}, E::FillOnly},
    {"clrFrames", {0x60605F, 0xDADADA}, E::Both},
    {"clrDummy", {0xFFFFFF, 0x322633}, E::TextOnly},
    {"clrPlayBar", {0x6B573B, 0xD9D2CE}, E::Both},
    {"clrCategory", {0x362721, 0x919191}, E::Both},
    {"clrPreviewBands", {0x8A7566, 0xFBFBFB}, E::Both},
    {"clrAlbumBrowser", {0xB2A495, 0x161616}, E::Both},
    {"clrMainControls", {0x8A7566, 0xFBFBFB}, E::Both},
    {"clrCategorySelection", {0x493633, 0xD7D7D7}, E::FillOnly},
    {"clrCatSeparator", {0x4E4E4E, 0x161616}, E::FillOnly},
    {"clrSongsSeparator", {0xC2AE9E, 0x161616}, E::FillOnly},
    {"clrMainFrame", {0xCAB6A2, 0x464646}, E::Both},
    {"clrHistoryBkgnd", {0x727272, 0xF8F8F8}, E::Both},
    {"clrPlayBarControls", {0xE9E1D8, 0x3D3530}, E::FillOnly},
    {"clrNavBarScrollControl", {0x4E4E4E, 0xE6E6E6}, E::FillOnly},
    {"clrAlbumBrowserScrollControls", {0x4E4E4E, 0xF0F0F0}, E::FillOnly},
    {"clrPlaylistFocusFrame", {0x808080, 0x161616}, E::FillOnly},
    {"clrAlbumBrowserMirrorFont", {0x040404, 0xC9C9C9}, E::TextOnly},
    {"clrStatusMessages", {0xB5B9BA, 0x323232}, E::TextOnly},
    {"clrHistory", {0xB5B9BA, 0x323232}, E::TextOnly},
    {"clrArtistInfo", {0x080808, 0xF8F8F8}, E::Both},
    {"clrABAlbumLabel", {0x040404, 0xC9C9C9}, E::Both},
}};

}  // namespace

const std::array<TColorElementInfo, kColorElementCount>& ColorElementInfos()
{
    // The table lasts as long as the program, so the reference stays valid.
    return kInfos;
}

TColorElements DefaultColorElements()
{
    TColorElements colors;
    // Rows are matched by position alone, not by key: colors[clrSongs] takes row 5, fill 0xB29375
    // and text 0x161616. An element added to or moved in the enum needs the same change in the
    // table, or the later elements get their neighbours' colours.
    for (int i = 0; i < kColorElementCount; ++i)
        colors[static_cast<std::size_t>(i)] = kInfos[static_cast<std::size_t>(i)].Default;
    return colors;
}
