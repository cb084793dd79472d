/*
 * Sets up the album row's state and first geometry from the screen, and answers which album is
 * shown where and whether its songs cover its picture. The queries read the slot table, which is
 * filled from slot 0 without gaps, so the first slot without an album ends the row. Element lists
 * come from the global registry when there is one and are otherwise owned here. The helpers at the
 * end hand layout and redraw requests to the window's services.
 */
#include "theater/views/album_browser.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/sized_copies.h"
#include "drawing/behaviours.h"
#include "drawing/bitmap32.h"
#include "drawing/color32.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/transitions.h"
#include "library/filters/rating_filter.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/system_metrics.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

bool gScrollAnimating = false;
int gLastScrollAmount = 0;

namespace {

// The cover size of the picture records until the screen has been measured.
constexpr int kInitialCoverSize = 180;
// The edge left of the row's area on both sides of a full-screen window.
constexpr int kScreenEdge = 18;

std::unique_ptr<TBitmap32> NewWhiteBitmap(int size)
{
    auto bitmap = std::make_unique<TBitmap32>();
    bitmap->SetSize(size, size);
    bitmap->Clear(kWhite32);
    bitmap->MasterAlpha = 255;
    return bitmap;
}

}  // namespace

TAlbumBrowser::TAlbumBrowser(TTheaterViewServices& services) : Services(services)
{
    // Set before the fade bitmaps are made, because they take their size from it; the value
    // measured from the screen replaces it further down.
    gDefaultCoverSize = kInitialCoverSize;
    const TElemEvent onFocus = TElemEvent::Of<&TAlbumBrowser::focusChanged>(this);
    FocusTracker = std::make_unique<TMouseFocusChange>(nullptr, 0, 0, 0, onFocus, onFocus, TElemEvent());
    ElemList = newElemList();
    Canvas32 = std::make_unique<TBitmap32>();
    Copies = std::make_unique<TSizedCopies>(4 * kSlotCount);
    FadeOld = NewWhiteBitmap(gDefaultCoverSize);
    FadeNew = NewWhiteBitmap(gDefaultCoverSize);
    Selection = std::make_unique<TSelection>();
    // The song lists under and over the covers: number column, rating on the left, favourite
    // mark.
    SongRenderer = std::make_unique<TSongListRenderer>(
        Services, nullptr,
        TRenderFlags {render_flag::kNumberColumn, render_flag::kRatingLeft, render_flag::kFavouriteMark});
    RatingFilter = std::make_unique<TFilterRating>(-2, 3, -1, 3, true, true);
    OneAlbumList = std::make_unique<TCompilation>(QString(), QString());
    SongRenderer->RatingFilter = RatingFilter.get();
    SongRenderer->SongSource = OneAlbumList.get();
    SongRenderer->StateMap = &SongScrollStates;

    const vcl::TRect client = Services.GetClientRect();
    SlideArea = client;
    SongsBand = client;
    AreaRect = client;
    CoverBand = client;
    BrowserRect = client;
    ResetSlots(true);

    // The defaults the screen gives, not the window: the window may not have its size yet.
    OverdrawTop = vcl::GetSystemMetrics(vcl::SM_CYFULLSCREEN) >= 900 ? 16 : 8;
    CoverGap = 24;
    CoverSize = kInitialCoverSize;
    CYSongs = kInitialCoverSize;
    CYMirror = 24;
    CoversPerRow = kBaseCoversPerRow;
    const int screenWidth = vcl::GetSystemMetrics(vcl::SM_CXSCREEN);
    const int screenHeight = vcl::GetSystemMetrics(vcl::SM_CYSCREEN);
    int count = screenHeight >= 1200 ? 7 : screenHeight >= 650 ? 6 : 5;
    if (IsWiderThanTall(screenWidth, screenHeight))
        ++count;
    const int available = screenWidth - 2 * kScreenEdge - 2 * vcl::GetSystemMetrics(vcl::SM_CXFRAME);
    // Dividing by 2 and multiplying again rounds down to an even size. On a 1920 x 1080 screen
    // with a 4-pixel frame, count is 6 + 1 = 7, available is 1876, (1876 - 144) / 7 gives 247 and
    // the size becomes 246. Margin is then (1920 - 1722 - 144) / 2 = 27.
    gDefaultCoverSize = (available - (count - 1) * CoverGap) / count / 2 * 2;
    Margin = (screenWidth - gDefaultCoverSize * count - (count - 1) * CoverGap) / 2;
    if (vcl::TTimer* timer = Services.BrowserWindow().tmAlbumInfo()) {
        timer->SetEnabled(false);
        timer->SetOnTimer([this](vcl::TComponent*) { HoverTimer(); });
    }
}

TAlbumBrowser::~TAlbumBrowser()
{
    // The renderer points at the filter, the list and the state map: it goes first.
    SongRenderer.reset();
    // Only the lists made without a registry are emptied here; those the registry handed out are
    // not in ownLists_.
    for (const std::unique_ptr<TElemList>& list : ownLists_)
        list->FreeElems();
}

