/*
 * Shows the songs of one compilation as a scrollable list and leaves the rows, their click areas
 * and the scroll position to the embedded renderer. The constructor wires the renderer's click and
 * wheel events, and Paint hands it the current colours before it draws. Scrolling changes the
 * renderer's TopIndex and then asks the services for a repaint, since moving the index alone shows
 * nothing.
 */
#include "theater/views/song_list_view.h"

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "drawing/text_output.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/canvas.h"

#include <algorithm>

// List is declared before songs_ and so is constructed first: the renderer receives this view as
// its owner before songs_ is set and must not ask it for the compilation during construction.
TSongListView::TSongListView(TTheaterViewServices& services, TCompilation* songs, int deck)
    : TTheaterView(services), List(services, this, kOptions), songs_(songs)
{
    List.SongSource = songs;
    List.Deck = deck;
    List.Mark = 1;
    List.OnScrollClick = TElemEvent::Of<&TSongListRenderer::ScrollClick>(&List);
    List.OnRatingClick = TElemEvent::Of<&TTheaterViewServices::RatingClick>(&services);
    List.OnListWheel = TElemWheelEvent::Of<&TSongListView::listWheel>(this);
}

void TSongListView::Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect)
{
    // The colours are copied on each paint, so a changed scheme shows at the next repaint.
    const TTheaterColorScheme& scheme = Services.ColorScheme();
    List.SongBackColor = scheme.clrSongs.Color;
    List.BackColor = scheme.clrSongs.Color;
    List.TextColor = scheme.clrSongs.Font.Color;
    List.AlbumTextColor = scheme.clrSongs.Font.Color;
    List.HighlightColor = scheme.clrMain.Font.Color;
    vcl::TRect painted;
    List.DrawSongs(Canvas, songs_, nullptr, Rect, TRenderFlags {render_flag::kDefaults}, true, painted);
}

void TSongListView::ShowPlayingSong(bool Redraw, bool Keep)
{
    const TSongInPlay* inPlay = Services.GetSongInPlay(List.Deck);
    std::unique_ptr<TSongListIterator> songs = CreateSongIterator();
    if (!inPlay || !inPlay->Song || !songs)
        return;
    // ScrollToSong reports that the song was found, not that the list moved, so a repaint can
    // follow with the top row unchanged.
    if (List.ScrollToSong(inPlay->Song, *songs, Keep) && Redraw)
        Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

std::unique_ptr<TSongListIterator> TSongListView::CreateSongIterator()
{
    return songs_ ? TSongListIterator::CreateForCompilation(songs_) : nullptr;
}

void TSongListView::DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album,
                                   vcl::TColor BackColor, vcl::TColor TextColor, int HelpId,
                                   std::intptr_t Param)
{
    (void)HelpId;
    (void)Param;
    Canvas.Brush.Color = BackColor;
    Canvas.FillRect(Rect);
    Canvas.Font.Color = TextColor;
    Canvas.Brush.Style = vcl::TBrushStyle::bsClear;
    TextOutElided(Canvas, Rect.Left, Rect.Top, true, false, Rect.Width(), Album->GetArtistText());
    Canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
}

int TSongListView::GetSpeakerColumnWidth()
{
    return List.IconWidth + 6;
}

void TSongListView::listWheel(TElem* Elem, bool Up, unsigned Shift, const vcl::TPoint& Point)
{
    (void)Shift;
    (void)Point;
    // The element's Param is the last top row the list can take.
    const int last = int(Elem->Param);
    // Wheeling up at top row 0 gives -1, which is clamped back to 0 and ends without a repaint.
    // The inner max keeps the upper bound from falling below 0, as std::clamp requires.
    const int top = std::clamp(List.TopIndex + (Up ? -1 : 1), 0, std::max(0, last));
    if (top == List.TopIndex)
        return;
    List.TopIndex = top;
    // Stored before the repaint because ScrollByElem starts by restoring the saved state and would
    // otherwise continue from an older top row.
    List.StoreState(songs_);
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
