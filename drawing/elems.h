#pragma once

// The element registry: the views of the owner-drawn theater window register an element for
// everything they paint that the mouse can point at, and the window hands the registry its
// mouse input, which it dispatches to the topmost element under the point (hover enter and
// leave, tooltips, hover repeat, cursor regions, the subject of popup menus).
//
// Scan order of the lookups: the registered lists in registration order, each from its last
// element to its first, then the pool from its last used slot down to slot 0; a later
// candidate wins only with a strictly higher layer.
//
// Ownership: pool elements belong to the registry; an element of a list belongs to the list's
// owner, but ResetElems frees the elements of every registered list, and the destructor frees
// the registered lists themselves. Handlers never own the element they are given. Factories
// answer elements the registry (or the list's owner) owns, except CreateStandaloneElem.
// Window thread only; nothing is locked.

#include "drawing/behaviours.h"
#include "drawing/elem.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {
class TForm;
class TPanel;
class TControl;
class TTimer;
}  // namespace vcl

class TMouseFocusChange;
struct THelpInfo;

class TElems {
public:
    // Slots handed out before the pool grows (the last preallocated slot stays unused).
    static constexpr int kPoolSlots = 4095;

    // The window, its tooltip panel and its tooltip delay timer (none owned; each may be null
    // in tests that need no tooltips). The registry's own timers are owned by the window when
    // there is one.
    TElems(vcl::TForm* Form, vcl::TPanel* HintPanel, vcl::TTimer* HintTimer);
    ~TElems();
    TElems(const TElems&) = delete;
    TElems& operator=(const TElems&) = delete;

    // Paint cycle.
    // Rewinds the pool and forgets the current list; unless KeepLists, frees the elements of
    // every registered list and of the hover list (no leave handlers run).
    void ResetElems(bool KeepLists);
    TElems* ResetLayer();
    // Answers the previous layer.
    int SetLayer(int L);
    void RaiseLayer(int Delta);
    void LowerLayer(int Delta);
    // A new registered list (owned by the registry).
    TElemList* NewElemList();
    // Registers a list of the caller (unless present); from now on the registry frees its
    // elements in ResetElems and the list itself in its destructor, unless unregistered first.
    void RegisterElemList(TElemList* List);
    void UnregisterElemList(TElemList* List);
    void PushElemList(TElemList* List);
    void PopElemList();
    int GetElemMark() const;
    void SetElemCount(int Mark);

