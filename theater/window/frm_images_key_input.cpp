// The window's side of its own keys and of a click on rating symbols: the key events the
// shortcuts leave go to TKeyInput (browser keys, Esc, Enter, the function keys, type-ahead),
// which reaches the window through TKeyInputWindowHost.

#include "foundation/process/environment.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/timer.h"
#include "platform/win/messages.h"
#include "theater/views/album_browser.h"
#include "theater/views/list_metrics.h"
#include "theater/window/frm_images.h"
#include "theater/window/item_rating.h"
#include "theater/window/key_input.h"
#include "theater/window/main_picture_painter.h"
#include "theater/window/quick_help_overlay.h"
#include "theater/window/theater_commands.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_filters_adapter.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_keys.h"

#include <algorithm>

namespace {
// Both theater-only paths here test displayMode_ against this value: any other mode makes
// TheaterMode() false and sends RatingClick to the theater's window instead of rating in place.
constexpr int kMaxiMode = 3;
}  // namespace

// Keeps no state but the window reference and looks each part up at the moment of the call, so a
// part made or dropped later is noticed. VisibleAlbums, FilteredAlbums and BrowserPosition use
// browser_ or filters_ without a test and need both to exist, which is what TheaterMode() checks.
class TKeyInputWindowHost final : public TKeyInputHost {
public:
    explicit TKeyInputWindowHost(TFrmImages& w) : w_(w) {}

    void ResetAutoFullImageTimer() override { w_.hosts_->ResetAutoFullImageTimer(); }
    // A true result means a shortcut took the key; without keys_ the answer is false, as if no
    // shortcut matched.
    bool ExecuteHotkey(int hotKey) override { return w_.keys_ && w_.keys_->ExecuteShortcut(hotKey); }
    void SetArrowCursor() override { vcl::SetScreenCursor(vcl::crArrow); }
    void RestoreCursor() override
    {
        // The default cursor must be back before the hover is evaluated again, or the arrow from
        // SetArrowCursor would still be in force over whatever lies under the mouse.
        vcl::SetScreenCursor(vcl::crDefault);
        w_.hosts_->ReEvaluateHover();
    }
    bool TheaterMode() override { return w_.displayMode_ == kMaxiMode && w_.browser_ && w_.filters_; }
    bool FullscreenPicOpen() override { return w_.mainPainter_ && w_.mainPainter_->IsFullScreenPic(); }
    void ToggleFullscreenPic() override
    {
        if (w_.mainPainter_)
            w_.mainPainter_->ToggleFullscreenPic();
    }
    void ExitFullscreenPic() override
    {
        if (w_.mainPainter_)
            w_.mainPainter_->ExitFullscreenPic();
    }

    // The browser's albums as the filters leave them.
    int VisibleAlbums() override { return std::max<int>(int(w_.browser_->VisibleAlbums.size()), 1); }
    // Unlike VisibleAlbums, which is raised to at least 1, this count can be 0 when the filters
    // leave nothing.
    int FilteredAlbums() override { return int(w_.filters_->VisibleAlbums().size()); }
    int BrowserPosition() override
    {
        // One local list serves the search and the subtraction, so the iterators belong to the
        // same container. The third album gives 2; an album the filters dropped gives 0, the same
        // as the first one.
        const std::vector<TAlbum*> albums = w_.filters_->VisibleAlbums();
        const auto at = std::find(albums.begin(), albums.end(), w_.albumIterator_->CurrentAlbum());
        return at == albums.end() ? 0 : int(at - albums.begin());
    }
    void ScrollBrowserIn(int albums, int durationMs) override
    {
        // Zero albums would divide by zero below. The total time is shared out per album whatever
        // the direction: 300 ms over -4 albums gives 75, while 5 ms over 10 albums rounds down to
        // 0 and is raised to 1.
        if (albums != 0)
            w_.browser_->ScrollBy(w_.albumIterator_.get(), albums,
                                  std::max(durationMs / std::abs(albums), 1));
    }
    // The page keys step at their first-step speed, the arrows at their speed.
    void ScrollBrowserByKeys(int albums, bool pageKeys) override
    {
        const int speed = pageKeys ? TBrowserMouseHost::FirstStepSpeed(w_.hosts_->PageKeySpeed(), false)
                                   : w_.hosts_->ArrowKeySpeed().Value;
        w_.hosts_->ScrollBrowserByKeys(albums, speed);
    }
    bool HasSelectedAlbum() override { return w_.hosts_->HasSelectedAlbum(); }
    void MoveSelectionBy(int step) override { w_.hosts_->MoveSelectionBy(step); }
    bool AutoScrollRunning() override
    {
        // The timer's own enabled state is the running flag, so StopAutoScroll needs to reset
        // nothing else for this to turn false.
        return w_.browserMouse_ && w_.browserMouse_->tmImagesAutoScroll->Enabled();
    }
    void StartAutoScroll(int albums, int selectionStep, int intervalMs) override
    {
        if (w_.browserMouse_)
            w_.browserMouse_->StartAutoScroll(albums, selectionStep, intervalMs);
    }
    void StopAutoScroll() override
    {
        if (w_.browserMouse_)
            w_.browserMouse_->tmImagesAutoScroll->SetEnabled(false);
    }

