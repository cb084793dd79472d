#pragma once

// What a song list asks of the panel that owns it (the compilation renderer of the song-list
// panels). The album card and the album browser paint lists without an owner. Window thread
// only.

#include "platform/vcl/graphics.h"

#include <cstdint>
#include <memory>

class TAlbum;
class TCompilation;
class TModelItem;
class TSongListIterator;

namespace vcl {
class TCanvas;
}

class TSongListOwner {
public:
    virtual ~TSongListOwner() = default;

    // Scrolls the owner's list to its song in play; with Redraw the window repaints, with Keep a
    // song already shown does not move.
    virtual void ShowPlayingSong(bool Redraw, bool Keep) = 0;
    // A new iterator over the songs of the owner's primary list (the caller owns it); null when
    // the owner shows nothing.
    virtual std::unique_ptr<TSongListIterator> CreateSongIterator() = 0;
    // Paints the album's artist into Rect (the artist badge of album rows) in the given colours
    // and registers its element with HelpId and Param.
    virtual void DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album,
                                vcl::TColor BackColor, vcl::TColor TextColor, int HelpId, std::intptr_t Param)
        = 0;
    // A colour dimmed by the owner's current dimming (the panel that is not on deck fades).
    virtual vcl::TColor DimColor(vcl::TColor Color) = 0;
    // The width of the speaker column of the owner's rows.
    virtual int GetSpeakerColumnWidth() = 0;
    // The list the owner displays (the second list's while it is open); null when none.
    virtual TCompilation* GetDisplayedCompilation() = 0;
    // The second list is open over the first.
    virtual bool HasSecondList() = 0;
    // The item focused in the second list, null when none.
    virtual TModelItem* GetSecondFocusedItem() = 0;
};