bool TAlbumBrowser::IsWiderThanTall(int Width, int Height)
{
    // Above 43/30 (1.4333...), compared exactly in integers: a screen of exactly that shape
    // gets no extra column.
    return Height > 0 && static_cast<long long>(Width) * 30 > static_cast<long long>(Height) * 43;
}

// The returned pointer is not the caller's to delete. It stays valid when ownLists_ grows, since
// the vector moves the unique_ptrs and not the lists.
TElemList* TAlbumBrowser::newElemList()
{
    if (gElemManager)
        return gElemManager->NewElemList();
    ownLists_.push_back(std::make_unique<TElemList>());
    return ownLists_.back().get();
}

// CreateLists overwrites each Elems pointer without freeing the old list's elements, so it suits
// slots that have no list yet; without it the lists are kept and emptied for reuse.
void TAlbumBrowser::ResetSlots(bool CreateLists)
{
    for (TBrowserSlot& slot : Slots) {
        slot.Expanded = false;
        slot.CellRect = vcl::TRect();
        slot.ColumnRect = vcl::TRect();
        slot.PictureRect = vcl::TRect();
        slot.Album = nullptr;
        slot.Picture.reset();
        if (CreateLists)
            slot.Elems = newElemList();
        else if (slot.Elems)
            slot.Elems->FreeElems();
    }
}

int TAlbumBrowser::SlotIndexOf(const TAlbum* Album) const
{
    if (!Album)
        return -1;
    // The bound is tested before the slot is read, which matters when all the slots hold albums
    // and no empty one ends the scan.
    for (int i = 0; i < kSlotCount && Slots[size_t(i)].Album; ++i)
        if (Slots[size_t(i)].Album == Album)
            return i;
    return -1;
}

vcl::TRect TAlbumBrowser::CoverRectOf(const TAlbum* Album) const
{
    const int index = SlotIndexOf(Album);
    return index < 0 ? vcl::TRect() : Slots[size_t(index)].PictureRect;
}

TAlbum* TAlbumBrowser::AlbumAtCursor() const
{
    if (!gElemManager)
        return nullptr;
    for (const TBrowserSlot& slot : Slots) {
        if (!slot.Album)
            break;
        // The rectangles are those stored in the slots, so with song lists on, a cursor below the
        // picture finds no album.
        if (gElemManager->IsCursorInRect(ShowSongs ? slot.PictureRect : slot.ColumnRect))
            return slot.Album;
    }
    return nullptr;
}

// With ShowSongs on the answer is false, as the lists then have their own place. Otherwise a song
// search shows the tracks of any album wherever the cursor is, AlwaysShowTracks does so while the
// cursor is in the tracks area, and a preview needs both the album on the preview deck and the
// cursor in that area. Without an element registry the cursor counts as outside.
bool TAlbumBrowser::ShowsTracksFor(const TAlbum* Album) const
{
    const bool searchesSongs = Services.IsSearchActive() && Services.GetSearchSongs();
    if (!searchesSongs && !PreviewTracksOnCover && !AlwaysShowTracks)
        return false;
    const bool cursorInTracks = gElemManager && gElemManager->IsCursorInRect(TracksAreaRect());
    const bool keepShown = AlwaysShowTracks && !ShowSongs && cursorInTracks;
    if (!keepShown
        && !(!ShowSongs && Album && (Album == Services.GetDeckAlbum(kPreviewDeck) || searchesSongs)))
        return false;
    // Applies to each of the cases above: while another application is in front, no cover shows
    // its tracks.
    if (!vcl::Application().Active())
        return false;
    return keepShown || searchesSongs || cursorInTracks;
}

QString TAlbumBrowser::GetFirstAlbumName() const
{
    // The window sets AlbumCount separately from the slots, so a count of 0 stops the read even if
    // slot 0 still holds an album.
    return AlbumCount > 0 && Slots[0].Album ? Slots[0].Album->Title : QString();
}

// Handles both enter and leave, because ShowsTracksFor changes its answer in either direction when
// the cursor crosses the tracks area.
void TAlbumBrowser::focusChanged(TElem*, int, int)
{
    if (AlwaysShowTracks)
        repaint();
}

// Asks the window for its whole layout, whereas layoutAndRepaint recalculates only the browser's
// own geometry.
void TAlbumBrowser::relayout()
{
    Services.CalcLayout(false);
    Services.RedrawScreen(TTheaterViewServices::kRedrawAfterLayout, nullptr);
}

void TAlbumBrowser::repaint()
{
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TAlbumBrowser::layoutAndRepaint()
{
    const vcl::TRect client = Services.GetClientRect();
    // Has to come before the repaint, which would otherwise be asked for with the old geometry.
    CalcLayout(client.Width(), client.Height());
    repaint();
}
