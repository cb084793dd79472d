/*
 * Turns raw enter and leave calls into delayed signals through a queue and a single timer.
 * ElemEntered and ElemLeft append an entry or cancel the newest one; OnTimerTick hands the cursor
 * to ProcessPending, which removes entries that cancel out, runs the handlers for the rest and
 * keeps what must wait. State, the kind handled last or 0 after a reset, decides whether the next
 * enter counts as an enter or a move. Because the timer is shared, the interval set last applies
 * to the whole queue.
 */
#include "drawing/mouse_focus.h"

#include "drawing/elems.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"

#include <cstdlib>

namespace {

// Cursor jitter below this (horizontal plus vertical pixels) is not a movement.
constexpr int kRestDistance = 4;

bool near(const vcl::TPoint& a, const vcl::TPoint& b)
{
    // A sum of exactly 4 still counts as near: offsets of 2 and 2 do, 3 and 2 do not.
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) <= kRestDistance;
}

vcl::TPoint toClient(const vcl::TPoint& screen)
{
    return gElemManager != nullptr ? gElemManager->ScreenToClient(screen) : screen;
}

}  // namespace

TMouseFocusChange::TMouseFocusChange(vcl::TForm* form, int enterDelay, int moveDelay, int leaveDelay,
                                     TElemEvent onFocusEnter, TElemEvent onFocusLeave, TElemEvent onFocusMove)
    : Form(form), Timer(new vcl::TTimer(form)), EnterDelay(enterDelay), MoveDelay(moveDelay),
      LeaveDelay(leaveDelay), OnFocusEnter(std::move(onFocusEnter)), OnFocusLeave(std::move(onFocusLeave)),
      OnFocusMove(std::move(onFocusMove))
{
    if (form == nullptr) {
        ownTimer_.reset(Timer);
    }
    if (gElemManager != nullptr) {
        gElemManager->AddFocusTracker(this);
    }
    Timer->SetEnabled(false);
    Timer->SetOnTimer([this](vcl::TComponent*) { OnTimerTick(); });
    // This silent reset leaves LastPoint at (-4,-4), which is 8 away from (0,0), so even a cursor
    // in that corner is not taken for resting there.
    Reset(LastPoint, false);
}

TMouseFocusChange::~TMouseFocusChange()
{
    if (gElemManager != nullptr) {
        gElemManager->RemoveFocusTracker(this);
    }
    // A form's timer can outlive the tracker while its handler still holds this, so it has to be
    // stopped here.
    Timer->SetEnabled(false);
}

TElem* TMouseFocusChange::Track(TElem* Elem)
{
    return Elem->SetFocusEvents(TElemEvent::Of<&TMouseFocusChange::ElemEntered>(this),
                                TElemEvent::Of<&TMouseFocusChange::ElemLeft>(this));
}

TElem* TMouseFocusChange::AddTrackedElem(const vcl::TRect& Rect, std::intptr_t Value, std::intptr_t Param)
{
    TElem* elem = gElemManager->AddElemEx(Rect, nullptr, QString(), 0, TElemEvent(), TElemEvent(),
                                          TElemEvent(), TElemEvent(), Param, Value);
    return Track(elem);
}

std::uint8_t TMouseFocusChange::PendingKind() const
{
    return Queue.empty() ? 0 : Queue.back()->Kind;
}

TElem* TMouseFocusChange::PendingElem() const
{
    return Queue.empty() ? nullptr : Queue.back()->Elem.get();
}

bool TMouseFocusChange::IsPendingFor(const TElem* Elem) const
{
    // The queue holds copies, so IsSameElem decides and not the pointer; only the newest entry is
    // looked at.
    return !Queue.empty() && Queue.back()->Elem->IsSameElem(Elem, true);
}

void TMouseFocusChange::call(const TElemEvent& handler, TElem* elem, int x, int y)
{
    if (handler) {
        handler(elem, x, y);
    }
}

void TMouseFocusChange::restartTimer(int interval)
{
    Timer->SetEnabled(false);
    Timer->SetInterval(interval);
    Timer->SetEnabled(true);
}

