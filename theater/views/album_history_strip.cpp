// The thumbnail strip of a tab: painting, scrolling and clicks.

#include "theater/views/album_history.h"

#include "covers/manager/pic_info.h"
#include "covers/pictures/item_pictures.h"
#include "drawing/elems.h"
#include "drawing/mouse_focus.h"
#include "drawing/transitions.h"
#include "foundation/files/wide_paths.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/input_state.h"
#include "theater/views/album_verification.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/play_info.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace {

constexpr int kPlaylistDeck = 0;
constexpr int kAlbumDeck = 1;

// A null entry counts as no playlist, because dynamic_cast of null gives null. paintPass relies on
// a true answer here before its static_cast to TCompilation.
bool isPlaylist(const TAlbum* entry)
{
    return dynamic_cast<const TCompilation*>(entry) != nullptr;
}

}  // namespace

// Runs paintPass once or twice. With a FocusItem, the first pass leaves out entries unrelated to
// it; if that pass answers true, a second one paints the strip without the filter. Bitmap and
// PaintRect are kept for AnimateScroll, so the bitmap has to stay alive after this call for as
// long as the strip can be scrolled.
void TAlbumHistory::Paint(vcl::TBitmap& bitmap, const vcl::TRect& rect, bool elementsOnly, int highlightKind)
{
    Bitmap = &bitmap;
    PaintRect = rect;
    if (GetCount() == 0)
        return;
    if (!elementsOnly)
        bitmap.Canvas().Brush.Color = services_.ColorScheme().clrFrames.Color;
    const bool filtered = FocusItem != nullptr;
    if (paintPass(bitmap, rect, elementsOnly, highlightKind, filtered) && filtered)
        paintPass(bitmap, rect, elementsOnly, highlightKind, false);
}

// Answers whether the caller should paint again unfiltered. The answer starts as focusFilter and
// turns false once a playlist below the first place contains FocusItem, so an unfiltered pass
// answers false. VisibleCount is counted afresh here, and the scroll methods work with the value
// the last pass left.
bool TAlbumHistory::paintPass(vcl::TBitmap& bitmap, const vcl::TRect& rect, bool elementsOnly,
                              int highlightKind, bool focusFilter)
{
    const int size = gListThumbSize;
    vcl::TCanvas& canvas = bitmap.Canvas();
    bool secondPass = focusFilter;
    VisibleCount = 0;
    int y = rect.Top;
    // Counts the entries scrolled off above plus those that do not fit below. Without the filter
    // it ends as the largest useful FirstVisible: with 10 entries, FirstVisible 2 and room for 5,
    // it is 2 + 3 = 5, and starting at 5 shows the last five.
    int hidden = FirstVisible;
    const int count = GetCount();
    for (int index = FirstVisible; index < count; ++index) {
        TAlbum* entry = GetEntry(index);
        const int i = index - FirstVisible;
        const bool playlist = isPlaylist(entry);
        bool shown = true;
        if (focusFilter) {
            // A playlist in the first place skips the membership test: it stays shown and has no
            // say in the second pass.
            if (playlist && i > 0) {
                shown = static_cast<TCompilation*>(entry)->IndexOfAlbum(FocusItem) >= 0;
                if (shown)
                    secondPass = false;
            } else if (!playlist) {
                shown = entry == FocusItem;
            }
        }
        if (shown) {
            // y stands still once a cell does not fit, so each later shown entry fails the same
            // test and is counted as hidden too.
            if (rect.Bottom < y + size) {
                ++hidden;
            } else {
                ++VisibleCount;
                const vcl::TRect cell = vcl::Rect(rect.Left, y, rect.Left + size, y + size);
                if (!elementsOnly)
                    paintThumb(canvas, cell, entry, playlist ? pkCompilation : pkSmallCover);
                if (TElem* e
                    = gElemManager->AddClickElem(cell, nullptr, hintOf(entry), helpIdOf(entry, index),
                                                 TElemEvent::Of<&TAlbumHistory::ItemClick>(this), 0,
                                                 ElemValueOf(entry), vcl::crHandPoint, ViewCursorControl())) {
                    e->SetHighlight(static_cast<std::uint8_t>(highlightKind), entry, 1);
                    e->SetPopupMenuWithOwner(services_.mnAlbumPopup(), entry, this,
                                             playlist ? PlaylistPopupValue : AlbumPopupValue);
                    if (FocusTracker->OnFocusEnter)
                        FocusTracker->Track(e);
                }
                y += size + kThumbGap;
                // Ends the kept rectangle at the last painted cell, so the area AnimateScroll
                // hands over leaves out the navigator below.
                PaintRect.Bottom = cell.Bottom;
            }
        }
        // Waits for the last index, when hidden is final and y lies below the last painted cell.
        if (index == count - 1 && hidden > 0)
            paintNavigator(canvas, rect, y, hidden);
    }
    return secondPass;
}

