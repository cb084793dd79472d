// The window's answers to its own keys: the browser's scrolling through its iterator and the
// filters, the shortcuts, the main picture, the quick help and the window's dialogs.

#include "theater/window/adapters/key_input_host.h"

#include "foundation/process/instance_lookup.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/album_browser.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/filters_adapter.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/input/browser_mouse.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/keys/keys.h"
#include "theater/window/menus/menus.h"
#include "theater/window/picture/painter.h"

#include <algorithm>

namespace {
constexpr int kKeyInputMaxiMode = 3;
}  // namespace

// The iterator, the shown albums, the browser and the filters are used directly by the scrolling,
// search and order answers, so they must be present when those are called. The other parts are
// tested first, and a missing one means "no" or nothing done.
TKeyInputWindowHost::TKeyInputWindowHost(
    TTheaterWindow& window, TTheaterViewServices& views, TTheaterMouseHost& mouseHost,
    TWindowPopupHost& popupHost, TBrowserMouseHost& browserMouseHost, TFiltersAdapter& searchBox,
    TWindowPart<TAlbumBrowser> browser, TWindowPart<TAlbumListIterator> albumIterator,
    TWindowPart<TCompilation> shownAlbums, TWindowPart<TTheaterFilters> filters,
    TWindowPart<TBrowserMouse> browserMouse, TWindowPart<TWindowKeys> keys,
    TWindowPart<TMainPicturePainter> mainPainter, TWindowPart<TQuickHelpOverlay> quickHelp,
    TWindowPart<TTheaterMenus> menus)
    : window_(window), views_(views), mouseHost_(mouseHost), popupHost_(popupHost),
      browserMouseHost_(browserMouseHost), searchBox_(searchBox), browser_(browser),
      albumIterator_(albumIterator), shownAlbums_(shownAlbums), filters_(filters),
      browserMouse_(browserMouse), keys_(keys), mainPainter_(mainPainter), quickHelp_(quickHelp),
      menus_(menus)
{}

void TKeyInputWindowHost::ResetAutoFullImageTimer()
{
    mouseHost_.ResetAutoFullImageTimer();
}

bool TKeyInputWindowHost::ExecuteHotkey(int hotKey)
{
    // Without the keys part the answer is false, as for a shortcut that wasn't executed.
    return keys_ && keys_->ExecuteShortcut(hotKey);
}

// Turns the key and its shift state into a Qt key sequence, then looks for a menu item with that
// shortcut. True means that an item was found and clicked, whatever the click led to.
bool TKeyInputWindowHost::RunMenuShortcut(int key, unsigned shift)
{
    if (!menus_)
        return false;
    const int qtKey = vcl::QtKeyFromVirtualKey(key);
    // A key with no Qt counterpart can't be matched; going on would search for the modifiers
    // alone.
    if (qtKey == 0)
        return false;
    // Each shift flag adds its own Qt bit. Shift and Ctrl together give 0x02000000 | 0x04000000 =
    // 0x06000000, which is then joined to the key.
    int modifiers = 0;
    if (shift & vcl::ssShift)
        modifiers |= Qt::SHIFT;
    if (shift & vcl::ssCtrl)
        modifiers |= Qt::CTRL;
    if (shift & vcl::ssAlt)
        modifiers |= Qt::ALT;
    const QKeySequence sequence(qtKey | modifiers);
    // Searched in this order, and the first match ends it: if two menus share a shortcut, the
    // earlier menu's item runs.
    for (vcl::TPopupMenu* menu :
         {menus_->mnMainFiles, menus_->mnMainOptions, menus_->mnMainView, menus_->mnMainHelp})
        if (vcl::TMenuItem* item = menu->Items()->FindByShortCut(sequence)) {
            item->Click();
            return true;
        }
    return false;
}

bool TKeyInputWindowHost::SearchBoxHasKeys()
{
    return searchBox_.SearchBoxHasKeys();
}

