/*
 * Keeps a shown compilation, its focused album and the filters in step. The album selection is
 * chained to the rating filter from construction on, so callers hand out the rating filter alone.
 * A switch first undoes the ties to the old compilation and then makes those to the new one, so a
 * shown compilation must stay alive until it is switched away or this state is destroyed.
 */
#include "theater/views/comp_render_info_set.h"

#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album_list.h"
#include "library/model/list_iterator.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>

TCompRenderInfoSet::TCompRenderInfoSet(int kind, TCompilation::TChangeListener onCompilationChange,
                                       TTheaterViewServices* services)
    : RatingFilter(std::make_unique<TFilterRating>(-2, 3, -1, 3, true, true)),
      SelectedAlbums(std::make_unique<TFilterSelectedAlbums>(false, true)), Kind(kind),
      OnCompilationChange(std::move(onCompilationChange)),
      OwnCompilation(std::make_unique<TCompilation>(QString(), QString())), services_(services)
{
    RatingFilter->AppendFilter(SelectedAlbums.get());
    Compilation = OwnCompilation.get();
}

TCompRenderInfoSet::~TCompRenderInfoSet()
{
    // The own compilation is left out because the constructor sets it directly, without
    // registering a listener on it.
    if (Compilation && Compilation != OwnCompilation.get()) {
        Compilation->RemoveChangeListener(this);
        if (auto* songs = Compilation->GetSongIterator())
            RemoveFilterFromIterator(*songs, RatingFilter.get());
    }
    // The own compilation lists albums and songs of the library: they are not its to free.
    OwnCompilation->Members->Clear();
    OwnCompilation->Songs->Clear();
}

void TCompRenderInfoSet::SetCompilation(TCompilation* c, bool isLibraryGroup)
{
    if (c == Compilation)
        return;
    if (Compilation) {
        if (OnCompilationChange)
            Compilation->RemoveChangeListener(this);
        if (auto* songs = Compilation->GetSongIterator())
            RemoveFilterFromIterator(*songs, RatingFilter.get());
    }
    Compilation = c;
    IsLibraryGroup = isLibraryGroup;
    if (Compilation && OnCompilationChange)
        Compilation->AddChangeListener(this, OnCompilationChange);
}

void TCompRenderInfoSet::SetCompilation(TCompilation* c, bool isLibraryGroup,
                                        TCompilation::TChangeListener listener)
{
    // Going through null removes the old listener while OnCompilationChange is still set, as the
    // removal tests that field. It also gets a C that is already shown past the early return, so
    // that the new listener is registered.
    SetCompilation(nullptr, false);
    OnCompilationChange = std::move(listener);
    SetCompilation(c, isLibraryGroup);
}

void TCompRenderInfoSet::Assign(const TCompRenderInfoSet& other)
{
    SetCompilation(other.Compilation, other.IsLibraryGroup);
    FocusedAlbum = other.FocusedAlbum;
    RatingFilter->Enabled = other.RatingFilter->Enabled;
    RatingFilter->IncludeUnrated = other.RatingFilter->IncludeUnrated;
    RatingFilter->MinRating = other.RatingFilter->MinRating;
    // Needed although SetCompilation takes the flag: when both states show the same compilation it
    // returns early and leaves the old flag.
    IsLibraryGroup = other.IsLibraryGroup;
    other.SelectedAlbums->CopyItemsTo(*SelectedAlbums);
}

int TCompRenderInfoSet::GetFocusIndex() const
{
    if (!Compilation || !FocusedAlbum)
        return -1;
    return Compilation->IndexOfAlbum(FocusedAlbum);
}

void TCompRenderInfoSet::ValidateFocus()
{
    if (!FocusedAlbum)
        return;
    if (!Compilation || Compilation->Members->Count() == 0) {
        FocusedAlbum = nullptr;
        return;
    }
    if (Compilation->IndexOfAlbum(FocusedAlbum) < 0)
        FocusedAlbum = Compilation->Members->GetAlbum(Compilation->Members->Count() - 1);
}

TModelItem* TCompRenderInfoSet::GetFocusedItem() const
{
    if (!FocusedAlbum)
        return Compilation;
    // On this kind the focus only decides that an album is meant; which one comes from the deck.
    if (Kind == 1)
        return services_ ? services_->GetDeckAlbum(1) : nullptr;
    if (Compilation && Compilation->Members->Count() > 0)
        return FocusedAlbum;
    return nullptr;
}

int TCompRenderInfoSet::RemoveAlbum(TAlbum* a)
{
    if (!Compilation || Compilation->Members->Count() == 0)
        return -1;
    const int index = Compilation->IndexOfAlbum(a);
    if (index < 0)
        return -1;
    // Taken before the removal, after which the album could no longer be found. With three albums,
    // removing a focused index 0 focuses the next album, now at 0; removing index 2 leaves two,
    // and the clamp gives 1, the new last one.
    const int focusIndex = GetFocusIndex();
    Compilation->RemoveAlbum(a);
    if (a == FocusedAlbum) {
        const int count = Compilation->Members->Count();
        if (count == 0 || focusIndex == -1)
            FocusedAlbum = nullptr;
        else
            FocusedAlbum = Compilation->Members->GetAlbum(std::clamp(focusIndex, 0, count - 1));
    }
    return index;
}