void TAlbumHistory::paintThumb(vcl::TCanvas& canvas, const vcl::TRect& cell, TAlbum* entry, int kind)
{
    const TTheaterColorScheme& scheme = services_.ColorScheme();
    if (TMainPicture* main = services_.MainPicture()) {
        TPictureTarget target;
        target.Canvas = &canvas;
        if (gListThumbSize == gStoredThumbSize) {
            DrawItemPicture(*main, target, cell, false, false, 0, false, 255, false, kind, entry);
        } else {
            // The stored thumbnails have another size: the record is only made ready and its
            // picture drawn scaled on black.
            DrawItemPicture(*main, target, cell, false, false, 0, true, 255, false, kind, entry);
            const vcl::TColor brush = canvas.Brush.Color;
            canvas.Brush.Color = vcl::clBlack;
            canvas.FillRect(cell);
            canvas.Brush.Color = brush;
            DrawFirstPicture(*main, canvas, cell, kind, entry);
        }
        DrawPicture(*main, entry, kind, scheme.clrDummy.Font.Color, cell, canvas);
    }
    // FrameRect draws with the brush, so the color is swapped for the frame and put back; Paint
    // sets it just once for the whole strip.
    const vcl::TColor brush = canvas.Brush.Color;
    canvas.Brush.Color = scheme.clrFrames.Font.Color;
    canvas.FrameRect(cell);
    canvas.Brush.Color = brush;
}

// Registers the wheel area, the wider region around the strip and the navigator itself. hidden
// goes into the wheel element as its Param, which ScrollWheel reads back as the upper limit for
// FirstVisible.
void TAlbumHistory::paintNavigator(vcl::TCanvas& canvas, const vcl::TRect& rect, int y, int hidden)
{
    const int size = gListThumbSize;
    const int top = y - 2;
    gElemManager->AddWheelElem(vcl::Rect(rect.Left, rect.Top, rect.Left + size, top + gLineHeight - 2),
                               QString(), 0, TElemWheelEvent::Of<&TAlbumHistory::ScrollWheel>(this), hidden,
                               0);
    gElemManager->AddRegionElem(
        vcl::Rect(rect.Left - 2 * gSpacing, rect.Top, rect.Left + size + 2 * gSpacing, top + 2 * gLineHeight),
        QString(), 0, TElemEvent::Of<&TAlbumHistory::RegionChanged>(this), 0, 0);
    DrawListNavigator(hidden, canvas, vcl::Rect(rect.Left, top, rect.Right, top + gLineHeight), true,
                      FirstVisible, hidden, TElemEvent::Of<&TAlbumHistory::ScrollClick>(this), TElemEvent(),
                      services_.ColorScheme().clrMain.Color, true, false);
}

QString TAlbumHistory::hintOf(TAlbum* entry) const
{
    auto* playlist = dynamic_cast<TCompilation*>(entry);
    if (Kind == 1 && playlist)
        return playlist->JoinMemberArtists(false, QStringLiteral(", "));
    return ExtractBaseNameW(entry->Title);
}

// The playing id is kept for index 0 of the whole list, not for the first visible row, so a
// scrolled strip does not show it. On deck 0 the entry must be a playlist containing the playing
// album; on deck 1 it must be that album itself.
int TAlbumHistory::helpIdOf(TAlbum* entry, int index) const
{
    if (index != 0 || !services_.GetPlayingSong())
        return kEntryHelpId;
    const int deck = services_.GetCurrentDeckIndex();
    TAlbum* playing = services_.GetDeckAlbum(deck);
    auto* playlist = dynamic_cast<TCompilation*>(entry);
    const bool inPlaylist = deck == kPlaylistDeck && playlist && playlist->IndexOfAlbum(playing) >= 0;
    const bool isAlbum = deck == kAlbumDeck && playing == entry;
    return inPlaylist || isAlbum ? kPlayingEntryHelpId : kEntryHelpId;
}

