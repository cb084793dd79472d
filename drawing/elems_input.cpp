// The registry's mouse dispatch, tooltips and timers.

#include "drawing/elems.h"

#include "foundation/process/help_texts.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"

#include <algorithm>

namespace {

// GetKeyState reports a held key in the high bit of its result, which makes the value negative;
// the toggle bit does not affect the sign.
bool shiftHeld()
{
    return vcl::GetKeyState(vcl::VK_SHIFT) < 0;
}

// Help ids whose hint text is a format taking the element's own hint.
bool isFormatHintId(int id)
{
    static constexpr int kIds[] = {221, 230, 233, 453, 454, 500, 501, 502, 850, 853, 854};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

}  // namespace

// No key is dispatched to an element from here; the false answer tells the caller that the key was
// not handled.
bool TElems::KeyDown(int, unsigned) const
{
    return false;
}

bool TElems::KeyUp(int, unsigned) const
{
    return false;
}

void TElems::ClearPressed()
{
    PressedElem.reset();
    SecondPressedElem.reset();
}

// Two searches decide the click. An element with only a press handler that lies strictly above the
// best mouse-down element refuses it: layers 5 over 3 answer false, while 3 and 3 still run the
// mouse-down handler.
bool TElems::MouseDown(const vcl::TPoint& Point)
{
    // The old tick must be saved before it is overwritten. The cast keeps its low 32 bits, so
    // differences have to be taken in unsigned 32-bit arithmetic. Clicks that hit nothing update
    // both ticks too.
    PrevMouseDownTick = std::uint32_t(LastMouseDownTick);
    LastMouseDownTick = GetTimeMs64();
    const bool shift = shiftHeld();
    TElem* down = findTop(Point, [](const TElem& e) { return bool(e.OnMouseDown); });
    TElem* press = findTop(Point, [](const TElem& e) { return !e.OnMouseDown && bool(e.OnPress); });
    if (down == nullptr || (press != nullptr && press->Layer > down->Layer)) {
        ClearPressed();
        return false;
    }
    // With Id 7 pressed, a shift click on another element with Id 7 fills SecondPressedElem, while
    // one on Id 8 clears both. Copies are kept because a repaint may free the registered elements.
    if (!shift) {
        PressedElem.reset(TElem::CreateCopy(*down));
    } else if (PressedElem != nullptr && PressedElem->Id != down->Id) {
        ClearPressed();
    } else {
        SecondPressedElem.reset(TElem::CreateCopy(*down));
    }
    // The handler gets a scratch copy, so it may reset the registry without freeing its own
    // Sender. Changes it makes to Sender do not reach the registered element.
    scratch_->Assign(*down);
    try {
        scratch_->OnMouseDown(scratch_.get(), Point.x() - down->Rect.Left, Point.y() - down->Rect.Top);
    } catch (...) {
        // A failing click handler must not take the window's message handling with it.
    }
    return true;
}

// The first match in scan order wins and layers are not compared. The pressed copies are dropped
// even when nothing is found, and the handler receives the registered element itself.
bool TElems::DblClick(const vcl::TPoint& Point)
{
    ClearPressed();
    TElem* found = nullptr;
    forEachInScanOrder([&](TElem* e) {
        if (found == nullptr && e->Rect.Contains(Point) && e->OnDblClick) {
            found = e;
        }
    });
    if (found == nullptr) {
        return false;
    }
    found->OnDblClick(found, Point.x() - found->Rect.Left, Point.y() - found->Rect.Top);
    return true;
}

// Scans opposite to DblClick: lists from their first element, then the pool from slot 0 up. The
// earliest registered match wins, whatever its layer.
bool TElems::Press(const vcl::TPoint& Point)
{
    TElem* found = nullptr;
    auto consider = [&](TElem* e) {
        if (found == nullptr && e->Rect.Contains(Point) && e->OnPress) {
            found = e;
        }
    };
    for (TElemList* list : ElemLists) {
        for (int i = 0; i < list->Count(); ++i) {
            consider(list->GetElem(i));
        }
    }
    for (int i = 0; i < PoolIndex; ++i) {
        consider(PoolSlot(i));
    }
    if (found == nullptr) {
        return false;
    }
    found->OnPress(found, Point.x() - found->Rect.Left, Point.y() - found->Rect.Top);
    return true;
}

bool TElems::MouseWheel(bool Up, unsigned Shift, const vcl::TPoint& Point)
{
    if (DragAndDrop.IsDragging()) {
        return false;
    }
    TElem* top = nullptr;
    auto consider = [&](TElem* e) {
        // The strict comparison keeps the first element visited on a tie: of layers 2, 5 and 5 the
        // first 5 stays.
        if (e->Rect.Contains(Point) && e->OnMouseWheel && (top == nullptr || e->Layer > top->Layer)) {
            top = e;
        }
    };
    for (TElemList* list : ElemLists) {
        for (int i = list->Count() - 1; i >= 0; --i) {
            consider(list->GetElem(i));
        }
    }
    for (int i = 0; i < PoolIndex; ++i) {
        consider(PoolSlot(i));
    }
    if (top == nullptr) {
        return false;
    }
    top->OnMouseWheel(top, Up, Shift, vcl::TPoint(Point.x() - top->Rect.Left, Point.y() - top->Rect.Top));
    return true;
}

void TElems::leaveAndRecycle(int Index, int X, int Y)
{
    // The entry is taken out of the list before its handlers run, so that a handler that resets
    // the registry cannot free it under them.
    TElem* entry = HoverList.GetElem(Index);
    HoverList.RecycleAt(Index);
    if (entry == nullptr) {
        return;
    }
    // Negative coordinates mean that there is no position and pass through unchanged, so
    // LeaveAllHovered's -1 arrives as -1. Otherwise the handler gets element coordinates: X 130
    // with Left 100 gives 30.
    const int x = X < 0 ? X : X - entry->Rect.Left;
    const int y = Y < 0 ? Y : Y - entry->Rect.Top;
    if (entry->OnMouseLeave) {
        entry->OnMouseLeave(entry, x, y);
    }
    if (entry->OnFocusLeave) {
        entry->OnFocusLeave(entry, x, y);
    }
}

// Does nothing while AppActive is true, so callers must flip AppActive first. Gaining activation
// therefore runs no leave handlers.
void TElems::LeaveAllHovered()
{
    if (AppActive) {
        return;
    }
    ++dispatchDepth_;
    for (int i = HoverList.Count() - 1; i >= 0; --i) {
        // A leave handler may itself shorten the list, so the index is checked again before each
        // use.
        if (i < HoverList.Count()) {
            leaveAndRecycle(i, -1, -1);
        }
    }
    --dispatchDepth_;
}

// Takes a snapshot in registration order, not layer order, so that handlers can register elements
// without disturbing the caller's loop. An element reachable through two lists appears once and
// gets one step.
std::vector<TElem*> TElems::moveCandidates(const vcl::TPoint& Point) const
{
    std::vector<TElem*> candidates;
    auto consider = [&](TElem* e) {
        if (e != nullptr && !e->Inactive && e->Rect.Contains(Point)
            && std::find(candidates.begin(), candidates.end(), e) == candidates.end()) {
            candidates.push_back(e);
        }
    };
    for (TElemList* list : ElemLists) {
        for (int i = 0; i < list->Count(); ++i) {
            consider(list->GetElem(i));
        }
    }
    for (int i = 0; i < PoolIndex; ++i) {
        consider(PoolSlot(i));
    }
    return candidates;
}

// Handlers run on the local copy, which is written back to the element at the end. The order is
// enter, tooltip, move, hover repeat; a passive move reaches only the tooltip part. Wheel elements
// take no part.
bool TElems::elemStep(TElem* E, const vcl::TPoint& Point, bool Passive, bool& hintSet, bool& hadRepeat)
{
    if (E->Inactive || !E->Rect.Contains(Point) || E->OnMouseWheel) {
        return false;
    }
    bool handled = false;
    TElem work;
    work.Assign(*E);
    E->OnDestroy = TElemNotifyEvent::Of<ForgetHintElem>();
    // writeBack compares against this: if a handler causes a nested move that steps another
    // element, the value changes and the outer copy is discarded.
    gMovingElem = E;
    const int x = Point.x() - work.Rect.Left;
    const int y = Point.y() - work.Rect.Top;
    auto writeBack = [&] {
        // A handler may have reset the registry: a list element is then waiting to be freed, and
        // a pool slot may already hold an element of the new painting; neither takes the copy.
        if (gMovingElem == E && !resetDuringDispatch_ && !isFreed(E)) {
            E->Assign(work);
        }
    };
    try {
        if (!Passive && (work.OnMouseEnter || work.OnFocusEnter) && AppActive) {
            // A repaint registers new objects for the same areas, so hovering is recognised by
            // comparing with the stored copies, not by pointer. An unchanged element does not get
            // its enter handlers again.
            const int index = HoverList.IndexOfSame(&work, false);
            TElem* same = HoverList.GetElem(index);
            if (same == nullptr || !work.IsSameElem(same, false)) {
                if (same != nullptr) {
                    leaveAndRecycle(index, Point.x(), Point.y());
                }
                if (work.OnMouseEnter) {
                    work.OnMouseEnter(&work, x, y);
                }
                if (work.OnFocusEnter) {
                    work.OnFocusEnter(&work, x, y);
                }
                // Stored only after the enter handlers, so the copy includes their changes. If one
                // throws, nothing is stored and the next move enters again.
                HoverList.AddCopy(work);
            }
        }
        if (HintsEnabled && !resetDuringDispatch_) {
            if (!work.Hint.isEmpty()) {
                ShowElemHint(&work, Point, work.Hint, work.Id);
                hintSet = true;
            } else if (work.Id != 0) {
                ShowElemHint(&work, Point, QString(), work.Id);
                hintSet = true;
            }
        }
        if (!Passive && work.OnMouseMove && !resetDuringDispatch_) {
            TElem* press = nullptr;
            // A cursor element gives way to the press element under the point when that one names
            // a cursor (not -1); its own handler is then skipped.
            if (work.OnMouseMove == TElemEvent::Of<ApplyElemCursor>()) {
                press = FindPressElemAt(Point);
            }
            if (press != nullptr && press->Cursor != -1) {
                if (Form != nullptr) {
                    Form->SetCursor(press->Cursor);
                }
            } else {
                work.OnMouseMove(&work, x, y);
            }
            handled = true;
        }
        if (!Passive && work.OnHoverRepeat) {
            hadRepeat = true;
            // Only the first move over a repeat element starts the timer. Later moves refresh the
            // copy and leave the countdown alone, otherwise a moving mouse would keep postponing
            // the first repeat.
            if (RepeatElem == nullptr) {
                RepeatElem.reset(TElem::CreateCopy(work));
                RepeatTimer->SetInterval(work.RepeatDelay);
                RepeatTimer->SetOnTimer([this](vcl::TComponent*) { OnRepeatTimer(); });
                RepeatTimer->SetEnabled(false);
                RepeatTimer->SetEnabled(true);
            } else {
                RepeatElem->Assign(work);
            }
            handled = true;
        }
    } catch (...) {
        writeBack();
        throw;
    }
    writeBack();
    return handled;
}

bool TElems::MouseMove(const vcl::TPoint& Point, bool Passive)
{
    if (DragAndDrop.IsDragging()) {
        return false;
    }
    gLastMousePoint = Point;
    // Only the outermost move clears the flag. A nested move must leave it set, so that the outer
    // one still sees that its candidates are outdated.
    if (dispatchDepth_ == 0) {
        resetDuringDispatch_ = false;
    }
    ++dispatchDepth_;
    // The frees a handler asks for (a synchronous repaint resets the registry) wait until the
    // outermost dispatch is done with the elements it holds.
    struct DispatchScope {
        TElems& elems;
        ~DispatchScope()
        {
            // Being a destructor, this also frees the waiting elements when a handler throws.
            if (--elems.dispatchDepth_ == 0) {
                for (TElem* e : elems.deferredFrees_) {
                    delete e;
                }
                elems.deferredFrees_.clear();
            }
        }
    } scope {*this};

    if (!Passive && vcl::Input().ApplicationActive() != AppActive) {
        AppActive = !AppActive;
        LeaveAllHovered();
    }
    // Leave handlers for areas no longer under the point run before any enter handler of the new
    // ones.
    for (int i = HoverList.Count() - 1; i >= 0; --i) {
        if (i >= HoverList.Count()) {
            continue;
        }
        TElem* entry = HoverList.GetElem(i);
        if (entry == nullptr) {
            HoverList.RecycleAt(i);
        } else if (!Passive && !entry->Rect.Contains(Point)) {
            leaveAndRecycle(i, Point.x(), Point.y());
        }
    }

    const std::vector<TElem*> candidates = moveCandidates(Point);
    // An IgnoreEvent element blocks its own layer and those below: with blockers on 2 and 4, layer
    // 4 is skipped and 5 gets its step. Starting at -1 also means an element needs layer 0 or
    // higher to be stepped at all.
    int blockingLayer = -1;
    for (const TElem* e : candidates) {
        if (e->OnMouseDown == TElemEvent::Of<IgnoreEvent>()) {
            blockingLayer = std::max(blockingLayer, e->Layer);
        }
    }
    bool handled = false;
    bool hintSet = false;
    bool hadRepeat = false;
    // Every candidate above the blocking layer gets a step, not just the topmost, so the last one
    // with a hint decides the tooltip.
    for (TElem* e : candidates) {
        // After a reset in a handler the remaining candidates belong to a painting that is gone.
        if (resetDuringDispatch_ || DragAndDrop.IsDragging()) {
            break;
        }
        if (e->Layer > blockingLayer && elemStep(e, Point, Passive, hintSet, hadRepeat)) {
            handled = true;
        }
    }
    // A handler may have started a drag; the repeat, cursor and tooltip are then left as they are.
    if (DragAndDrop.IsDragging()) {
        return handled;
    }
    if (!Passive) {
        if (RepeatElem != nullptr && !hadRepeat) {
            stopRepeat();
        }
        const vcl::TCursor before = Form != nullptr ? Form->Cursor() : vcl::crDefault;
        if (Form != nullptr) {
            Form->SetCursor(vcl::crArrow);
        }
        const bool modifier
            = vcl::GetKeyState(vcl::VK_CONTROL) < 0 || shiftHeld() || vcl::GetKeyState(vcl::VK_MENU) < 0;
        // A non-passive move that gets this far answers false only if no element handled it, the
        // cursor was crNone and no modifier key is down.
        if ((!handled && before != vcl::crNone) || modifier) {
            handled = true;
        }
    }
    if (!hintSet) {
        ShowElemHint(nullptr, Point, QString(), 0);
    }
    return handled;
}

void TElems::stopRepeat()
{
    // Dropping the copy makes the next hover begin with RepeatDelay again.
    RepeatElem.reset();
    RepeatTimer->SetEnabled(false);
}

void TElems::OnRepeatTimer()
{
    // With hints disabled a tick only hides the tooltip. The repeat stays armed and goes on once
    // hints are enabled.
    if (!HintsEnabled) {
        if (HintPanel != nullptr) {
            HintPanel->SetCaption(QString());
            HintPanel->SetVisible(false);
        }
        if (HintTimer != nullptr) {
            HintTimer->SetEnabled(false);
        }
        return;
    }
    if (DragAndDrop.IsDragging() || !RepeatTimer->Enabled() || RepeatElem == nullptr
        || !RepeatElem->OnHoverRepeat) {
        stopRepeat();
        return;
    }
    const vcl::TPoint cursor = GetClientCursorPos();
    // The cursor may have left the rectangle without a dispatched move. A repeat element found
    // under it takes over at once, without a new initial delay.
    if (!RepeatElem->Rect.Contains(cursor)) {
        TElem* next = FindRepeatElemAt(cursor);
        if (next == nullptr) {
            stopRepeat();
            return;
        }
        RepeatElem->Assign(*next);
    }
    // The first tick came after RepeatDelay; from here on RepeatInterval applies. With 400 and 50,
    // the first call comes after 400 and later ones 50 apart.
    if (RepeatTimer->Interval() != RepeatElem->RepeatInterval) {
        RepeatTimer->SetInterval(RepeatElem->RepeatInterval);
    }
    try {
        // Unlike the other mouse handlers, this one gets the window's client point of the last
        // move, not element coordinates.
        RepeatElem->OnHoverRepeat(RepeatElem.get(), gLastMousePoint.x(), gLastMousePoint.y());
    } catch (...) {
        // Stops the timer so that a failing handler is not called again at every tick.
        stopRepeat();
        throw;
    }
}

// Notices activation changes that happen without a mouse move. The listener is told of both
// directions, after any leave handlers have run.
void TElems::OnActivationTimer()
{
    if (vcl::Input().ApplicationActive() == AppActive) {
        return;
    }
    AppActive = !AppActive;
    LeaveAllHovered();
    if (OnActivationChange) {
        OnActivationChange(this);
    }
}

void TElems::ShowElemHint(const TElem* Elem, const vcl::TPoint& Point, const QString& Text, int Id)
{
    const THelpInfo* help = Id != 0 && gHelpInfos != nullptr ? &gHelpInfos->GetInfo(Id) : nullptr;
    QString tip = Text;
    // The caller's text wins unless the help hint contains a percent sign. For a format id, "Open
    // %s" with the element hint "Door" becomes "Open Door".
    if (help != nullptr && (Text.isEmpty() || help->Hint.contains(QLatin1Char('%')))) {
        tip = help->Hint;
        const int placeholder = tip.indexOf(QStringLiteral("%s"));
        if (isFormatHintId(Id) && Elem != nullptr && placeholder >= 0) {
            tip.replace(placeholder, 2, Elem->Hint);
        }
    }
    if (HintPanel == nullptr) {
        gHintHelpInfo = help;
        gHintElem = Elem;
        return;
    }
    if (!HintsEnabled) {
        HintPanel->SetCaption(QString());
        if (HintTimer != nullptr) {
            HintTimer->SetEnabled(false);
        }
        gHintElem = nullptr;
        HintPanel->SetVisible(false);
        return;
    }
    // The panel is a Qt label, which reads "&" as a mnemonic mark.
    QString shown = tip;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // Returning here keeps an unchanged tooltip in place and its delay timer from restarting.
    if (HintPanel->Caption() == shown && gHintElem == Elem && HintPanel->Visible()) {
        return;
    }
    if (HintTimer != nullptr) {
        // Switching off and on restarts the delay; an empty tip leaves the timer off.
        HintTimer->SetEnabled(false);
        HintTimer->SetEnabled(!tip.isEmpty());
    }
    // This method prepares or hides the panel but does not make it visible. An empty tip blanks a
    // visible panel, which is then hidden below.
    if ((HintTimer != nullptr && HintTimer->Enabled()) || HintPanel->Visible()) {
        HintPanel->SetCaption(shown);
        if (!shown.isEmpty() && Elem != nullptr) {
            placeHint(*Elem, Point, shown, Id);
        }
    }
    if (HintPanel->Caption().isEmpty()) {
        HintPanel->SetVisible(false);
    }
    gHintHelpInfo = help;
    gHintElem = Elem;
}

void TElems::placeHint(const TElem& Elem, const vcl::TPoint& Point, const QString& shown, int Id)
{
    vcl::TCanvas measure;
    if (Form != nullptr) {
        measure.Font = Form->Font;
    }
    const int clientWidth = Form != nullptr ? Form->ClientWidth() : 0;
    const int clientHeight = Form != nullptr ? Form->ClientHeight() : 0;
    const vcl::TRect& r = Elem.Rect;
    if (Id == 453) {
        const int height = measure.TextHeight(shown);
        HintPanel->SetBounds(std::max(0, r.Left), r.Top - height, measure.TextWidth(shown) + 2, height);
    } else if (Elem.HintOver) {
        HintPanel->SetBounds(std::max(0, r.Left), std::max(0, r.Top), measure.TextWidth(shown) + 2,
                             r.Height() - 1);
    } else {
        const int w = measure.TextWidth(shown) + 12;
        // Measuring a fixed sample with descenders and an accented capital gives every tooltip the
        // same height, whatever its text.
        const int height = measure.TextHeight(QStringLiteral("ayApI+\u00D3")) + 2;
        // With client width 800 and w 100, a point at 600 gives left 616; at 700 the tooltip would
        // not fit, so it is set to 699, against the right edge.
        const int left = Point.x() + w + 16 < clientWidth ? Point.x() + 16 : clientWidth - w - 1;
        // Goes below the element if there is room, otherwise directly above it.
        const int top = r.Bottom + height < clientHeight ? r.Bottom : r.Top - height;
        HintPanel->SetBounds(left, top, w, height);
    }
}

void TElems::CheckRegionAt(const vcl::TPoint& Point)
{
    if (DragAndDrop.IsDragging()) {
        return;
    }
    TElem* match = nullptr;
    for (TElemList* list : ElemLists) {
        for (int i = list->Count() - 1; i >= 0; --i) {
            TElem* e = list->GetElem(i);
            if (e->OnRegionChange && e->Rect.Contains(Point)) {
                match = e;
                // Leaves only this list's loop, so a match in a later list replaces this one. The
                // pool is searched only when no list matched.
                break;
            }
        }
    }
    for (int i = PoolIndex - 1; match == nullptr && i >= 0; --i) {
        TElem* e = PoolSlot(i);
        if (e->OnRegionChange && e->Rect.Contains(Point)) {
            match = e;
        }
    }
    if ((match == nullptr && !RegionHandler) || Point == gLastRegionPoint) {
        return;
    }
    // Same rectangle and handler: the mouse moved within the current region, so there is nothing
    // to report.
    if (match != nullptr && match->Rect == RegionRect && match->OnRegionChange == RegionHandler) {
        return;
    }
    // A null Sender tells the old handler that its region was left. If the new region shares the
    // handler, this call is skipped and it just receives the new element.
    if (RegionHandler && (match == nullptr || !(match->OnRegionChange == RegionHandler))) {
        RegionHandler(nullptr, Point.x(), Point.y());
    }
    const TElemEvent handler = match != nullptr ? match->OnRegionChange : TElemEvent();
    const vcl::TRect rect = match != nullptr ? match->Rect : vcl::TRect();
    if (match != nullptr) {
        // The handler, rectangle and element are copied first because the handler may reset the
        // registry and free the match.
        const std::unique_ptr<TElem> copy(TElem::CreateCopy(*match));
        handler(copy.get(), Point.x(), Point.y());
    }
    // Recorded last, so if a handler throws the old region stays current and the change is tried
    // again.
    RegionRect = rect;
    RegionHandler = handler;
    gLastRegionPoint = Point;
}
