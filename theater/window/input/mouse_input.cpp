/*
 * Turns the window's mouse events into calls on the element registry, its drag tracker, the menu
 * opener and the hover highlight. A left press stores pressPoint_, moves measure the drag distance
 * from it, and the release drops a running drag. Two flags carry state between events:
 * SwallowMouseUp holds back moves until a release has been swallowed, and doubleClickMark_, set by
 * FormDblClick, keeps the press and release that follow from acting a second time.
 */
#include "theater/window/input/mouse_input.h"

#include "drawing/elems.h"
#include "foundation/system/system_services.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "platform/vcl/menus.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/hover_highlight.h"
#include "theater/window/input/popup.h"

#include <cstdlib>

namespace {

bool movedBeyond(const vcl::TPoint& a, const vcl::TPoint& b, int limit)
{
    return std::abs(a.x() - b.x()) > limit || std::abs(a.y() - b.y()) > limit;
}

}  // namespace

TTheaterMouse::TTheaterMouse(TElems& elems, TWindowPopup& popup, THoverHighlight& hover,
                             TTheaterMouseHost& host)
    : elems_(elems), popup_(popup), hover_(hover), host_(host)
{
    // A drag the window begins is the one the element under the press point installs through
    // its press handler, or none.
    elems_.DragAndDrop.OnBeginDrag = [this](TDragAndDrop* drag) {
        // Handlers left from an earlier drag are cleared first, so if the pressed element installs
        // none, the new drag does not run the old ones.
        drag->OnDragMove = nullptr;
        drag->OnDrop = nullptr;
        drag->OnDragCancel = nullptr;
        elems_.Press(drag->StartPoint);
    };
}

bool TTheaterMouse::ignored() const
{
    return host_.InputBlocked();
}

void TTheaterMouse::FormMouseDown(vcl::TMouseButton Button, vcl::TShiftState, bool DoubleClick, int X, int Y)
{
    if (ignored())
        return;
    host_.CheckCursorPosition();
    const vcl::TPoint point(X, Y);
    // If a menu closed at 1000 ms, a press at 1080 is swallowed and one at 1100 is handled. The
    // check covers all buttons and comes before any of them is acted on.
    if (!vcl::Input().ApplicationActive() || popup_.PopupOpen
        || GetTimeMs64() - popup_.LastPopupClose < kPopupCloseSwallowMs) {
        if (elems_.DragAndDrop.IsDragging())
            elems_.DragAndDrop.CancelDrag(point);
        SwallowMouseUp = true;
        popup_.PopupOpen = false;
        elems_.HintsEnabled = true;
        return;
    }
    if (Button == vcl::mbLeft)
        leftDown(point, DoubleClick);
    else if (Button == vcl::mbRight)
        rightClick(point);
}

void TTheaterMouse::leftDown(const vcl::TPoint& point, bool doubleClick)
{
    // This click only toggles the picture: it stores no press point and reaches no element.
    if (host_.VisualisationFillsMainPicture()) {
        host_.ToggleFullScreenPicture();
        return;
    }
    pressPoint_ = point;
    if (!elems_.DragAndDrop.IsDragging())
        elems_.DragAndDrop.RestartFrom(point);
    // The mark is clear only if no FormDblClick came first; then the elements get their double
    // click here. Either way MouseDown is not called for the second press.
    if (doubleClick) {
        // FormDblClick has already offered this double click to the elements.
        if (!doubleClickMark_ && elems_.FindDblClickElemAt(point))
            elems_.DblClick(point);
        return;
    }
    elems_.MouseDown(point);
}

TPopupContext TTheaterMouse::contextOf(const TElem& elem) const
{
    TPopupContext context;
    context.Elem = &elem;
    context.PopupKind = elem.PopupValue;
    context.PopupRenderer = host_.AsCompilationRenderer(elem.PopupOwner);
    context.PopupSongRenderer = host_.AsSongListRenderer(elem.PopupOwner);
    // The painters register songs, albums and compilations, all model items; the album
    // browser's covers register their album as the menu's context instead of its item.
    auto* item = static_cast<TModelItem*>(elem.PopupItem ? elem.PopupItem : elem.PopupContext);
    // The static_cast above checks nothing, so whatever an element registers must really be a
    // TModelItem. The dynamic_casts then sort it by kind; a null item matches none and leaves the
    // song, album and compilation null.
    if (auto* compilation = dynamic_cast<TCompilation*>(item)) {
        context.PopupCompilation = compilation;
        if (compilation->Members && compilation->Members->Count() > 0)
            context.PopupAlbum = compilation->Members->GetAlbum(0);
    } else if (auto* album = dynamic_cast<TAlbum*>(item)) {
        context.PopupAlbum = album;
    } else if (auto* song = dynamic_cast<TSong*>(item)) {
        context.PopupSong = song;
        context.PopupAlbum = song->Album;
        if (context.PopupSongRenderer)
            context.PopupRenderer = host_.ParentRenderer(context.PopupSongRenderer);
    }
    return context;
}