    // Factories: the element goes into List, else CurrentList, else the next pool slot, and gets
    // the registry's layer unless it is -1. A cursor element (Cursor != 0 and a Control) is a
    // second element over the same rectangle that applies the cursor while hovered.
    TElem* AddElemEx(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id, TElemEvent OnMouseMove,
                     TElemEvent OnPress, TElemEvent OnDblClick, TElemEvent OnMouseDown, std::intptr_t Param,
                     std::intptr_t Value, TElemList* List = nullptr);
    TElem* AddRepeatElem(const vcl::TRect& Rect, const QString& Hint, int Id, int RepeatDelay,
                         int RepeatInterval, TElemEvent OnHoverRepeat, std::intptr_t Param,
                         std::intptr_t Value, TElemList* List = nullptr);
    // Not pooled and not listed: the caller owns it.
    TElem* CreateStandaloneElem(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                                TElemEvent OnMouseMove, TElemEvent OnPress, TElemEvent OnDblClick,
                                TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value);
    TElem* AddWheelElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemWheelEvent OnMouseWheel,
                        std::intptr_t Param, std::intptr_t Value, TElemList* List = nullptr);
    TElem* AddHoverElemTo(TElemList* List, const vcl::TRect& Rect, const QString& Hint, int Id,
                          TElemEvent OnMouseMove, std::intptr_t Param, std::intptr_t Value);
    TElem* AddHoverElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnMouseMove,
                        std::intptr_t Param, std::intptr_t Value);
    TElem* AddRegionElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnRegionChange,
                         std::intptr_t Param, std::intptr_t Value);
    // Null (nothing registered) without a handler.
    TElem* AddClickElemTo(TElemList* List, const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                          TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value, int Cursor = 0,
                          vcl::TControl* Control = nullptr);
    TElem* AddClickElem(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                        TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value, int Cursor = 0,
                        vcl::TControl* Control = nullptr);
    // Null without a handler; the hint and id go to the cursor element, or only the id to the
    // element when there is none.
    TElem* AddDblClickElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnDblClick,
                           std::intptr_t Param, std::intptr_t Value, int Cursor = 0,
                           vcl::TControl* Control = nullptr);
    TElem* AddPressElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnPress,
                        std::intptr_t Param, std::intptr_t Value, int Cursor = 0,
                        vcl::TControl* Control = nullptr);
    // Found by hit tests and FindElemById, ignored by hover, tooltip and cursor handling.
    TElem* AddPassiveElem(const vcl::TRect& Rect, int Id);
    // Null when the hint is empty.
    TElem* AddHintElem(const vcl::TRect& Rect, const QString& Hint, bool HintOver);
    // One handler in every mouse slot, another in both key slots, a third in both highlight
    // slots, a wheel handler that does nothing.
    TElem* AddEventSinkElem(const vcl::TRect& Rect, TElemEvent OnEvent, TElemKeyEvent OnKey,
                            std::intptr_t Param, std::intptr_t Value, TElemHighlightEvent OnHighlight = {});
    TElem* AddElemCopy(const TElem& Elem);
    void AddElemsFromList(const TElemList& List);

    // Lookups: the topmost match at a client point by the scan order, or null.
    TElem* FindTopElemAt(const vcl::TPoint& Point) const;
    bool HasElemAt(const vcl::TPoint& Point) const;
    TElem* FindDblClickElemAt(const vcl::TPoint& Point) const;
    TElem* FindPressElemAt(const vcl::TPoint& Point) const;
    TElem* FindRepeatElemAt(const vcl::TPoint& Point) const;
    // Also stored in PopupElem; null over an element that suppresses the menus beneath it.
    TElem* FindPopupElemAt(const vcl::TPoint& Point);
    // Without a Mask, elements with OnMouseDown or OnPress; with one, those whose highlight kind
    // shares a bit with it. Over List (last to first) or every registered element. Null when
    // the winner blocks (IgnoreEvent).
    TElem* FindHighlightElemAt(const vcl::TPoint& Point, unsigned Mask, const TElemList* List) const;
    // Lists in order, each last to first, then the pool from slot 0 up.
    TElem* FindElemById(int Id) const;
    void* GetPopupItem() const;
    void* GetPopupContext() const;
    void* GetPopupData() const;
    int GetPopupValue() const;
    // Screen to the window's client coordinates (unchanged without a window).
    vcl::TPoint ScreenToClient(const vcl::TPoint& Screen) const;
    vcl::TPoint GetClientCursorPos() const;
    bool IsCursorInRect(const vcl::TRect& Rect) const;

    // Input dispatch; each answers whether the input was handled.
    bool MouseDown(const vcl::TPoint& Point);
    bool DblClick(const vcl::TPoint& Point);
    bool Press(const vcl::TPoint& Point);
    // Passive moves (the tooltip refresh) update tooltips only.
    bool MouseMove(const vcl::TPoint& Point, bool Passive);
    bool MouseWheel(bool Up, unsigned Shift, const vcl::TPoint& Point);
    void CheckRegionAt(const vcl::TPoint& Point);
    bool KeyDown(int Key, unsigned Shift) const;
    bool KeyUp(int Key, unsigned Shift) const;
    void ClearPressed();
    void LeaveAllHovered();
    // Elem may be null (hides the tooltip when Text and Id give none).
    void ShowElemHint(const TElem* Elem, const vcl::TPoint& Point, const QString& Text, int Id);
    // The registry's timer handlers (the timers call them; tests may too).
    void OnRepeatTimer();
    void OnActivationTimer();

    // Focus trackers (not owned).
    void AddFocusTracker(TMouseFocusChange* Tracker);
    void RemoveFocusTracker(TMouseFocusChange* Tracker);
    // Resets every tracker at the cursor position, with leave notification.
    void ResetMouseFocus();

    // Handlers the registry provides.
    static void IgnoreEvent(TElem* Sender, int X, int Y);
    static bool AcceptAll(TElem* Sender, int Key, unsigned Shift);
    // A highlight handler that answers true: the element swallows every highlight.
    static bool AcceptHighlight(TElem* Sender, int X, int Y);
    static void ForgetHintElem(TElem* Sender);

    std::vector<TMouseFocusChange*> FocusTrackers;
    bool AppActive = true;
    std::int64_t LastMouseDownTick = 0;
    std::uint32_t PrevMouseDownTick = 0;
    TElemList HoverList;
    int Layer = -1;
    std::unique_ptr<TElem> PressedElem;
    std::unique_ptr<TElem> SecondPressedElem;
    std::function<void(TElems* Sender)> OnActivationChange;
    TElemEvent RegionHandler;
    vcl::TRect RegionRect;
    vcl::TPanel* HintPanel;
    vcl::TTimer* HintTimer;
    vcl::TForm* Form;
    vcl::TTimer* RepeatTimer;
    vcl::TTimer* ActivationTimer;
    std::unique_ptr<TElem> RepeatElem;
    TElem* PopupElem = nullptr;
    int PoolIndex = 0;
    TDragAndDrop DragAndDrop;
    std::vector<TElemList*> ElemLists;
    TElemList* CurrentList = nullptr;
    std::vector<TElemList*> ListStack;
    bool HintsEnabled = true;

    // Pool slot i (for tests and the slot rules); null beyond the pool.
    TElem* PoolSlot(int Index) const;

