// The second list: while the mouse rests on a tab's entry, the panel shows that entry (a
// playlist, or an album in its artist group) over its own list without changing what it shows
// and plays; covers hovered in it show their album's songs. Also the tab entries' clicks.

#include "theater/views/compilation_renderer.h"

#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/input_state.h"
#include "theater/views/album_history.h"
#include "theater/views/album_verification.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

void TCompilationRenderer::HistoryEntryClicked(TElem* /*Sender*/, TAlbumHistory* /*History*/, TAlbum* Entry,
                                               TPlayInfo* /*Info*/, int X, int Y)
{
    if (!Entry || !VerifyAlbumFolder(Entry, services_))
        return;
    std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(Entry);
    songs->FirstSong();
    if (services_.DragSongs(this, songs.get(), X, Y))
        return;
    ShowAlbum(Entry, false, true, true, nullptr);
}

void TCompilationRenderer::OpenSecondList(TModelItem* Object, bool Redraw)
{
    if (Object == SecondListObject)
        return;
    SecondFocusedAlbum = nullptr;
    SecondListObject = Object;
    if (!Object) {
        // The closed list follows no changes any more.
        SecondaryInfo->SetCompilation(nullptr, false, nullptr);
        secondListCopy_.reset();
        const vcl::TPoint cursor = vcl::GetCursorPos();
        if (SongList->FocusTracker)
            SongList->FocusTracker->Reset(cursor, false);
        if (TAlbumHistory* tab = tabAt(-1); tab && tab->FocusTracker)
            tab->FocusTracker->Reset(cursor, false);
    } else {
        TCompRenderInfoSet& second = *SecondaryInfo;
        const TFilterRating& own = *PrimaryInfo->RatingFilter;
        second.RatingFilter->Enabled = own.Enabled;
        second.RatingFilter->IncludeUnrated = own.IncludeUnrated;
        second.RatingFilter->MinRating = own.MinRating;
        second.SelectedAlbums->Clear();
        auto* compilation = dynamic_cast<TCompilation*>(Object);
        auto* album = dynamic_cast<TAlbum*>(Object);
        if (compilation && compilation->IsPlaylist()) {
            compilation->EnsureLoaded();
            // Changes of the playlist (an album removed by its row's button) come to the panel.
            second.SetCompilation(compilation, false,
                                  [this](TCompilation* c, unsigned char change, int index, TAlbum* object) {
                                      CompilationChanged(c, change, index, object);
                                  });
            second.FocusedAlbum = nullptr;
        } else if (album) {
            // The copy shown before stays alive until the state has let go of it.
            std::unique_ptr<TCompilation> copy;
            TCompilation* group = album->ArtistGroup;
            if (group) {
                group->Resort(true, true, true);
            } else {
                copy = std::make_unique<TCompilation>(album->GetTitleText(), QString());
                copy->CopyFrom(album);
                group = copy.get();
            }
            second.SetCompilation(group, group == album->ArtistGroup, nullptr);
            secondListCopy_ = std::move(copy);
            second.SelectedAlbums->Enabled = true;
            second.FocusedAlbum = album;
            second.SelectedAlbums->Add(album);
            SecondFocusedAlbum = album;
            SecondListFocusElem->SetValue(ElemValueOf(static_cast<TModelItem*>(album)));
        }
    }
    if (Redraw)
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::FocusSecondListAlbum(TAlbum* A)
{
    SecondFocusedAlbum = A;
    if (!A)
        return;
    SongList->TopIndex = 0;
    TCompRenderInfoSet& second = *SecondaryInfo;
    second.FocusedAlbum = A;
    second.SelectedAlbums->Clear();
    second.SelectedAlbums->Add(A);
    second.SelectedAlbums->Enabled = true;
    second.RatingFilter->Enabled = false;
}

void TCompilationRenderer::HistoryEntryHover(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    // The list rectangle is watched under the entry's Value and Param (see DrawContent): the
    // tab's tracker then takes the mouse on the list for a move within the entry, not a leave.
    copyFocusValues(*Element, *SecondListHoverElem);
    OpenSecondList(ElemObject<TModelItem>(Element->GetValue()), true);
}

void TCompilationRenderer::copyFocusValues(const TElem& From, TElem& To)
{
    To.SetValue(From.GetValue());
    To.SetParam(From.GetParam());
}

void TCompilationRenderer::HistoryEntryLeave(TElem* /*Element*/, int /*X*/, int /*Y*/)
{
    OpenSecondList(nullptr, true);
}

void TCompilationRenderer::TabFocusEnter(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    TModelItem* entry = ElemObject<TModelItem>(Element->GetValue());
    if (HighlightOnHover)
        SetTabFocusItem(dynamic_cast<TAlbum*>(entry));
    if (OpenOnHover && entry && entry != SecondListObject) {
        copyFocusValues(*Element, *SecondListHoverElem);
        OpenSecondList(entry, true);
    }
}

void TCompilationRenderer::TabFocusLeave(TElem* /*Element*/, int /*X*/, int /*Y*/)
{
    if (HighlightOnHover)
        SetTabFocusItem(nullptr);
    OpenSecondList(nullptr, true);
}

void TCompilationRenderer::SetTabFocusItem(TAlbum* Entry)
{
    TAlbumHistory* tab = tabAt(-1);
    if (!tab || tab->FocusItem == Entry)
        return;
    tab->FocusItem = Entry;
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::SongListFocusEnter(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    copyFocusValues(*Element, *SecondListFocusElem);
    FocusSecondListAlbum(dynamic_cast<TAlbum*>(ElemObject<TModelItem>(Element->GetValue())));
    repaintForFocus();
}

void TCompilationRenderer::SongListFocusLeave(TElem* /*Element*/, int /*X*/, int /*Y*/)
{
    SecondFocusedAlbum = nullptr;
    if (SongList->FocusTracker)
        SongList->FocusTracker->Reset(vcl::GetCursorPos(), false);
    repaintForFocus();
}

void TCompilationRenderer::repaintForFocus()
{
    if (Options.Has(kOptionRepaintAlone))
        RepaintAnimated(true, nullptr);
    else
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