    bool QuickHelpOn() override { return w_.quickHelp_ && w_.quickHelp_->Mode; }
    void LeaveQuickHelp() override { w_.LeaveQuickHelp(); }
    void QuickHelpKey() override { w_.ToggleQuickHelp(); }
    bool IsSearchActive() override { return w_.filters_->IsSearchActive(); }
    void EndSearch() override { w_.filters_->EndSearch(true, false, true); }
    void EditStartDirs() override { w_.EditStartDirs(QString()); }
    // The leading :: picks the free function; without it the method would call itself without end.
    void ShowStudio() override { ::ShowStudio(); }
    void ShowOptions() override { w_.ShowOptions(); }

    void ShowTypedText(const QString& text) override
    {
        // The text has to be in place before the redraw, which paints what is set by then.
        w_.filtersAdapter_->ShowSearchBoxText(text);
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    TAlbumListIterator* BrowserIterator() override { return w_.albumIterator_.get(); }
    bool OrderedByTitle() override { return w_.hosts_->ShownAlbums().Compare == kAlbumOrderTitle; }
    bool DefaultOrderShown() override
    {
        // Both order tests can be true at once, when the filters' default order is the one by
        // title.
        return w_.hosts_->ShownAlbums().Compare == w_.filters_->DefaultCompare;
    }
    bool IgnoreArtistThe() override { return w_.filters_->Options.IgnoreArtistThe; }
    void MoveBrowserTo(TAlbum* album) override
    {
        w_.albumIterator_->Locate(album);
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }

private:
    // Not owned: the window holds this host through keyInputHost_ and so outlives it.
    TFrmImages& w_;
};

void TFrmImages::createKeyInput()
{
    // The host comes first because TKeyInput is built on a reference to it.
    keyInputHost_ = std::make_unique<TKeyInputWindowHost>(*this);
    keyInput_ = std::make_unique<TKeyInput>(*keyInputHost_);
    OnKeyUp
        = [this](vcl::TComponent*, int& Key, vcl::TShiftState Shift) { keyInput_->FormKeyUp(Key, Shift); };
    OnKeyPress = [this](vcl::TComponent*, QChar& Key) {
        // The search box gets each character first; one it takes never reaches the type-ahead.
        if (!SearchBoxKeyPress(Key))
            keyInput_->FormKeyPress(Key);
    };
}

void TFrmImages::RatingClick(TElem* Elem, int X, int)
{
    // The element carries the item's address as a plain number. It must have been stored as a
    // TModelItem pointer, since this cast adjusts nothing for a derived class.
    auto* item = reinterpret_cast<TModelItem*>(Elem->GetValue());
    const int rating = RatingOfClick(X, gRatingStarSize);
    if (displayMode_ != kMaxiMode) {
        // The mini player rates the playing song through the theater.
        const win::HWND theater = FindTheaterWindow();
        // The rating travels shifted by 2, so a rating of 3 is posted as 5. The message is only
        // queued: this window does not wait for the theater to act on it.
        if (theater != 0)
            win::PostMessage(theater, gWmMessage, win::WPARAM(theater_commands::cmdRateSong),
                             win::LPARAM(rating + 2));
        // Also reached when no theater was found; the click then changes nothing, and the item is
        // never rated from here.
        return;
    }
    // Only a rating that RateItem reports as changed goes on to ratingChanged, which updates the
    // filter cache for an album and repaints.
    if (RateItem(item, rating))
        ratingChanged(item);
}