private:
    TElem* nextPoolSlot();
    TElem* newElem(TElemList* List);
    TElem* addEventElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent TElem::*Slot,
                        TElemEvent Event, std::intptr_t Param, std::intptr_t Value, int Cursor,
                        vcl::TControl* Control);
    TElem* place(TElem* Elem, TElemList* List);
    TElem* addCursorElem(const TElem& Main, int Cursor, vcl::TControl* Control, TElemList* List);
    TElem* findTop(const vcl::TPoint& Point, const std::function<bool(const TElem&)>& match) const;
    void forEachInScanOrder(const std::function<void(TElem*)>& visit) const;
    std::vector<TElem*> moveCandidates(const vcl::TPoint& Point) const;
    bool elemStep(TElem* E, const vcl::TPoint& Point, bool Passive, bool& hintSet, bool& hadRepeat);
    void leaveAndRecycle(int Index, int X, int Y);
    void freeElemsOf(TElemList& List);
    bool isFreed(const TElem* Elem) const;
    void stopRepeat();
    void placeHint(const TElem& Elem, const vcl::TPoint& Point, const QString& shown, int Id);

    std::unique_ptr<TElem> scratch_ = std::make_unique<TElem>();
    std::vector<std::unique_ptr<TElem>> pool_;
    std::vector<std::unique_ptr<TElemList>> ownedLists_;
    // While a move dispatches, elements that ResetElems frees wait here, so that the handlers
    // still running never touch freed memory; freed when the outermost dispatch ends.
    int dispatchDepth_ = 0;
    bool resetDuringDispatch_ = false;
    std::vector<TElem*> deferredFrees_;
};

// The registry of the theater window; created by the window, freed at program end.
extern std::unique_ptr<TElems> gElemManager;
// Client point of the latest MouseMove; (-1,-1) region point at start; the element and help
// entry of the tooltip last set; the registered element whose move handlers are running.
extern vcl::TPoint gLastMousePoint;
extern vcl::TPoint gLastRegionPoint;
extern const TElem* gHintElem;
extern const THelpInfo* gHintHelpInfo;
extern TElem* gMovingElem;
