// The album browser's scrolling: the timed slide of the row, the loops of the scroll buttons held
// down, and the preloading of the thumbnails just outside the row.

#include "theater/views/album_browser.h"

#include "covers/manager/album_bitmaps.h"
#include "drawing/elems.h"
#include "drawing/transitions.h"
#include "foundation/system/system_services.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/timer.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/theater_view_services.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Moves the row by whole albums and shows the move as a slide. ScrollBy advances the window's
// iterator, has Paint draw the new row off screen and prepare Anim, and plays that on the window's
// surface. The two button loops repeat ScrollBy while a mouse button is held and handle messages
// between steps; this flag keeps a click arriving then from starting a second loop. The preload
// requests start in paintRow and end in ThumbnailPreloaded.
bool gScrollButtonBusy = false;

namespace {

constexpr int kThumbnailKind = 1;
// The window width the step times are made for.
constexpr int kReferenceWidth = 1280;
constexpr int kBaseStepMs = 250;
constexpr int kStepPerAlbumMs = 30;
constexpr int kMinStepMs = 60;
constexpr int kMaxStepMs = 2000;
constexpr int kButtonStepMs = 600;

bool mouseButtonDown()
{
    return vcl::GetKeyState(vcl::VK_LBUTTON) < 0 || vcl::GetKeyState(vcl::VK_RBUTTON) < 0;
}

// The loops' flags are cleared however the loop ends.
class LoopGuard {
public:
    // Besides barring a second loop, this sets the browser's InScrollLoop, which Paint reads when
    // it decides on a slide.
    explicit LoopGuard(bool& inLoop) : inLoop_(inLoop)
    {
        gScrollButtonBusy = true;
        inLoop_ = true;
    }
    ~LoopGuard()
    {
        inLoop_ = false;
        gScrollButtonBusy = false;
    }
    LoopGuard(const LoopGuard&) = delete;
    LoopGuard& operator=(const LoopGuard&) = delete;

private:
    bool& inLoop_;
};

}  // namespace

// Moves Iterator by N albums, negative for back, and shows the result. Iterator has to be the
// window's current one, since Paint reads that. A StepTime of 0 derives the time from N; a row
// with fewer covers than CoversPerRow does not scroll.
void TAlbumBrowser::ScrollBy(TAlbumListIterator* Iterator, int N, int StepTime)
{
    if (!Iterator || static_cast<int>(VisibleAlbums.size()) < CoversPerRow)
        return;
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    if (vcl::TTimer* timer = window.tmAlbumInfo()) {
        timer->SetEnabled(false);
        timer->SetEnabled(true);
    }
    if ((gLastScrollAmount < 0 && ScrollAmount > 0) || (gLastScrollAmount > 0 && ScrollAmount < 0))
        ScrollTick = GetTimeMs64();
    gScrollAnimating = false;

    if (ScrollLimit == kSearchScrollLimit) {
        if (N <= 0) {
            if (Iterator->HasNoPrior())
                N = 0;
        } else {
            auto first = Iterator->CloneAlbumIterator();
            first->FirstAlbum();
            const int position = first->DistanceTo(*Iterator);
            // Keeps the row's end within the limit: if that were 20, with 5 covers visible and the
            // first at position 12, at most 3 steps would be left. The outer max keeps a used-up
            // limit from becoming a step back.
            N = std::max(0, std::min(N, ScrollLimit - static_cast<int>(VisibleAlbums.size()) - position));
        }
    }
    if (N == 0)
        return;
    const int before = Iterator->GetIndex();
    Iterator->MoveBy(N);
    if (Iterator->GetIndex() == before)
        return;

    // One album takes 250 - 30 = 220 ms, three take 160, and seven would take 40, which is raised
    // to 60. Scaled to the window, 220 ms at a width of 1280 become 330 at 1920.
    int stepTime = StepTime == 0 ? kBaseStepMs - kStepPerAlbumMs * std::abs(N) : StepTime;
    stepTime = std::max(std::min(stepTime, kMaxStepMs), kMinStepMs);
    ScrollTime = Services.GetClientRect().Width() * stepTime / kReferenceWidth;
    ScrollAmount = N;
    window.SetAutoScrollAmount(N);
    gScrollAnimating = true;
    Services.EraseHoverHighlight(true, false);

    vcl::TBitmap& offscreen = Services.OffscreenBitmap();
    // ScrollTime and gScrollAnimating are set before this, because Paint builds Anim from them.
    // Paint may also set ScrollAmount to 0, and then the row is copied without a slide.
    Paint(offscreen.Canvas(), offscreen, ScrollAmount);
    vcl::TOwnerDrawSurface& surface = Services.Surface();
    if (Anim) {
        Anim->Capture(offscreen.Image(), true);
        // Play gets the stored tick only while it is recent; one older than kSlideChainMs is
        // dropped.
        if (ScrollTick != 0 && GetTimeMs64() - static_cast<std::int64_t>(ScrollTick) > kSlideChainMs)
            ScrollTick = 0;
        Anim->Window = &surface;
        ScrollTick = static_cast<std::uint64_t>(
            Anim->Play(nullptr, surface.Canvas(), static_cast<std::int64_t>(ScrollTick)));
        // The window now shows the slid row: the off-screen bitmap takes the same pixels.
        const vcl::TRect slide = Anim->Rect;
        offscreen.Canvas().CopyRect(slide, surface.Canvas(), slide);
        window.DropHoverHighlightIn(slide);
        Anim.reset();
    } else {
        Services.CopyToScreen(BrowserRect);
    }
    window.RestartUpdateTimer();
    window.RedrawAlbumIndexBar();
    gScrollAnimating = false;
    if (gElemManager) {
        // The covers have moved under a mouse that may be standing still, so the hovered album is
        // worked out again.
        const vcl::TPoint cursor = gElemManager->GetClientCursorPos();
        MouseMoved(cursor.x(), cursor.y());
    }
}