void TMouseFocusChange::queue(std::uint8_t kind, const TElem* elem, int x, int y, int delay)
{
    auto info = std::make_unique<TMouseFocusChangeInfo>();
    info->ScreenPos = vcl::GetCursorPos();
    info->Kind = kind;
    // The copy lets the entry outlast the caller's element; null becomes an empty TElem, so Elem
    // can be dereferenced unchecked.
    info->Elem.reset(elem != nullptr ? TElem::CreateCopy(*elem) : new TElem);
    info->PosInElem = vcl::TPoint(x, y);
    info->Tick = GetTimeMs64();
    info->Delay = delay;
    Queue.push_back(std::move(info));
}

void TMouseFocusChange::ElemEntered(TElem* Sender, int X, int Y)
{
    if (!vcl::Input().ApplicationActive()
        || (vcl::Input().MouseButtons() & (vcl::mbLeft | vcl::mbRight)) != 0) {
        return;
    }
    // The mouse is back before the leave went out: dropping that leave keeps the focus as it was,
    // with no signal.
    if (IsPendingFor(Sender) && PendingKind() == 3) {
        Queue.pop_back();
        return;
    }
    if (MoveDelay != 0 && near(vcl::GetCursorPos(), LastPoint)) {
        return;
    }
    if (State == 1 || State == 2) {
        if (MoveDelay == 0) {
            call(OnFocusMove, PendingElem(), 0, 0);
        } else {
            restartTimer(MoveDelay);
            queue(2, Sender, X, Y, MoveDelay);
        }
        return;
    }
    if (MoveDelay == 0) {
        call(OnFocusEnter, PendingElem(), 0, 0);
    } else if (IsPendingFor(Sender) && PendingKind() == 1) {
        // The same enter is already waiting, so no second entry is queued and its interval is not
        // set again.
        Timer->SetEnabled(true);
    } else {
        restartTimer(EnterDelay);
        queue(1, Sender, X, Y, EnterDelay);
    }
}

void TMouseFocusChange::ElemLeft(TElem* Sender, int X, int Y)
{
    // An enter or move that has not gone out yet is withdrawn along with this leave, so a quick
    // pass over an element gives no signal.
    if (IsPendingFor(Sender) && (PendingKind() == 1 || PendingKind() == 2)) {
        Queue.pop_back();
        return;
    }
    if (LeaveDelay != 0) {
        restartTimer(LeaveDelay);
        queue(3, Sender, X, Y, LeaveDelay);
    } else {
        call(OnFocusLeave, PendingElem(), 0, 0);
    }
}

void TMouseFocusChange::OnTimerTick()
{
    // Switched-off hints leave the queue and the timer alone, so entries wait for a later tick.
    if (!Timer->Enabled() || (gElemManager != nullptr && !gElemManager->HintsEnabled)) {
        return;
    }
    const vcl::TPoint cursor = vcl::GetCursorPos();
    const vcl::TRect mainForm = vcl::Input().MainFormBounds();
    ProcessPending(cursor, mainForm.IsEmpty() || mainForm.Contains(cursor));
}

void TMouseFocusChange::dropCancellingPairs()
{
    for (int i = int(Queue.size()) - 1; i >= 0; --i) {
        // Erasing a pair can leave i past the end: with leave A, enter A the match at i = 1
        // empties the queue before i = 0 is tried.
        if (i >= int(Queue.size()) || (Queue[size_t(i)]->Kind != 1 && Queue[size_t(i)]->Kind != 2)) {
            continue;
        }
        for (int j = int(Queue.size()) - 1; j >= 0; --j) {
            if (j != i && Queue[size_t(j)]->Kind == 3
                && Queue[size_t(i)]->Elem->IsSameElem(Queue[size_t(j)]->Elem.get(), true)) {
                // The higher index goes first, so the lower one still points at its entry.
                Queue.erase(Queue.begin() + std::max(i, j));
                Queue.erase(Queue.begin() + std::min(i, j));
                break;
            }
        }
    }
    for (int i = int(Queue.size()) - 1; i >= 0; --i) {
        if (i >= int(Queue.size()) || Queue[size_t(i)]->Kind != 2) {
            continue;
        }
        // A move makes earlier leaves pointless. Erasing one shifts the move to i - 1, where the
        // outer loop meets it again, so it clears them one by one: leave A, leave C, move B ends
        // as move B alone.
        for (int j = i - 1; j >= 0; --j) {
            if (Queue[size_t(j)]->Kind == 3) {
                Queue.erase(Queue.begin() + j);
                break;
            }
        }
    }
}