// A failed folder check leaves the scroll position as it was. Otherwise the strip goes back to its
// start before OnItemClick runs, so a repaint from the handler already begins at entry 0. The
// element's corner is added to x and y because they arrive relative to it.
void TAlbumHistory::ItemClick(TElem* elem, int x, int y)
{
    auto* entry = ElemObject<TAlbum>(elem->Value);
    if (elem->Param != 0 || !VerifyAlbumFolder(entry, services_))
        return;
    FirstVisible = 0;
    TPlayInfo* info = playInfoOf(entry);
    if (OnItemClick)
        OnItemClick(elem, this, entry, info, x + elem->Rect.Left, y + elem->Rect.Top);
}

void TAlbumHistory::ScrollClick(TElem* elem, int x, int y)
{
    (void)x;
    (void)y;
    if (!vcl::Input().ApplicationActive() || GetCount() <= 2)
        return;
    const std::intptr_t value = elem->Value;
    const int limit = static_cast<int>(elem->Param);
    // Repeat values come without a new press, so they count only while a mouse button is held;
    // otherwise the strip would go on scrolling after the release.
    if ((value == list_navigator::kRowUpRepeat || value == list_navigator::kRowDownRepeat)
        && vcl::Input().MouseButtons() == 0)
        return;
    int first = FirstVisible;
    switch (value) {
    case list_navigator::kRowUpRepeat:
    case list_navigator::kRowUp:
        first = std::max(0, first - 1);
        break;
    case list_navigator::kRowDownRepeat:
    case list_navigator::kRowDown:
        preloadAhead();
        first = std::min(limit, first + 1);
        break;
    // A page is one entry less than what is visible, which keeps one entry in sight as a landmark:
    // from 6 with 5 visible, page up goes to 2 and the old top entry becomes the bottom one.
    case list_navigator::kPageUp:
        first = std::max(0, first - (VisibleCount - 1));
        break;
    case list_navigator::kPageDown:
        first = std::min(limit, first + VisibleCount - 1);
        break;
    default:
        return;
    }
    // The comparison relies on the page constants being numerically greater than kRowDown;
    // renumbering them would change the durations.
    scrollTo(first, value > list_navigator::kRowDown ? 500 : 300);
}

void TAlbumHistory::ScrollWheel(TElem* elem, bool up, unsigned shift, const vcl::TPoint& point)
{
    (void)shift;
    (void)point;
    int first = FirstVisible;
    if (up) {
        first = std::max(0, first - 1);
    } else {
        preloadAhead();
        first = std::min(static_cast<int>(elem->Param), first + 1);
    }
    scrollTo(first, 100);
}

// Clamps again with the current count, since the limit in an element dates from the last paint.
// With 12 entries and 5 visible, a request for 9 becomes 7; if everything fits, the result is 0.
// An unchanged position answers false and causes no redraw. FirstVisible must be set before
// AnimateScroll, whose redraw paints from it.
bool TAlbumHistory::scrollTo(int first, int duration)
{
    first = std::max(0, std::min(first, GetCount() - VisibleCount));
    const int delta = first - FirstVisible;
    if (delta == 0)
        return false;
    FirstVisible = first;
    AnimateScroll(delta, duration);
    return true;
}

// With FirstVisible 2 and 5 visible, entries 2 to 6 are on screen and 8, 9 and 10 are requested.
// Near the end these indices pass the count, so GetEntry has to answer null there.
void TAlbumHistory::preloadAhead()
{
    if (!PreloadOnScroll)
        return;
    for (int i = 1; i <= 3; ++i)
        if (TAlbum* entry = GetEntry(FirstVisible + VisibleCount + i))
            services_.PreloadThumbnail(entry);
}

// Acts on a call without an element: the strip then returns to its start, with no animation.
void TAlbumHistory::RegionChanged(TElem* elem, int x, int y)
{
    (void)x;
    (void)y;
    if (elem)
        return;
    FirstVisible = 0;
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// The offset runs against the scroll direction: with 80 pixels per thumbnail and gap, a delta of 2
// gives -160. Before the first paint, or with two entries or fewer, the redraw goes out without an
// animation.
void TAlbumHistory::AnimateScroll(int delta, int duration)
{
    // The window repaints the strip at its new place and slides it in over the old picture.
    std::unique_ptr<TAnimInfo> anim;
    if (Bitmap && GetCount() > 2)
        anim = std::make_unique<TAnimInfo>(PaintRect, services_.GetAnimStep(), &Bitmap->Image(), duration,
                                           delta * -(gListThumbSize + kThumbGap), 0);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, std::move(anim));
}
