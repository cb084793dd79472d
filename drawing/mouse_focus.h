#pragma once

// Calm focus signals from the registry's immediate hover enter and leave: that the mouse has
// rested on a tracked element for a while (enter), moved on to another tracked element while
// one is focused (move), or has been away long enough (leave). Each tracker has its own timer
// and three delays; an element is tracked when its focus pair points at the tracker (Track).
//
// Handlers receive the event's copy of the element (owned by the tracker, valid during the
// call) and the position recorded with it; (-1,-1) from a reset; the newest queued element
// (null when none) and (0,0) when a zero delay runs a handler at once. Window thread only.

#include "drawing/elem.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vcl {
class TForm;
class TTimer;
}  // namespace vcl

struct TMouseFocusChangeInfo {
    vcl::TPoint ScreenPos;
    std::uint8_t Kind = 0;  // 1 enter, 2 move, 3 leave
    std::unique_ptr<TElem> Elem;
    vcl::TPoint PosInElem;
    std::int64_t Tick = 0;
    int Delay = 0;
};

class TMouseFocusChange {
public:
    // Registers with gElemManager when it exists. The timer is owned by Form, or by the tracker
    // without one.
    TMouseFocusChange(vcl::TForm* Form, int EnterDelay, int MoveDelay, int LeaveDelay,
                      TElemEvent OnFocusEnter, TElemEvent OnFocusLeave, TElemEvent OnFocusMove);
    ~TMouseFocusChange();
    TMouseFocusChange(const TMouseFocusChange&) = delete;
    TMouseFocusChange& operator=(const TMouseFocusChange&) = delete;

    // Points Elem's focus pair at this tracker; answers Elem.
    TElem* Track(TElem* Elem);
    // Registers an element through gElemManager (current list or pool) and tracks it.
    TElem* AddTrackedElem(const vcl::TRect& Rect, std::intptr_t Value, std::intptr_t Param);

    // The focus pair (the registry calls them with a copy of the element).
    void ElemEntered(TElem* Sender, int X, int Y);
    void ElemLeft(TElem* Sender, int X, int Y);

    // With Notify, pending enters turn into leaves, pending leaves are delivered and a focused
    // element receives its leave with (-1,-1); the queue empties either way. Point (screen)
    // becomes the spot near which enters are ignored.
    void Reset(const vcl::TPoint& Point, bool Notify);
    std::uint8_t PendingKind() const;
    TElem* PendingElem() const;
    bool IsPendingFor(const TElem* Elem) const;

    // The timer's handler, and the work it does with the cursor (screen coordinates).
    void OnTimerTick();
    void ProcessPending(const vcl::TPoint& Point, bool Inside);

    std::uint8_t State = 0;
    std::vector<std::unique_ptr<TMouseFocusChangeInfo>> Queue;  // oldest first
    vcl::TPoint LastPoint {-4, -4};
    vcl::TForm* Form;
    vcl::TTimer* Timer;
    std::int64_t LastResetTick = 0;
    int EnterDelay;
    int MoveDelay;
    int LeaveDelay;
    TElemEvent OnFocusEnter;
    TElemEvent OnFocusLeave;
    TElemEvent OnFocusMove;
    std::unique_ptr<TMouseFocusChangeInfo> LastInfo;

private:
    void queue(std::uint8_t kind, const TElem* elem, int x, int y, int delay);
    void restartTimer(int interval);
    void dropCancellingPairs();
    // Answers whether the event was handled (false: it waits for the next tick).
    bool handle(TMouseFocusChangeInfo& info, const vcl::TPoint& Point, bool Inside);
    static void call(const TElemEvent& handler, TElem* elem, int x, int y);

    std::unique_ptr<vcl::TTimer> ownTimer_;
};

// The theater's hover tracker: an enter after the mouse rested 300 ms, a move after 100 ms, a
// leave after 2,000 ms away. The theater window creates it when it is created and frees it
// when it is destroyed; null otherwise.
extern std::unique_ptr<TMouseFocusChange> gMouseFocusChange;
constexpr int kTheaterFocusEnterDelay = 300;
constexpr int kTheaterFocusMoveDelay = 100;
constexpr int kTheaterFocusLeaveDelay = 2000;

// Creates gMouseFocusChange with the theater's delays and handlers (replacing one that exists).
TMouseFocusChange* CreateTheaterMouseFocus(vcl::TForm* Form, TElemEvent OnFocusEnter, TElemEvent OnFocusLeave,
                                           TElemEvent OnFocusMove);
