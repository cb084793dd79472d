#pragma once

// A song list as a view of its own: the songs of one compilation with numbers, lyrics state,
// times, stars and speaker column, scrolled by its navigation bar and the wheel, rated through
// the window. It owns its renderer and is the renderer's owner (the song-list panels are owners
// of the same kind). Window thread only.

#include "theater/views/song_list_owner.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

class TCompilation;

class TSongListView : public TTheaterView, public TSongListOwner {
public:
    // The list's options: time, numbers, speaker, rating and lyrics columns.
    static constexpr TRenderFlags kOptions {10, 13, 14, 17, 18};

    // Songs is not owned; Deck is the audio deck whose song in play the list marks.
    TSongListView(TTheaterViewServices& services, TCompilation* songs, int deck);

    void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) override;

    void ShowPlayingSong(bool Redraw, bool Keep) override;
    std::unique_ptr<TSongListIterator> CreateSongIterator() override;
    void DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album, vcl::TColor BackColor,
                        vcl::TColor TextColor, int HelpId, std::intptr_t Param) override;
    vcl::TColor DimColor(vcl::TColor Color) override { return Color; }
    int GetSpeakerColumnWidth() override;
    TCompilation* GetDisplayedCompilation() override { return songs_; }
    bool HasSecondList() override { return false; }
    TModelItem* GetSecondFocusedItem() override { return nullptr; }

    TSongListRenderer List;

private:
    void listWheel(TElem* Elem, bool Up, unsigned Shift, const vcl::TPoint& Point);
    TCompilation* songs_;
};