void TTheaterMouse::rightClick(const vcl::TPoint& point)
{
    Popup = TPopupContext();
    vcl::TPopupMenu* menu = nullptr;
    if (TElem* elem = elems_.FindPopupElemAt(point)) {
        menu = static_cast<vcl::TPopupMenu*>(elem->PopupMenu);
        // Taken before the menu opens, because the element is valid only until the next repaint.
        Popup = contextOf(*elem);
    } else if (!elems_.HasElemAt(point)) {
        menu = host_.MainPopupMenu();
    }
    using namespace popup_kind;
    if (Popup.PopupCompilation && (Popup.PopupKind & (kPlaylistTab | kQueueEntry | kPlaylistFile)))
        host_.EnsureSongsLoaded(Popup.PopupCompilation);
    if (!menu)
        return;
    // The items are set first because MyPopup returns only after the menu has closed. With x at -1
    // it opens at the cursor and y is not used.
    host_.PreparePopupMenu(menu, Popup);
    popup_.MyPopup(menu, -1, false, false, 0);
    host_.CheckCursorPosition();
}

void TTheaterMouse::FormMouseUp(vcl::TMouseButton Button, vcl::TShiftState, int X, int Y)
{
    if (ignored())
        return;
    if (SwallowMouseUp) {
        SwallowMouseUp = false;
        return;
    }
    const vcl::TPoint point(X, Y);
    if (host_.MaxiDisplayMode() && !host_.WindowActive()) {
        if (elems_.DragAndDrop.IsDragging())
            elems_.DragAndDrop.Drop(point);
        return;
    }
    if (Button != vcl::mbLeft)
        return;
    // This release ends a double click, so it only clears the mark and neither drops nor restarts
    // a drag.
    if (doubleClickMark_) {
        doubleClickMark_ = false;
    } else if (elems_.DragAndDrop.IsDragging()) {
        elems_.DragAndDrop.Drop(point);
    } else {
        elems_.DragAndDrop.RestartFrom(point);
    }
}

void TTheaterMouse::FormDblClick()
{
    if (ignored())
        return;
    doubleClickMark_ = true;
    const vcl::TPoint point = elems_.GetClientCursorPos();
    // DblClick runs first; an element that does not take the double click still keeps the window
    // from changing its size.
    if (elems_.DblClick(point) || elems_.HasElemAt(point))
        return;
    if (host_.RealFullscreen())
        host_.ToggleRealFullscreen();
    else
        host_.ToggleMaximized();
}

void TTheaterMouse::FormClick()
{
    host_.FocusWindowOnClick();
}

void TTheaterMouse::FormMouseMove(vcl::TShiftState, int X, int Y, bool Forced)
{
    LastMouseMoveTick = GetTimeMs64();
    if (!host_.CursorOverWindow()) {
        host_.SetDefaultCursor();
        return;
    }
    const vcl::TPoint point(X, Y);
    if (movedBeyond(point, LastMousePos, kIdleMoveThreshold))
        host_.ResetAutoFullImageTimer();
    // Both positions must be unchanged to skip a move: when the window travels along with the
    // cursor, the client point stays equal while the screen point differs.
    if (host_.VisualisationFillsMainPicture() || host_.Closing() || SwallowMouseUp || ignored()
        || (!Forced && point == LastMousePos && vcl::GetCursorPos() == LastMouseScreenPos))
        return;
    TDragAndDrop& drag = elems_.DragAndDrop;
    if (drag.IsDragging())
        host_.HideHintPanel();
    LastMousePos = point;
    LastMouseScreenPos = vcl::GetCursorPos();
    const bool fullScreenPicture = host_.FullScreenPictureShown();
    if (!fullScreenPicture)
        host_.BrowserTrackMouse(point);
    elems_.MouseMove(point, false);
    if (!fullScreenPicture && (vcl::Input().MouseButtons() & vcl::mbLeft)) {
        if (drag.IsDragging()) {
            drag.TrackMove(point);
        } else if (movedBeyond(point, pressPoint_, kDragThreshold)) {
            // Tracking begins at the press point, so the element pressed is the one dragged, not
            // the one now below the cursor. After a press at (50, 50), (54, 50) does nothing and
            // (55, 50) begins the drag.
            drag.BeginTracking(pressPoint_);
            drag.TrackMove(point);
        }
    }
    // Comes after the drag tracking, because during a drag the highlight reads the tracker's
    // TargetRect.
    hover_.UpdateHoverHighlight(false, true, true);
    if (host_.StartupDone())
        host_.RestartMouseIdle(LastMouseMoveTick / 1000);
}

bool TTheaterMouse::FormMouseWheel(bool Up, vcl::TShiftState Shift, const vcl::TPoint& Client)
{
    if (ignored())
        return true;
    WheelTime = GetTimeMs64();
    elems_.MouseWheel(Up, Shift, Client);
    // The turn may have scrolled other content under a resting cursor, so the move is forced. The
    // update after it runs without OnlyWhenMoved, since a new element can have the same rectangle
    // as the old one.
    FormMouseMove(Shift, Client.x(), Client.y(), true);
    hover_.UpdateHoverHighlight(false, false, true);
    return true;
}