void TAlbumBrowser::PageScrollLoop(TElem* Elem, int, int)
{
    if (gScrollButtonBusy || !Elem)
        return;
    LoopGuard guard(InScrollLoop);
    // Every step repaints the row and frees the element: keep what the loop needs of it.
    const vcl::TRect rect = Elem->Rect;
    // One cover less than a row: with five columns a page moves four, which keeps one cover in
    // view and stays under Paint's limit for a slide.
    const int step = Elem->Id == kPageForwardId ? CoversPerRow - 1 : 1 - CoversPerRow;
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    while (mouseButtonDown()) {
        if (!vcl::Application().Active() || !gElemManager || !gElemManager->IsCursorInRect(rect))
            break;
        ScrollBy(window.GetCurrentAlbumIterator(), step, window.GetPageScrollTime());
        vcl::Application().ProcessMessages();
    }
}

void TAlbumBrowser::ScrollButtonLoop(TElem* Elem, int, int)
{
    if (gScrollButtonBusy || !Elem)
        return;
    LoopGuard guard(InScrollLoop);
    struct Button {
        vcl::TRect rect;
        int id;
    };
    // Both halves are copied before the first step, because its repaint frees their elements.
    // Without a partner, b equals a.
    const Button a {Elem->Rect, Elem->Id};
    const auto* partner = reinterpret_cast<const TElem*>(Elem->Param);
    const Button b = partner ? Button {partner->Rect, partner->Id} : a;
    TAlbumBrowserWindow& window = Services.BrowserWindow();
    const int middle = (BrowserRect.Left + BrowserRect.Right) / 2;
    while (vcl::Application().Active() && window.IsWindowShown() && mouseButtonDown() && gElemManager) {
        const Button* active = gElemManager->IsCursorInRect(a.rect) ? &a
            : gElemManager->IsCursorInRect(b.rect)                  ? &b
                                                                    : nullptr;
        if (!active)
            break;
        const int hgt = active->rect.Bottom - active->rect.Top + 1;
        const int mid = active->rect.Top + hgt / 2;
        int t = kButtonStepMs;
        if (hgt > 10) {
            // The cursor's distance from the middle of the button, about -1 at its top and 1 at
            // its bottom. In a half 100 high, a quarter of the way down gives -0.5 and 301 ms; the
            // very top gives 1 ms, which ScrollBy raises to 60.
            double f = (gElemManager->GetClientCursorPos().y() - mid) * 2.0 / hgt;
            const bool rightSide = active->rect.Left > middle;
            // Turns the scale round for the lower halves of the split strips, so both halves are
            // fastest at their outer ends and slowest where they meet.
            if ((active->id == kScrollBackId && rightSide) || (active->id == kScrollForwardId && !rightSide))
                f = -f;
            t += static_cast<int>(std::trunc(kButtonStepMs * f + 0.5));
        }
        ScrollBy(window.GetCurrentAlbumIterator(), active->id == kScrollForwardId ? 1 : -1, t);
        vcl::Application().ProcessMessages();
    }
}

// True only when the album has been queued by this call. It then counts as pending, and is not
// queued again, until ThumbnailPreloaded is called for it.
bool TAlbumBrowser::RequestThumbnailPreload(TAlbum* Album)
{
    if (!Album || PreloadPending.count(Album) != 0
        || std::find(RecentPreloads.begin(), RecentPreloads.end(), Album) != RecentPreloads.end())
        return false;
    if (!gAlbumBitmaps || !gAlbumBitmaps->NeedsLoad(Album, kThumbnailKind)
        || Album->GetThumbnailPath().isEmpty())
        return false;
    PreloadPending.insert(Album);
    Services.BrowserWindow().QueueThumbnailPreload(Album);
    return true;
}

// Puts the album at the front and cuts the list at its oldest end: from A, B, C, a call for B
// makes B, A, C.
void TAlbumBrowser::ThumbnailPreloaded(TAlbum* Album)
{
    PreloadPending.erase(Album);
    RecentPreloads.erase(std::remove(RecentPreloads.begin(), RecentPreloads.end(), Album),
                         RecentPreloads.end());
    RecentPreloads.insert(RecentPreloads.begin(), Album);
    if (RecentPreloads.size() > size_t(kRecentPreloadCount))
        RecentPreloads.resize(size_t(kRecentPreloadCount));
}

void TAlbumBrowser::preloadAround(TAlbumListIterator& Iterator, int Step, int Amount)
{
    const int a = Amount;
    const int l = gLastScrollAmount;
    if (!vcl::Application().Active() || std::abs(a) >= CoversPerRow)
        return;
    // During a slide only the side the row moves toward is preloaded. With Amount 0 after a scroll
    // both sides are; with the last amount 0 as well, neither is.
    if (Step < 0 ? (a > 0 || (l == 0 && a >= 0)) : (a < 0 || (l == 0 && a <= 0)))
        return;
    // Three albums per album scrolled, kept between 3 and 10: an Amount of 2 gives 6, one of 4
    // gives 10.
    const int n = std::max(3, std::min(10, 3 * std::abs(a)));
    auto walker = Iterator.CloneAlbumIterator();
    TAlbum* last = walker->CurrentAlbum();
    for (int k = 0; k < n; ++k) {
        if (Step < 0)
            walker->PriorAlbum(1);
        else
            walker->NextAlbum(1);
        TAlbum* album = walker->CurrentAlbum();
        // The same album twice in a row means the walker gets no further.
        if (!album || album == last)
            break;
        RequestThumbnailPreload(album);
        last = album;
    }
}
