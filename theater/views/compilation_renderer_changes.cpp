// The song-list panel follows changes of what it shows: albums added to or removed from the
// shown compilation, and albums the library changed, lost, sorted again or put in its charts.

#include "theater/views/compilation_renderer.h"

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/pic_info.h"
#include "foundation/files/digests.h"
#include "library/files/chart_manager.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>

namespace comp_changes {

// A selection follows an added or removed album: albums added at an index with nothing selected
// become the selection, so the song list shows what was just added; an album added to a
// selection in use joins it. Otherwise an empty selection stands for every album, and one album
// the library adds (index -1) would hide all the others: it stays empty then.
void followChange(TFilterSelectedAlbums& selection, TCompilation* c, bool added, int index, TAlbum* object)
{
    if (!added) {
        if (object)
            selection.Remove(object);
    } else if (!selection.IsEmpty()) {
        if (object)
            selection.Add(object);
    } else if (index >= 0 && c) {
        for (int i = index; i < c->Members->Count(); ++i)
            selection.Add(c->Members->GetAlbum(i));
    }
    selection.Enabled = !selection.IsEmpty();
}

}  // namespace comp_changes

void TCompilationRenderer::reloadPictures(TCompilation* c)
{
    if (c && gAlbumBitmaps)
        gAlbumBitmaps->ReloadPictures(c, pkCompilation);
}

TCompilation* TCompilationRenderer::newPlaylistOfSelection(TCompilation* group)
{
    TCompilation* made
        = CreatePlaylist(CRC32Text(group->GetArtistSummary().toUtf8(), false), false, -1, false);
    ownPlaylists_.emplace_back(made);
    for (TModelItem* item : PrimaryInfo->SelectedAlbums->GetItems())
        if (auto* album = dynamic_cast<TAlbum*>(item))
            made->AddAlbum(album);
    return made;
}

void TCompilationRenderer::showOwnPlaylist(TCompilation* made, bool keep, bool resetShuffle)
{
    ShowAlbum(made, keep, resetShuffle, false, nullptr);
    // Shown, it may have entered a tab, which frees its playlists itself.
    for (auto& tab : Histories)
        if (tab->IndexOf(made) >= 0) {
            const auto own = std::find_if(ownPlaylists_.begin(), ownPlaylists_.end(),
                                          [made](const auto& list) { return list.get() == made; });
            if (own != ownPlaylists_.end()) {
                own->release();
                ownPlaylists_.erase(own);
            }
            break;
        }
}

void TCompilationRenderer::CompilationChanged(TCompilation* C, unsigned char ChangeKind, int AlbumIndex,
                                              TAlbum* Object)
{
    using namespace comp_changes;
    // Changes made while handling one are the handler's own.
    if (handlingChange_)
        return;
    handlingChange_ = true;
    TCompilation* shown = GetShownCompilation();
    const bool added = ChangeKind == TCompilation::kAlbumsAdded;
    const bool removed = ChangeKind == TCompilation::kAlbumRemoved;
    if (added && Kind == 1 && Object && shown && C == shown) {
        if (shown->IsPlaylist()) {
            shown->AddAlbum(Object);
            PrimaryInfo->SelectedAlbums->Add(Object);
            PrimaryInfo->SelectedAlbums->Enabled = true;
        } else {
            TCompilation* made = newPlaylistOfSelection(shown);
            made->AddAlbum(Object);
            handlingChange_ = false;
            showOwnPlaylist(made, false, false);
            handlingChange_ = true;
        }
    } else if (added || removed) {
        // The state that shows C follows it: the second list's playlist, else the shown one.
        TCompRenderInfoSet& owner = C && C != shown && SecondListObject && C == SecondaryInfo->Compilation
            ? *SecondaryInfo
            : *PrimaryInfo;
        if (Object && owner.Compilation) {
            if (added && owner.Compilation->IndexOfAlbum(Object) < 0)
                owner.Compilation->AddAlbum(Object);
            else if (removed)
                owner.RemoveAlbum(Object);
        }
        if (removed && Object == SecondFocusedAlbum)
            SecondFocusedAlbum = nullptr;
        for (TCompRenderInfoSet* state : {PrimaryInfo.get(), SecondaryInfo.get()})
            followChange(*state->SelectedAlbums, state->Compilation, added, AlbumIndex, Object);
        if (removed && &owner == PrimaryInfo.get() && Object && Object == services_.GetDeckAlbum(Kind)) {
            handlingChange_ = false;
            StartPlayback(true, true, true, IsCurrentDeck());
            handlingChange_ = true;
        }
    }
    PrimaryInfo->ValidateFocus();
    SecondaryInfo->ValidateFocus();
    handlingChange_ = false;
    if (!BulkUpdate) {
        reloadPictures(C);
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    }
}

void TCompilationRenderer::LibraryAlbumChanged(TAlbum* A)
{
    TCompilation* shown = GetShownCompilation();
    if (!A || !shown)
        return;
    if (shown->IndexOfAlbum(A) < 0) {
        if (shown->Members->Count() == 0 && A->ArtistGroup)
            ShowAlbum(A, true, true, false, nullptr);
        PrimaryInfo->ValidateFocus();
    } else {
        FirstVisibleAlbumRow = std::clamp(FirstVisibleAlbumRow, 0, GetMaxAlbumScroll());
    }
}

void TCompilationRenderer::AlbumDeleted(TAlbum* A)
{
    if (!A)
        return;
    if (A == hoverPreviewAlbum_)
        hoverPreviewAlbum_ = nullptr;
    if (PrimaryInfo->Compilation)
        PrimaryInfo->RemoveAlbum(A);
    for (auto& tab : Histories)
        tab->RemoveAlbum(A, false);
    FirstVisibleAlbumRow = std::clamp(FirstVisibleAlbumRow, 0, GetMaxAlbumScroll());
}

void TCompilationRenderer::AlbumsDeleted(const TAlbumList& List)
{
    for (int i = 0; i < List.Count(); ++i)
        AlbumDeleted(List.GetAlbum(i));
}

void TCompilationRenderer::AlbumAdded(TAlbum* A)
{
    CompilationChanged(GetShownCompilation(), TCompilation::kAlbumsAdded, -1, A);
}

void TCompilationRenderer::AlbumRemoved(TAlbum* A)
{
    TCompilation* shown = GetShownCompilation();
    if (Kind == 1 && shown && shown->Members->Count() == 1)
        return;
    CompilationChanged(GetDisplayedCompilation(), TCompilation::kAlbumRemoved, -1, A);
}

void TCompilationRenderer::ResortShown()
{
    for (TCompRenderInfoSet* state : {PrimaryInfo.get(), SecondaryInfo.get()})
        if (state->Compilation)
            state->Compilation->Resort(true, true, true);
    FirstVisibleAlbumRow = std::clamp(FirstVisibleAlbumRow, 0, GetMaxAlbumScroll());
}

void TCompilationRenderer::UpdateChartsList()
{
    if (Kind != 1 || Histories.size() < 2 || !gChartManager || !gChartManager->ChartAlbums)
        return;
    Histories[1]->Assign(*gChartManager->ChartAlbums, false);
}

void TCompilationRenderer::DeckSongRemoved(bool Added, TSong* Song)
{
    TCompilation* shown = GetShownCompilation();
    if (!Added && Song && shown)
        shown->RemoveSong(Song);
}
