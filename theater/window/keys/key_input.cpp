/*
 * Decides what a key press, its release and a typed character do in the theater window. A press is
 * offered in turn to the search box, the user's shortcuts, the menus and the album browser; Enter,
 * Esc and the function keys act only on release. lastKeyDown_ links the two halves, so a release
 * counts only if it belongs to the latest press left to this code. Typed characters build up a
 * text that is looked up in a copy of the browser's iterator, and the browser then moves to the
 * album found.
 */
#include "theater/window/keys/key_input.h"

#include "foundation/system/system_services.h"
#include "foundation/text/char_tables.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/hot_key_manager.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/virtual_keys.h"

#include <algorithm>

namespace {

bool isModifier(int key)
{
    return key == vcl::VK_SHIFT || key == vcl::VK_CONTROL || key == vcl::VK_MENU;
}

bool modifierHeld()
{
    // Reads the keyboard's present state, not the shift state that came with an event.
    const vcl::InputState& input = vcl::Input();
    return input.KeyDown(vcl::VK_SHIFT) || input.KeyDown(vcl::VK_CONTROL) || input.KeyDown(vcl::VK_MENU);
}

// A key that puts a character into a text field (with or without Shift), or takes one back.
bool typesText(int key, unsigned shift)
{
    if (shift & (vcl::ssCtrl | vcl::ssAlt))
        return false;
    // Arrows, Page Up and Page Down, Enter, Esc and the function keys are not among these, so they
    // go on to the shortcuts and the browser even while the search box has the keys.
    return key == vcl::VK_SPACE || key == vcl::VK_BACK || (key >= '0' && key <= '9')
        || (key >= 'A' && key <= 'Z') || (key >= vcl::VK_NUMPAD0 && key <= vcl::VK_DIVIDE)
        || (key >= vcl::VK_OEM_1 && key <= vcl::VK_OEM_3) || (key >= vcl::VK_OEM_4 && key <= vcl::VK_OEM_7);
}

}  // namespace

bool TKeyInput::FormKeyDown(int Key, unsigned Shift)
{
    host_.ResetAutoFullImageTimer();
    lastKeyDown_ = Key;
    if (host_.SearchBoxHasKeys()) {
        if (typesText(Key, Shift))
            return false;
        // The mask demands Ctrl alone: Ctrl+Shift+A is not taken here and goes on to the
        // shortcuts.
        if (Key == 'A' && (Shift & (vcl::ssCtrl | vcl::ssAlt | vcl::ssShift)) == vcl::ssCtrl) {
            host_.SelectSearchBoxText();
            return true;
        }
    }
    if (host_.ExecuteHotkey(vcl::HotKeyOfKey(Key, Shift)))
        return true;
    // A menu item's key acts at once; its release then finds no key of its own (Alt+F4 must not
    // reach F4's library manager when Alt is let go first).
    lastKeyDown_ = 0;
    if (host_.RunMenuShortcut(Key, Shift))
        return true;
    // No menu item wanted the key, so it is noted again for its release. The clearing stands
    // before the menu call so that a release handled while the item runs already finds 0.
    lastKeyDown_ = Key;
    if (isModifier(Key))
        host_.SetArrowCursor();
    if (!host_.FullscreenPicOpen() && host_.TheaterMode())
        browserKey(Key);
    return false;
}

void TKeyInput::browserKey(int key)
{
    switch (key) {
    case vcl::VK_PRIOR:
    case vcl::VK_NEXT: {
        // A held key repeats its press: the running timer already repeats the step.
        if (host_.AutoScrollRunning())
            return;
        // One album less than a full view, so one stays visible as a landmark: 7 visible albums
        // give steps of 6. The lower limit keeps a view of one album moving.
        const int page = std::max(host_.VisibleAlbums() - 1, 1);
        const int amount = key == vcl::VK_PRIOR ? -page : page;
        // The timer only repeats the step; the call after it makes the first one at once.
        // FormKeyUp stops the timer.
        host_.StartAutoScroll(amount, amount, kKeyAutoScrollMs);
        host_.ScrollBrowserByKeys(amount, true);
        return;
    }
    case vcl::VK_END:
        // The distance to the last full view: with 200 albums, 7 visible and position 50 it is
        // 143, which ends at position 193.
        host_.ScrollBrowserIn(host_.FilteredAlbums() - host_.VisibleAlbums() - host_.BrowserPosition(),
                              kHomeEndMs);
        return;
    case vcl::VK_HOME:
        host_.ScrollBrowserIn(-host_.BrowserPosition(), kHomeEndMs);
        return;
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT: {
        if (host_.AutoScrollRunning())
            return;
        const int step = key == vcl::VK_LEFT ? -1 : 1;
        host_.StartAutoScroll(step, step, kKeyAutoScrollMs);
        // With an album selected the arrows move the selection; otherwise they scroll the browser
        // itself.
        if (host_.HasSelectedAlbum())
            host_.MoveSelectionBy(step);
        else
            host_.ScrollBrowserByKeys(step, false);
        return;
    }
    default:
        return;
    }
}

