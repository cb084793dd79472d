// The song-list panel follows changes of what it shows: albums added to or removed from the
// shown compilation, albums the library lost or sorted again, and songs added one by one.

#include "theater/views/compilation_renderer.h"

#include "foundation/files/digests.h"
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

// A selection follows an added or removed album. An empty selection stands for every album, so
// one album added to it would hide all the others: it stays empty then.
void followChange(TFilterSelectedAlbums& selection, TCompilation* c, bool added, int index, TAlbum* object)
{
    if (index == -1 && object) {
        if (!added)
            selection.Remove(object);
        else if (!selection.IsEmpty())
            selection.Add(object);
    } else if (index >= 0 && added && selection.IsEmpty() && c) {
        for (int i = index; i < c->Members->Count(); ++i)
            selection.Add(c->Members->GetAlbum(i));
    }
    selection.Enabled = !selection.IsEmpty();
}

}  // namespace comp_changes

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
        } else if (TCompilation* made
                   = CreatePlaylist(CRC32Text(shown->GetArtistSummary().toUtf8(), false), false, -1, false)) {
            ownPlaylists_.emplace_back(made);
            for (TModelItem* item : PrimaryInfo->SelectedAlbums->GetItems())
                if (auto* album = dynamic_cast<TAlbum*>(item))
                    made->AddAlbum(album);
            made->AddAlbum(Object);
            handlingChange_ = false;
            ShowAlbum(made, false, false, false, nullptr);
            handlingChange_ = true;
            // Shown, it may have entered a tab, which frees its playlists itself.
            for (auto& tab : Histories)
                if (tab->IndexOf(made) >= 0) {
                    ownPlaylists_.back().release();
                    ownPlaylists_.pop_back();
                    break;
                }
        }
    } else if (added || removed) {
        if (Object && shown) {
            if (added && shown->IndexOfAlbum(Object) < 0)
                shown->AddAlbum(Object);
            else if (removed)
                PrimaryInfo->RemoveAlbum(Object);
        }
        if (removed && Object == SecondFocusedAlbum)
            SecondFocusedAlbum = nullptr;
        for (TCompRenderInfoSet* state : {PrimaryInfo.get(), SecondaryInfo.get()})
            followChange(*state->SelectedAlbums, state->Compilation, added, AlbumIndex, Object);
        if (removed && Object && Object == services_.GetDeckAlbum(Kind)) {
            handlingChange_ = false;
            StartPlayback(true, true, true, IsCurrentDeck());
            handlingChange_ = true;
        }
    }
    PrimaryInfo->ValidateFocus();
    SecondaryInfo->ValidateFocus();
    handlingChange_ = false;
    if (!BulkUpdate)
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::AlbumDeleted(TAlbum* A)
{
    if (!A)
        return;
    if (PrimaryInfo->Compilation)
        PrimaryInfo->RemoveAlbum(A);
    for (auto& tab : Histories)
        tab->RemoveAlbum(A, false);
    FirstVisibleAlbumRow = std::clamp(FirstVisibleAlbumRow, 0, GetMaxAlbumScroll());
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

void TCompilationRenderer::AddSong(TSong* Song)
{
    TCompilation* shown = GetShownCompilation();
    if (!Song || !shown)
        return;
    TAlbum* album = Song->Album;
    if (!album || shown->IndexOfAlbum(album) >= 0) {
        shown->Songs->AddSong(Song, true, false);
        shown->Modified = true;
    } else {
        const bool bulk = BulkUpdate;
        BulkUpdate = true;
        CompilationChanged(shown, TCompilation::kAlbumsAdded, -1, album);
        BulkUpdate = bulk;
        if (Kind == 0) {
            // Only the chosen song enters, not its whole album.
            for (int i = shown->Songs->Count() - 1; i >= 0; --i) {
                TSong* other = shown->Songs->GetSong(i);
                if (other->Album == album && other != Song)
                    shown->RemoveSong(other);
            }
            shown->Songs->AddSong(Song, true, false);
        }
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::DeckSongRemoved(bool Added, TSong* Song)
{
    TCompilation* shown = GetShownCompilation();
    if (!Added && Song && shown)
        shown->RemoveSong(Song);
}
