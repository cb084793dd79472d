// Reordering a playlist's songs by dragging their rows: the registry's drag object reports the
// mouse, and the dragged song moves to the row under it as it goes.

#include "theater/views/compilation_renderer.h"

#include "drawing/behaviours.h"
#include "drawing/elems.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>
#include <cmath>

// The result holds the songs that have a row, in list order, so an index into it is a row number.
// SongDragMove relies on that to turn mouse travel into a target song.
std::vector<TSong*> TCompilationRenderer::acceptedSongs()
{
    std::vector<TSong*> songs;
    TCompilation* c = GetDisplayedCompilation();
    if (!c)
        return songs;
    // The song selection sits in the primary filter's chain but hides no row.
    TFilterInExclude& selected = *SongList->SelectedSongs;
    const bool selectedOn = selected.Enabled;
    // Left on, the filter would drop the unselected songs and the row numbers would no longer
    // match the screen. The earlier state must be put back before returning.
    selected.Enabled = false;
    TFilterRating& filter = *GetActiveInfoSet()->RatingFilter;
    for (int i = 0; i < c->Songs->Count(); ++i)
        if (filter.Accept(c->Songs->GetSong(i)))
            songs.push_back(c->Songs->GetSong(i));
    selected.Enabled = selectedOn;
    return songs;
}

void TCompilationRenderer::BeginSongDrag(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element || !gElemManager)
        return;
    auto* song = dynamic_cast<TSong*>(ElemObject<TModelItem>(Element->GetParam()));
    TCompilation* c = GetDisplayedCompilation();
    if (!song || !c || !c->IsPlaylist())
        return;
    const int index = c->Songs->IndexOf(song);
    if (index < 0)
        return;
    // MoveOrigin keeps its value for the whole drag so that SongDragCancel can go back to it;
    // MoveIndex follows the song as it moves.
    SongList->MoveOrigin = index;
    SongList->MoveIndex = index;
    SongList->MoveLastIndex = index;
    SongList->MoveOffset = 0;
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    drag.OnDragMove = [this](TDragAndDrop* Sender) { SongDragMove(Sender); };
    drag.OnDrop = [this](TDragAndDrop* Sender) { SongDragDrop(Sender); };
    drag.OnDragCancel = [this](TDragAndDrop* Sender) { SongDragCancel(Sender); };
}

void TCompilationRenderer::SongDragMove(TDragAndDrop* Drag)
{
    TCompilation* c = GetDisplayedCompilation();
    if (!Drag || !c || SongList->MoveIndex < 0 || SongList->MoveIndex >= c->Songs->Count())
        return;
    // Built anew on each report, because MoveSong changes the order the rows come in.
    const std::vector<TSong*> accepted = acceptedSongs();
    TSong* dragged = c->Songs->GetSong(SongList->MoveIndex);
    const auto at = std::find(accepted.begin(), accepted.end(), dragged);
    if (at == accepted.end())
        return;
    // The floor of 1 keeps a zero row pitch from dividing by zero. With a pitch of 20, a Delta of
    // 30 gives 1.5 rows, which counts as 2 downwards; -30 gives -1.5, which counts as 1 upwards.
    const double rows = static_cast<double>(Drag->Delta.y()) / std::max(1, SongList->GetRowPitch());
    // Down, a row counts once the mouse is past its middle; up, once it is past the whole row.
    const int moved = static_cast<int>(Drag->MovedDown ? std::lround(rows) : std::trunc(rows));
    const int row = std::clamp(static_cast<int>(at - accepted.begin()) + moved, 0,
                               static_cast<int>(accepted.size()) - 1);
    // Rows and song indexes differ once the filter hides songs. If the second of three songs is
    // hidden, dragging the first down one row gives row 1 but index 2.
    const int target = c->Songs->IndexOf(accepted[static_cast<std::size_t>(row)]);
    if (target < 0)
        return;
    if (target != SongList->MoveIndex) {
        c->MoveSong(SongList->MoveIndex, target);
        SongList->MoveIndex = target;
        SongList->MoveLastIndex = target;
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        // The next move counts from here.
        Drag->RestartFrom(Drag->CurrentPoint);
        return;
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Nothing is left to move here: SongDragMove has already applied each step to the compilation.
void TCompilationRenderer::SongDragDrop(TDragAndDrop* /*Drag*/)
{
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::SongDragCancel(TDragAndDrop* /*Drag*/)
{
    TCompilation* c = GetDisplayedCompilation();
    // The steps were made on the compilation itself, so cancelling takes the song back from where
    // it is now to where the drag began.
    if (c && SongList->MoveIndex != SongList->MoveOrigin)
        c->MoveSong(SongList->MoveIndex, SongList->MoveOrigin);
    SongList->MoveIndex = SongList->MoveOrigin;
    SongList->MoveLastIndex = SongList->MoveOrigin;
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
