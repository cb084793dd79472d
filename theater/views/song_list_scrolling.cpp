// Moving a list: the navigation bar's buttons with a slide of the list, and rows or songs
// scrolled into view.

#include "theater/views/song_list_renderer.h"

#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/input_state.h"
#include "theater/views/list_navigator.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The time of the last scroll made by a navigation element, for all lists: it paces the hover
// repeats, which come faster than a list should move.
std::int64_t gLastRepeatScroll = 0;
constexpr int kRepeatPace = 150;

bool isClickValue(std::intptr_t value)
{
    return value >= list_navigator::kRowUp && value <= list_navigator::kPageDown;
}

}  // namespace

int CalcScrollTarget(int Row, int Count, int Visible, int Top, bool KeepIfVisible)
{
    if (Row < 0 || Row >= Count)
        return -1;
    const int last = std::max(0, Count - Visible);
    if (last == 0)
        return 0;
    if (KeepIfVisible && Row >= Top && Row < Top + Visible)
        return Top;
    const int half = Visible / 2;
    const int target = Row < Top + Visible ? std::max(0, Row - half)
                                           : std::min(last, std::max(0, Row - Visible + 1) + half);
    const int third = Visible / 3;
    if (Row >= Top && Row < Top + third && std::abs(Top - target) < third)
        return Top;
    return target;
}

bool TSongListRenderer::CanScroll(TElem* Elem)
{
    if (!vcl::Input().ApplicationActive())
        return false;
    if (!isClickValue(Elem->Value)) {
        if ((vcl::Input().MouseButtons() & vcl::mbLeft) == 0)
            return false;
        if (vcl::ClockMs() - gLastRepeatScroll < kRepeatPace)
            return false;
    }
    if (!gElemManager || !gElemManager->IsCursorInRect(Elem->Rect))
        return false;
    return gElemManager->FindRepeatElemAt(gElemManager->GetClientCursorPos()) != nullptr;
}

std::unique_ptr<TAnimInfo> TSongListRenderer::ScrollByElem(TElem* Elem, bool Animate)
{
    if (!CanScroll(Elem))
        return nullptr;
    // The element may not outlive a repaint: what is needed of it is taken now.
    const std::intptr_t value = Elem->Value;
    auto* item = ElemObject<TModelItem>(Elem->Param);

    RestoreState(item);
    const int maxTop = std::max(0, SongRows + HeaderRows - RowsPainted);
    const int old = TopIndex;
    gLastRepeatScroll = vcl::ClockMs();
    switch (value) {
    case list_navigator::kRowUpRepeat:
    case list_navigator::kRowUp:
        TopIndex = std::max(0, TopIndex - 1);
        break;
    case list_navigator::kRowDownRepeat:
    case list_navigator::kRowDown:
        TopIndex = std::min(maxTop, TopIndex + 1);
        break;
    case list_navigator::kPageUp:
    case list_navigator::kPageUpRepeat:
        TopIndex = std::max(0, TopIndex - RowsPainted + 1);
        break;
    case list_navigator::kPageDown:
    case list_navigator::kPageDownRepeat:
        TopIndex = std::min(maxTop, TopIndex + RowsPainted - 1);
        break;
    default:
        break;
    }
    if (TopIndex == old)
        return nullptr;
    LastScrollTick = vcl::ClockMs();
    std::unique_ptr<TAnimInfo> anim;
    if (Animate) {
        const bool rowStep = value == list_navigator::kRowUpRepeat || value == list_navigator::kRowDownRepeat
            || value == list_navigator::kRowUp || value == list_navigator::kRowDown;
        anim = CreateScrollAnimation(TopIndex - old, rowStep ? 200 : 300);
    }
    StoreState(item);
    return anim;
}

void TSongListRenderer::ScrollClick(TElem* Elem, int X, int Y)
{
    (void)X;
    (void)Y;
    const std::int64_t scrolled = LastScrollTick;
    std::unique_ptr<TAnimInfo> anim = ScrollByElem(Elem, AnimateScroll);
    // A list that moved without a slide is repainted too: otherwise the screen would keep
    // showing the old rows until something else repaints.
    if (anim || LastScrollTick != scrolled) {
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, std::move(anim));
        // The slide blocked the window: a hover repeat that came due meanwhile fires before the
        // button's release is read, and the button then still counts as held. The pace runs
        // from the end of the slide, so that only a button still held after it repeats.
        gLastRepeatScroll = vcl::ClockMs();
    }
}

std::unique_ptr<TAnimInfo> TSongListRenderer::CreateScrollAnimation(int Rows, int Duration)
{
    auto anim
        = std::make_unique<TAnimInfo>(ListRect, services_.GetAnimStep(), &services_.OffscreenBitmap().Image(),
                                      Duration, Rows * -RowPitch, 0);
    services_.ResetPendingScroll();
    return anim;
}

bool TSongListRenderer::ScrollToRow(int Row, bool KeepIfVisible)
{
    const int target = CalcScrollTarget(Row, SongRows + HeaderRows, RowsPainted, TopIndex, KeepIfVisible);
    if (target != -1)
        TopIndex = target;
    return target != -1;
}

bool TSongListRenderer::ScrollToSong(TSong* Song, TSongListIterator& Iterator, bool KeepIfVisible)
{
    if (RowsPainted == 0)
        return false;
    const bool headers = ShowAlbumHeaders || (Deck == 1 && ShowAlbum);
    int row = 0;
    const TAlbum* previous = nullptr;
    bool first = true;
    const bool wrap = Iterator.Wrap;
    Iterator.Wrap = false;
    bool found = false;
    for (Iterator.FirstSong(); Iterator.IsValid(); Iterator.NextSong(1)) {
        TSong* song = Iterator.CurrentSong();
        if (headers && (first || song->Album != previous))
            ++row;
        first = false;
        previous = song->Album;
        if (song == Song) {
            found = true;
            break;
        }
        ++row;
    }
    Iterator.Wrap = wrap;
    if (found)
        ScrollToRow(row, KeepIfVisible);
    return found;
}