void TKeyInputWindowHost::SelectSearchBoxText()
{
    searchBox_.SelectSearchBoxText();
    // The adapter only sets its selection flag and repaints nothing itself, so the change would
    // not show without this.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TKeyInputWindowHost::SetArrowCursor()
{
    vcl::SetScreenCursor(vcl::crArrow);
}

void TKeyInputWindowHost::RestoreCursor()
{
    vcl::SetScreenCursor(vcl::crDefault);
    // Comes after the default cursor, so that a cursor chosen for the spot under the mouse isn't
    // overwritten by it.
    popupHost_.ReEvaluateHover();
}

bool TKeyInputWindowHost::TheaterMode()
{
    // The display mode alone isn't enough: VisibleAlbums and FilteredAlbums, among others, use the
    // browser and the filters without a test of their own.
    return views_.DisplayMode() == kKeyInputMaxiMode && browser_ && filters_;
}

bool TKeyInputWindowHost::FullscreenPicOpen()
{
    return mainPainter_ && mainPainter_->IsFullScreenPic();
}

void TKeyInputWindowHost::ToggleFullscreenPic()
{
    if (mainPainter_)
        mainPainter_->ToggleFullscreenPic();
}

void TKeyInputWindowHost::ExitFullscreenPic()
{
    if (mainPainter_)
        mainPainter_->ExitFullscreenPic();
}

int TKeyInputWindowHost::VisibleAlbums()
{
    // The albums the browser has on view, never less than 1, so a step taken from it is never zero
    // even while the browser shows none.
    return std::max<int>(int(browser_->VisibleAlbums.size()), 1);
}

int TKeyInputWindowHost::FilteredAlbums()
{
    // The whole filtered list, not just the part on view. Unlike VisibleAlbums this can be 0.
    return int(filters_->VisibleAlbums().size());
}

int TKeyInputWindowHost::BrowserPosition()
{
    // Held in one local so that begin, end and the found position all belong to the same vector.
    const std::vector<TAlbum*> albums = filters_->VisibleAlbums();
    const auto at = std::find(albums.begin(), albums.end(), albumIterator_->CurrentAlbum());
    // The index counts from 0, so the third album gives 2. A current album that the filters leave
    // out, or an empty list, also gives 0, the same as the first album.
    return at == albums.end() ? 0 : int(at - albums.begin());
}

void TKeyInputWindowHost::ScrollBrowserIn(int albums, int durationMs)
{
    // The zero test also guards the division. The duration is shared among the steps whatever
    // their direction: 300 ms over -4 albums is 75 ms each. Integer division can reach 0, as with
    // 100 ms over 200 albums, so it is raised to 1.
    if (albums != 0)
        browser_->ScrollBy(albumIterator_.get(), albums, std::max(durationMs / std::abs(albums), 1));
}

void TKeyInputWindowHost::ScrollBrowserByKeys(int albums, bool pageKeys)
{
    // Only the speed differs between the two kinds of key; the sign of albums carries the
    // direction through unchanged.
    const int speed = pageKeys ? TBrowserMouseHost::FirstStepSpeed(browserMouseHost_.PageKeySpeed(), false)
                               : browserMouseHost_.ArrowKeySpeed().Value;
    browserMouseHost_.ScrollBrowserByKeys(albums, speed);
}

bool TKeyInputWindowHost::HasSelectedAlbum()
{
    return browserMouseHost_.HasSelectedAlbum();
}

void TKeyInputWindowHost::MoveSelectionBy(int step)
{
    browserMouseHost_.MoveSelectionBy(step);
}

bool TKeyInputWindowHost::AutoScrollRunning()
{
    // The timer's enabled state is the only record of a running scroll, and StopAutoScroll ends it
    // by disabling that same timer.
    return browserMouse_ && browserMouse_->tmImagesAutoScroll->Enabled();
}

void TKeyInputWindowHost::StartAutoScroll(int albums, int selectionStep, int intervalMs)
{
    if (browserMouse_)
        browserMouse_->StartAutoScroll(albums, selectionStep, intervalMs);
}

void TKeyInputWindowHost::StopAutoScroll()
{
    if (browserMouse_)
        browserMouse_->tmImagesAutoScroll->SetEnabled(false);
}

bool TKeyInputWindowHost::QuickHelpOn()
{
    return quickHelp_ && quickHelp_->Mode;
}

void TKeyInputWindowHost::LeaveQuickHelp()
{
    window_.LeaveQuickHelp();
}

void TKeyInputWindowHost::QuickHelpKey()
{
    window_.ToggleQuickHelp();
}

bool TKeyInputWindowHost::IsSearchActive()
{
    return filters_->IsSearchActive();
}

void TKeyInputWindowHost::EndSearch()
{
    filters_->EndSearch(true, false, true);
}

void TKeyInputWindowHost::EditStartDirs()
{
    window_.EditStartDirs(QString());
}

void TKeyInputWindowHost::ShowStudio()
{
    ::ShowStudio();
}

void TKeyInputWindowHost::ShowOptions()
{
    window_.ShowOptions();
}

void TKeyInputWindowHost::ShowTypedText(const QString& text)
{
    searchBox_.ShowSearchBoxText(text);
    // ShowSearchBoxText only stores the text and drops the selection, so the repaint has to be
    // asked for here.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

TAlbumListIterator* TKeyInputWindowHost::BrowserIterator()
{
    // The browser's own iterator, not a copy: a caller that moves it moves the position
    // BrowserPosition reads, and no repaint follows by itself.
    return albumIterator_.get();
}

bool TKeyInputWindowHost::OrderedByTitle()
{
    // Asks which comparison the list holds, not how the albums happen to lie.
    return shownAlbums_->Members->Compare == kAlbumOrderTitle;
}

bool TKeyInputWindowHost::DefaultOrderShown()
{
    // The default may itself be the title order, so this and OrderedByTitle can both be true.
    return shownAlbums_->Members->Compare == filters_->DefaultCompare;
}

bool TKeyInputWindowHost::IgnoreArtistThe()
{
    return filters_->Options.IgnoreArtistThe;
}

void TKeyInputWindowHost::MoveBrowserTo(TAlbum* album)
{
    albumIterator_->Locate(album);
    // The iterator must be at the album before the repaint, or the old position would be drawn.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