void TKeyInput::FormKeyUp(int Key, unsigned Shift)
{
    if (!host_.TheaterMode() || Key != lastKeyDown_)
        return;
    if (isModifier(Key))
        host_.RestoreCursor();
    if (modifierHeld())
        return;
    switch (Key) {
    case vcl::VK_RETURN:
        host_.ToggleFullscreenPic();
        break;
    case vcl::VK_ESCAPE:
        // Each Esc ends just one thing, in this order: quick help, then the search, then the
        // full-screen picture.
        if (host_.QuickHelpOn())
            host_.LeaveQuickHelp();
        else if (host_.IsSearchActive())
            host_.EndSearch();
        else
            host_.ExitFullscreenPic();
        break;
    case vcl::VK_PRIOR:
    case vcl::VK_NEXT:
    case vcl::VK_LEFT:
    case vcl::VK_RIGHT:
        host_.StopAutoScroll();
        break;
    case vcl::VK_F1:
        host_.QuickHelpKey();
        break;
    case vcl::VK_F4:
        if (!(Shift & vcl::ssAlt))
            host_.EditStartDirs();
        break;
    case vcl::VK_F8:
        host_.ShowStudio();
        break;
    case vcl::VK_F10:
        host_.ShowOptions();
        break;
    default:
        break;
    }
    // Used up, so a second release without a new press does nothing.
    lastKeyDown_ = 0;
}

bool TKeyInput::IsTypeAheadContinued() const
{
    // The limit itself no longer counts: with a gap of 1000, a character after 999 ms continues
    // the text and one after 1000 ms starts anew.
    return typed_ && NextSearchGap >= 0 && GetTimeMs64() - typeAheadTime_ < NextSearchGap;
}

void TKeyInput::FormKeyPress(QChar Key)
{
    if (!host_.TheaterMode())
        return;
    // Has to be settled before typeAheadTime_ is set below, or every character would seem to
    // continue the text.
    const bool continued = IsTypeAheadContinued();
    const QChar folded = MapChar(Key, gKeyCharsBlankTable);
    if (continued) {
        typeAheadText_ += folded;
    } else {
        // A new text starts only with a letter or a digit.
        if (Key == QLatin1Char(' ') || MapChar(Key, gKeyCharsTable).isNull())
            return;
        typeAheadText_ = folded;
    }
    host_.ShowTypedText(typeAheadText_);
    typed_ = true;
    // The pause is measured from the latest character, so with a gap of 1000, characters at 0, 900
    // and 1800 ms form one text. A text that finds no album still stays and can be continued.
    typeAheadTime_ = GetTimeMs64();
    if (TAlbum* album = findTypedAlbum(continued))
        host_.MoveBrowserTo(album);
}

TAlbum* TKeyInput::findTypedAlbum(bool continued)
{
    const TAlbumListIterator* browser = host_.BrowserIterator();
    if (!browser || !browser->CurrentAlbum())
        return nullptr;
    // The search moves this copy, so the browser's own iterator keeps its place when nothing fits.
    TPooled<TAlbumListIterator> it = browser->CloneAlbumIterator();
    it->Wrap = true;
    // A continued text in the default order goes on from where the browser stands, round the
    // list once; otherwise the first album of the list that fits.
    const bool fromHere = continued && host_.DefaultOrderShown();
    bool found;
    // The index searches report a miss as a negative number, the searches from here as false; both
    // are brought to one bool.
    if (host_.OrderedByTitle())
        found = fromHere ? it->FindAlbumKeyFromHere(typeAheadText_)
                         : it->FindAlbumKeyIndex(typeAheadText_) >= 0;
    else if (fromHere)
        found = it->FindArtistFromHere(typeAheadText_, host_.IgnoreArtistThe());
    else
        found = it->FindArtist(typeAheadText_, true, host_.IgnoreArtistThe()) >= 0;
    return found ? it->CurrentAlbum() : nullptr;
}

int RatingOfClick(int x, int starWidth)
{
    // Also keeps a zero width out of the division below.
    if (starWidth <= 0 || x <= starWidth)
        return -1;
    if (x <= 2 * starWidth)
        return 0;
    // With symbols 16 wide, x 33 to 47 gives 1, 48 to 63 gives 2, and 64 or more gives 3, clicks
    // past the last symbol included.
    return std::min((x - 2 * starWidth) / starWidth + 1, 3);
}