// An enter compares the cursor with the position seen at the previous tick: queued at (100,100), a
// tick at (110,100) stores that point and waits, and the next at (112,101) is only 3 away and
// delivers it.
bool TMouseFocusChange::handle(TMouseFocusChangeInfo& info, const vcl::TPoint& Point, bool Inside)
{
    const bool over = Inside && info.Elem->Rect.Contains(toClient(Point));
    switch (info.Kind) {
    case 1:
        if (!over) {
            call(OnFocusLeave, info.Elem.get(), info.PosInElem.x(), info.PosInElem.y());
        } else if (near(Point, info.ScreenPos)) {
            call(OnFocusEnter, info.Elem.get(), info.PosInElem.x(), info.PosInElem.y());
            info.ScreenPos = Point;
        } else {
            // Still moving: wait until the mouse rests.
            info.ScreenPos = Point;
            Timer->SetInterval(EnterDelay);
            return false;
        }
        return true;
    case 2:
        // A move whose element the cursor has left calls nothing, yet counts as handled, so State
        // still becomes 2.
        if (over) {
            call(OnFocusMove ? OnFocusMove : OnFocusLeave, info.Elem.get(), info.PosInElem.x(),
                 info.PosInElem.y());
        }
        return true;
    default:
        call(OnFocusLeave, info.Elem.get(), info.PosInElem.x(), info.PosInElem.y());
        return true;
    }
}

void TMouseFocusChange::ProcessPending(const vcl::TPoint& Point, bool Inside)
{
    dropCancellingPairs();
    std::vector<std::unique_ptr<TMouseFocusChangeInfo>> putBack;
    while (!Queue.empty()) {
        // The entry leaves the queue before its handler runs, so a handler may queue more, which
        // this loop also takes. A handler must not destroy the tracker, whose members are used
        // afterwards.
        std::unique_ptr<TMouseFocusChangeInfo> info = std::move(Queue.front());
        Queue.erase(Queue.begin());
        if (!handle(*info, Point, Inside)) {
            putBack.push_back(std::move(info));
            continue;
        }
        State = info->Kind;
        LastInfo = std::move(info);
    }
    // Events a handler queued meanwhile come after those put back.
    for (auto it = putBack.rbegin(); it != putBack.rend(); ++it) {
        // Inserting at the front from last to first keeps the oldest entry first.
        Queue.insert(Queue.begin(), std::move(*it));
    }
    Timer->SetEnabled(false);
    Timer->SetEnabled(!Queue.empty());
}

void TMouseFocusChange::Reset(const vcl::TPoint& Point, bool Notify)
{
    if (Notify) {
        // With Inside false no entry counts as under the cursor, so a waiting move is dropped
        // silently and nothing is put back.
        ProcessPending(vcl::TPoint(-1, -1), false);
    }
    Queue.clear();
    Timer->SetEnabled(false);
    // This has to follow the processing above, which sets State itself; at 0 the next enter is not
    // taken for a move.
    State = 0;
    if (!Notify) {
        return;
    }
    if (LastInfo != nullptr && (LastInfo->Kind == 1 || LastInfo->Kind == 2)) {
        call(OnFocusLeave, LastInfo->Elem.get(), -1, -1);
    }
    LastPoint = Point;
    LastResetTick = GetTimeMs64();
}

std::unique_ptr<TMouseFocusChange> gMouseFocusChange;

TMouseFocusChange* CreateTheaterMouseFocus(vcl::TForm* Form, TElemEvent OnFocusEnter, TElemEvent OnFocusLeave,
                                           TElemEvent OnFocusMove)
{
    // The old tracker goes first, so it is unregistered and its timer stopped before the new one
    // registers.
    gMouseFocusChange.reset();
    gMouseFocusChange = std::make_unique<TMouseFocusChange>(
        Form, kTheaterFocusEnterDelay, kTheaterFocusMoveDelay, kTheaterFocusLeaveDelay,
        std::move(OnFocusEnter), std::move(OnFocusLeave), std::move(OnFocusMove));
    return gMouseFocusChange.get();
}
