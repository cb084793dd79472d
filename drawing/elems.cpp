/*
 * Keeps the hit regions that a window registers as it draws and answers which of them lies on top
 * at a point. The factories take an element from a reused pool or, when a list is given or
 * current, allocate one for that list, then stamp the current Layer on it. The lookups walk the
 * registered lists and then the used part of the pool, and the highest layer wins. ResetElems
 * rewinds the pool for the next redraw. While dispatchDepth_ is above zero, it parks the elements
 * of lists in deferredFrees_ instead of deleting them.
 */
#include "drawing/elems.h"

#include "drawing/mouse_focus.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/timer.h"

#include <QWidget>

#include <algorithm>

std::unique_ptr<TElems> gElemManager;
vcl::TPoint gLastMousePoint;
vcl::TPoint gLastRegionPoint(-1, -1);
const TElem* gHintElem = nullptr;
const THelpInfo* gHintHelpInfo = nullptr;
TElem* gMovingElem = nullptr;

namespace {

// Only the starting size: nextPoolSlot adds slots when a redraw needs more.
constexpr int kPreallocated = TElems::kPoolSlots + 1;

}  // namespace

TElems::TElems(vcl::TForm* form, vcl::TPanel* hintPanel, vcl::TTimer* hintTimer)
    : AppActive(vcl::Input().ApplicationActive()), HintPanel(hintPanel), HintTimer(hintTimer), Form(form),
      RepeatTimer(new vcl::TTimer(form)), ActivationTimer(new vcl::TTimer(form)), DragAndDrop(form)
{
    // The slots are held by pointer, so elements already handed out keep their addresses when the
    // vector grows later.
    pool_.reserve(kPreallocated);
    for (int i = 0; i < kPreallocated; ++i) {
        pool_.push_back(std::make_unique<TElem>());
    }
    RepeatTimer->SetEnabled(false);
    ActivationTimer->SetInterval(500);
    ActivationTimer->SetOnTimer([this](vcl::TComponent*) { OnActivationTimer(); });
}

// Every list still registered is emptied and destroyed here, including lists that came in through
// RegisterElemList. A caller who wants to keep such a list must call UnregisterElemList first.
TElems::~TElems()
{
    pool_.clear();
    for (TElemList* list : ElemLists) {
        list->FreeElems();
    }
    // Only foreign lists are deleted by hand. Those in ownedLists_ go with their unique_ptr, and
    // deleting them here too would free them twice.
    for (TElemList* list : ElemLists) {
        const bool ours = std::any_of(ownedLists_.begin(), ownedLists_.end(),
                                      [list](const auto& owned) { return owned.get() == list; });
        if (!ours) {
            delete list;
        }
    }
    // A TElemList frees neither its items nor its Recycled elements in its own destructor, so both
    // are freed here.
    HoverList.FreeElems();
    for (TElem* recycled : HoverList.Recycled) {
        delete recycled;
    }
    // Without a window nobody else frees the timers.
    if (Form == nullptr) {
        delete RepeatTimer;
        delete ActivationTimer;
    }
}

// The range is the whole pool, not just the slots in use, so an index at or above PoolIndex
// answers an element that the lookups do not visit. Out of range gives null.
TElem* TElems::PoolSlot(int Index) const
{
    return Index >= 0 && Index < int(pool_.size()) ? pool_[size_t(Index)].get() : nullptr;
}

// PoolIndex is the number of slots in use and also the next slot to hand out: after a reset the
// first call answers slot 0 and leaves PoolIndex at 1.
TElem* TElems::nextPoolSlot()
{
    // A redraw of more elements than the pool holds grows the pool instead of wrapping over
    // the first elements of the same redraw, which would still be wanted by the hit tests.
    if (PoolIndex >= int(pool_.size())) {
        pool_.push_back(std::make_unique<TElem>());
    }
    TElem* slot = pool_[size_t(PoolIndex++)].get();
    // A reused slot still holds the fields of its former element, which Clear wipes except for
    // OnDestroy.
    slot->Clear();
    return slot;
}

// The choice must match the target chosen in place: pass both the same List, or an allocated
// element ends up in no list and nobody frees it.
TElem* TElems::newElem(TElemList* List)
{
    // Elements of a list are owned by it and freed with it; the others live in the pool.
    return List != nullptr || CurrentList != nullptr ? new TElem : nextPoolSlot();
}

// A Layer of -1 means no stamping, so the element keeps the layer it has, 0 for a new or cleared
// one. An explicit List takes precedence over CurrentList; with neither, the element is a pool
// slot and needs no further registration.
TElem* TElems::place(TElem* Elem, TElemList* List)
{
    if (Layer != -1) {
        Elem->Layer = Layer;
    }
    if (TElemList* target = List != nullptr ? List : CurrentList) {
        target->AddElem(Elem);
    }
    return Elem;
}

// During a dispatch a handler may still be running on one of these elements, so the pointers move
// to deferredFrees_ and the memory stays valid. Either way the list ends up empty but is not
// itself freed.
void TElems::freeElemsOf(TElemList& List)
{
    if (dispatchDepth_ == 0) {
        List.FreeElems();
        return;
    }
    for (int i = 0; i < List.Count(); ++i) {
        deferredFrees_.push_back(List.GetElem(i));
    }
    while (List.Count() > 0) {
        List.RemoveElem(List.LastElem());
    }
}

// True only while the deletion is pending; elements deleted at once by freeElemsOf are not
// recorded.
bool TElems::isFreed(const TElem* Elem) const
{
    return std::find(deferredFrees_.begin(), deferredFrees_.end(), Elem) != deferredFrees_.end();
}

// The pool is rewound even with KeepLists, which spares only the elements of the lists. Layer
// stays as it is; ResetLayer is the call for that.
void TElems::ResetElems(bool KeepLists)
{
    PoolIndex = 0;
    CurrentList = nullptr;
    // Pool slots are not parked as list elements are: after the rewind the next factory call
    // clears slot 0, even if a handler still holds it. The flag records that this can have
    // happened.
    if (dispatchDepth_ > 0) {
        resetDuringDispatch_ = true;
    }
    if (KeepLists) {
        return;
    }
    for (TElemList* list : ElemLists) {
        freeElemsOf(*list);
    }
    freeElemsOf(HoverList);
}

TElems* TElems::ResetLayer()
{
    Layer = -1;
    return this;
}

// Answers the previous layer so that the caller can restore it: with Layer at 2, SetLayer(5)
// answers 2, and SetLayer(2) later puts it back.
int TElems::SetLayer(int L)
{
    const int previous = Layer;
    Layer = L;
    return previous;
}

// Counts from the current value, even from -1: after ResetLayer, raising by 10 gives layer 9, and
// stamping is on again.
void TElems::RaiseLayer(int Delta)
{
    Layer += Delta;
}

// Undoes a RaiseLayer of the same Delta. A result of -1 turns stamping off, as ResetLayer does.
void TElems::LowerLayer(int Delta)
{
    Layer -= Delta;
}

// The registry owns the new list until UnregisterElemList hands it to the caller.
TElemList* TElems::NewElemList()
{
    ownedLists_.push_back(std::make_unique<TElemList>());
    ElemLists.push_back(ownedLists_.back().get());
    return ElemLists.back();
}

// Passes the list to the registry, whose destructor deletes it. The duplicate check matters: a
// list entered twice would be scanned twice and deleted twice.
void TElems::RegisterElemList(TElemList* List)
{
    if (std::find(ElemLists.begin(), ElemLists.end(), List) == ElemLists.end()) {
        ElemLists.push_back(List);
    }
}

void TElems::UnregisterElemList(TElemList* List)
{
    ElemLists.erase(std::remove(ElemLists.begin(), ElemLists.end(), List), ElemLists.end());
    const auto stacked = std::find(ListStack.begin(), ListStack.end(), List);
    if (stacked != ListStack.end()) {
        ListStack.erase(stacked);
    }
    const auto owned = std::find_if(ownedLists_.begin(), ownedLists_.end(),
                                    [List](const auto& list) { return list.get() == List; });
    if (owned != ownedLists_.end()) {
        // The caller takes the list over (it frees it, as with a list of its own).
        owned->release();
        ownedLists_.erase(owned);
    }
}

// Directs the following factories into List but does not register it, and the lookups see
// registered lists only. Pushing null sends new elements to the pool until the matching pop.
void TElems::PushElemList(TElemList* List)
{
    CurrentList = List;
    ListStack.push_back(List);
}

// After pushing A and then B, the first pop makes A current again and the second returns to the
// pool. Popping an empty stack is harmless.
void TElems::PopElemList()
{
    if (!ListStack.empty()) {
        ListStack.pop_back();
    }
    CurrentList = ListStack.empty() ? nullptr : ListStack.back();
}

// The mark counts the current list or, without one, the pool, so it must go back to SetElemCount
// while the same list is current.
int TElems::GetElemMark() const
{
    return CurrentList != nullptr ? CurrentList->Count() : PoolIndex;
}

// Rolls back to a mark. With the pool at mark 12 and three elements added, PoolIndex is 15;
// SetElemCount(12) hides slots 12 to 14 from the lookups, and the next factory reuses slot 12.
void TElems::SetElemCount(int Mark)
{
    if (CurrentList == nullptr) {
        // Taken unchecked: nextPoolSlot indexes the pool with it and adds at most one slot, so it
        // must lie between 0 and the pool's size.
        PoolIndex = Mark;
        return;
    }
    while (CurrentList->Count() > std::max(Mark, 0)) {
        TElem* last = CurrentList->LastElem();
        // Taken out before the delete, so an OnDestroy handler does not find a dying element in
        // the list.
        CurrentList->RemoveElem(last);
        delete last;
    }
}

// Factories.

TElem* TElems::addCursorElem(const TElem& Main, int Cursor, vcl::TControl* Control, TElemList* List)
{
    // A null answer tells addEventElem that the main element stands alone.
    if (Cursor == 0 || Control == nullptr) {
        return nullptr;
    }
    TElem* elem = newElem(List);
    elem->Rect = Main.Rect;
    elem->Value = reinterpret_cast<std::intptr_t>(Control);
    elem->Param = Cursor;
    elem->OnMouseMove = TElemEvent::Of<ApplyElemCursor>();
    // Placed after the main element with the same rectangle and layer. Newer elements are scanned
    // first and win ties, so a plain top lookup finds the cursor element, while lookups by another
    // handler pass over it.
    return place(elem, List);
}

// Param comes before Value here, the reverse of the TElem constructor. Both have the same type, so
// swapped arguments compile silently.
TElem* TElems::AddElemEx(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                         TElemEvent OnMouseMove, TElemEvent OnPress, TElemEvent OnDblClick,
                         TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value, TElemList* List)
{
    TElem* elem = newElem(List);
    elem->Rect = Rect;
    elem->PopupMenu = Menu;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->OnMouseMove = std::move(OnMouseMove);
    elem->OnPress = std::move(OnPress);
    elem->OnDblClick = std::move(OnDblClick);
    elem->OnReserved = TElemEvent::Of<IgnoreEvent>();
    elem->OnMouseDown = std::move(OnMouseDown);
    elem->Param = Param;
    elem->Value = Value;
    elem->RepeatDelay = 0;
    elem->RepeatInterval = 0;
    return place(elem, List);
}

TElem* TElems::AddRepeatElem(const vcl::TRect& Rect, const QString& Hint, int Id, int RepeatDelay,
                             int RepeatInterval, TElemEvent OnHoverRepeat, std::intptr_t Param,
                             std::intptr_t Value, TElemList* List)
{
    TElem* elem = newElem(List);
    elem->Rect = Rect;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->RepeatDelay = RepeatDelay;
    elem->RepeatInterval = RepeatInterval;
    elem->OnHoverRepeat = std::move(OnHoverRepeat);
    elem->Param = Param;
    elem->Value = Value;
    return place(elem, List);
}

// Allocates every time and enters the element nowhere, so no lookup finds it until the caller adds
// it to a registered list. The caller owns it.
TElem* TElems::CreateStandaloneElem(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                                    TElemEvent OnMouseMove, TElemEvent OnPress, TElemEvent OnDblClick,
                                    TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value)
{
    auto* elem = new TElem(Value, Param);
    elem->Rect = Rect;
    elem->PopupMenu = Menu;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->OnMouseMove = std::move(OnMouseMove);
    elem->OnPress = std::move(OnPress);
    elem->OnDblClick = std::move(OnDblClick);
    elem->OnReserved = TElemEvent::Of<IgnoreEvent>();
    elem->OnMouseDown = std::move(OnMouseDown);
    // Stamped by hand because place would also add the element to CurrentList.
    if (Layer != -1) {
        elem->Layer = Layer;
    }
    return elem;
}

TElem* TElems::AddWheelElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemWheelEvent OnMouseWheel,
                            std::intptr_t Param, std::intptr_t Value, TElemList* List)
{
    TElem* elem = newElem(List);
    elem->Rect = Rect;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->Param = Param;
    elem->Value = Value;
    elem->OnMouseWheel = std::move(OnMouseWheel);
    return place(elem, List);
}

TElem* TElems::AddHoverElemTo(TElemList* List, const vcl::TRect& Rect, const QString& Hint, int Id,
                              TElemEvent OnMouseMove, std::intptr_t Param, std::intptr_t Value)
{
    TElem* elem = newElem(List);
    elem->Rect = Rect;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->Param = Param;
    elem->Value = Value;
    elem->OnMouseMove = std::move(OnMouseMove);
    return place(elem, List);
}

TElem* TElems::AddHoverElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnMouseMove,
                            std::intptr_t Param, std::intptr_t Value)
{
    return AddHoverElemTo(nullptr, Rect, Hint, Id, std::move(OnMouseMove), Param, Value);
}

TElem* TElems::AddRegionElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnRegionChange,
                             std::intptr_t Param, std::intptr_t Value)
{
    TElem* elem = newElem(nullptr);
    elem->Rect = Rect;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->Param = Param;
    elem->Value = Value;
    elem->OnRegionChange = std::move(OnRegionChange);
    return place(elem, nullptr);
}

TElem* TElems::AddClickElemTo(TElemList* List, const vcl::TRect& Rect, void* Menu, const QString& Hint,
                              int Id, TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value,
                              int Cursor, vcl::TControl* Control)
{
    // Nothing is added without a handler, so callers must check for null before chaining setters.
    if (!OnMouseDown) {
        return nullptr;
    }
    TElem* elem = newElem(List);
    elem->Rect = Rect;
    elem->PopupMenu = Menu;
    elem->Hint = Hint;
    elem->Id = Id;
    elem->Param = Param;
    elem->Value = Value;
    elem->OnMouseDown = std::move(OnMouseDown);
    elem->Cursor = Cursor;
    place(elem, List);
    addCursorElem(*elem, Cursor, Control, List);
    return elem;
}

TElem* TElems::AddClickElem(const vcl::TRect& Rect, void* Menu, const QString& Hint, int Id,
                            TElemEvent OnMouseDown, std::intptr_t Param, std::intptr_t Value, int Cursor,
                            vcl::TControl* Control)
{
    return AddClickElemTo(nullptr, Rect, Menu, Hint, Id, std::move(OnMouseDown), Param, Value, Cursor,
                          Control);
}

// Slot selects the handler field to fill, which lets the double-click and press factories share
// this body. An empty Event adds nothing and answers null.
TElem* TElems::addEventElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent TElem::*Slot,
                            TElemEvent Event, std::intptr_t Param, std::intptr_t Value, int Cursor,
                            vcl::TControl* Control)
{
    if (!Event) {
        return nullptr;
    }
    TElem* elem = newElem(nullptr);
    elem->Rect = Rect;
    elem->Param = Param;
    elem->Value = Value;
    elem->*Slot = std::move(Event);
    elem->Cursor = Cursor;
    place(elem, nullptr);
    // The cursor element lies on top of the pair, so it carries the hint and the Id. FindElemById
    // with a non-zero Id then finds it rather than the element returned here.
    if (TElem* cursorElem = addCursorElem(*elem, Cursor, Control, nullptr)) {
        cursorElem->Hint = Hint;
        cursorElem->Id = Id;
    } else {
        elem->Id = Id;
    }
    return elem;
}

TElem* TElems::AddDblClickElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnDblClick,
                               std::intptr_t Param, std::intptr_t Value, int Cursor, vcl::TControl* Control)
{
    return addEventElem(Rect, Hint, Id, &TElem::OnDblClick, std::move(OnDblClick), Param, Value, Cursor,
                        Control);
}

TElem* TElems::AddPressElem(const vcl::TRect& Rect, const QString& Hint, int Id, TElemEvent OnPress,
                            std::intptr_t Param, std::intptr_t Value, int Cursor, vcl::TControl* Control)
{
    return addEventElem(Rect, Hint, Id, &TElem::OnPress, std::move(OnPress), Param, Value, Cursor, Control);
}

// The lookups here do not read Inactive, so FindTopElemAt still answers such an element.
TElem* TElems::AddPassiveElem(const vcl::TRect& Rect, int Id)
{
    TElem* elem = newElem(nullptr);
    elem->Rect = Rect;
    elem->Id = Id;
    elem->Inactive = true;
    return place(elem, nullptr);
}

TElem* TElems::AddHintElem(const vcl::TRect& Rect, const QString& Hint, bool HintOver)
{
    if (Hint.isEmpty()) {
        return nullptr;
    }
    TElem* elem = newElem(nullptr);
    elem->Rect = Rect;
    elem->Hint = Hint;
    elem->HintOver = HintOver;
    return place(elem, nullptr);
}

// With OnEvent set, the element matches the lookups for double click, press and hover repeat, and
// so covers elements of lower layers there. It has no popup menu, so FindPopupElemAt looks through
// it.
TElem* TElems::AddEventSinkElem(const vcl::TRect& Rect, TElemEvent OnEvent, TElemKeyEvent OnKey,
                                std::intptr_t Param, std::intptr_t Value, TElemHighlightEvent OnHighlight)
{
    TElem* elem = newElem(nullptr);
    elem->Rect = Rect;
    elem->Param = Param;
    elem->Value = Value;
    for (TElemEvent* slot :
         {&elem->OnMouseDown, &elem->OnReserved, &elem->OnDblClick, &elem->OnPress, &elem->OnMouseMove,
          &elem->OnHoverRepeat, &elem->OnRegionChange, &elem->OnMouseEnter, &elem->OnMouseLeave,
          &elem->OnFocusEnter, &elem->OnFocusLeave}) {
        *slot = OnEvent;
    }
    elem->OnKeyDown = OnKey;
    elem->OnKeyUp = OnKey;
    elem->OnHighlightEnter = OnHighlight;
    elem->OnHighlightLeave = OnHighlight;
    // The wheel slot has another signature and cannot take OnEvent, so it gets a callable that
    // does nothing.
    elem->OnMouseWheel = TElemWheelEvent::From([](TElem*, bool, unsigned, const vcl::TPoint&) {});
    return place(elem, nullptr);
}

// Bypasses place on purpose of the layer: the copy keeps the layer of Elem, whatever Layer is now.
// OnDestroy is not copied.
TElem* TElems::AddElemCopy(const TElem& Elem)
{
    TElem* elem = newElem(nullptr);
    elem->Assign(Elem);
    if (CurrentList != nullptr) {
        CurrentList->AddElem(elem);
    }
    return elem;
}

void TElems::AddElemsFromList(const TElemList& List)
{
    // Count is read on each pass, so List must not be CurrentList, which grows with every copy.
    for (int i = 0; i < List.Count(); ++i) {
        AddElemCopy(*List.GetElem(i));
    }
}

// Lookups.

void TElems::forEachInScanOrder(const std::function<void(TElem*)>& visit) const
{
    // Lists come in order of registration and before the pool, each from its newest element to its
    // oldest. findTop settles ties by this order.
    for (TElemList* list : ElemLists) {
        for (int i = list->Count() - 1; i >= 0; --i) {
            visit(list->GetElem(i));
        }
    }
    // Slots from PoolIndex upward hold leftovers of earlier use and must stay out of the scan.
    for (int i = PoolIndex - 1; i >= 0; --i) {
        visit(pool_[size_t(i)].get());
    }
}

// The comparison is strict, so the first element visited wins among equal layers: a list element
// on layer 3 beats a pool element on 3 but loses to one on 4. Elements that fail match do not
// shield those beneath.
TElem* TElems::findTop(const vcl::TPoint& Point, const std::function<bool(const TElem&)>& match) const
{
    TElem* top = nullptr;
    forEachInScanOrder([&](TElem* elem) {
        if (elem != nullptr && elem->Rect.Contains(Point) && match(*elem)
            && (top == nullptr || elem->Layer > top->Layer)) {
            top = elem;
        }
    });
    return top;
}

TElem* TElems::FindTopElemAt(const vcl::TPoint& Point) const
{
    return findTop(Point, [](const TElem&) { return true; });
}

bool TElems::HasElemAt(const vcl::TPoint& Point) const
{
    return FindTopElemAt(Point) != nullptr;
}

// A hint element on layer 5 does not hide a double-click element on layer 2, because only elements
// with the handler compete.
TElem* TElems::FindDblClickElemAt(const vcl::TPoint& Point) const
{
    return findTop(Point, [](const TElem& e) { return bool(e.OnDblClick); });
}

TElem* TElems::FindPressElemAt(const vcl::TPoint& Point) const
{
    return findTop(Point, [](const TElem& e) { return bool(e.OnPress); });
}

TElem* TElems::FindRepeatElemAt(const vcl::TPoint& Point) const
{
    return findTop(Point, [](const TElem& e) { return bool(e.OnHoverRepeat); });
}

// Also stores the result in PopupElem, which the GetPopup methods read, so call this before them.
TElem* TElems::FindPopupElemAt(const vcl::TPoint& Point)
{
    TElem* found = findTop(Point, [](const TElem& e) { return e.PopupMenu != nullptr; });
    // The suppressing element competes by layer like the others and becomes null only after
    // winning; filtering it out earlier would let a menu beneath it through.
    PopupElem = found != nullptr && found->PopupMenu == kSuppressPopupMenu ? nullptr : found;
    return PopupElem;
}

// Mask 0 looks for clickable elements, any other Mask for a shared bit: HighlightKind 6 matches
// Mask 2 but not Mask 1. A given List is searched alone and need not be registered.
TElem* TElems::FindHighlightElemAt(const vcl::TPoint& Point, unsigned Mask, const TElemList* List) const
{
    auto match = [Mask](const TElem& e) {
        return Mask == 0 ? bool(e.OnMouseDown) || bool(e.OnPress) : (e.HighlightKind & Mask) != 0;
    };
    TElem* top = nullptr;
    if (List != nullptr) {
        for (int i = List->Count() - 1; i >= 0; --i) {
            TElem* elem = List->GetElem(i);
            if (elem != nullptr && elem->Rect.Contains(Point) && match(*elem)
                && (top == nullptr || elem->Layer > top->Layer)) {
                top = elem;
            }
        }
    } else {
        top = findTop(Point, match);
    }
    // Tested after the choice, so an element that ignores clicks also blocks the highlight of
    // those beneath it. The comparison works because handlers made from the same function are
    // equal.
    if (top != nullptr && top->OnMouseDown == TElemEvent::Of<IgnoreEvent>()) {
        return nullptr;
    }
    return top;
}

// Ignores layers. For a duplicate Id the lists come first, newest element first, then the pool
// from its oldest slot. Id 0 is the default, so asking for 0 finds an element that was given none.
TElem* TElems::FindElemById(int Id) const
{
    for (TElemList* list : ElemLists) {
        for (int i = list->Count() - 1; i >= 0; --i) {
            if (list->GetElem(i)->Id == Id) {
                return list->GetElem(i);
            }
        }
    }
    for (int i = 0; i < PoolIndex; ++i) {
        if (pool_[size_t(i)]->Id == Id) {
            return pool_[size_t(i)].get();
        }
    }
    return nullptr;
}

// Null can mean that the last FindPopupElemAt found no menu or that its element has no item.
void* TElems::GetPopupItem() const
{
    return PopupElem != nullptr ? PopupElem->PopupItem : nullptr;
}

void* TElems::GetPopupContext() const
{
    return PopupElem != nullptr ? PopupElem->PopupContext : nullptr;
}

void* TElems::GetPopupData() const
{
    return PopupElem != nullptr ? PopupElem->PopupData : nullptr;
}

int TElems::GetPopupValue() const
{
    return PopupElem != nullptr ? PopupElem->PopupValue : 0;
}

vcl::TPoint TElems::GetClientCursorPos() const
{
    return ScreenToClient(vcl::GetCursorPos());
}

// Without a window or client widget the point comes back unchanged, still in screen coordinates.
vcl::TPoint TElems::ScreenToClient(const vcl::TPoint& screen) const
{
    if (Form == nullptr || Form->ClientWidget() == nullptr) {
        return screen;
    }
    const QPoint client = Form->ClientWidget()->mapFromGlobal(QPoint(screen.x(), screen.y()));
    return vcl::TPoint(client.x(), client.y());
}

bool TElems::IsCursorInRect(const vcl::TRect& Rect) const
{
    return Rect.Contains(GetClientCursorPos());
}

// The empty body matters less than its identity: FindHighlightElemAt recognizes this handler and
// refuses the highlight.
void TElems::IgnoreEvent(TElem*, int, int)
{}

bool TElems::AcceptAll(TElem*, int, unsigned)
{
    return true;
}

// True on enter means that nothing is brightened; true on leave, that nothing is copied back to
// the screen.
bool TElems::AcceptHighlight(TElem*, int, int)
{
    return true;
}

// Compares the address only and does not read Sender, so it can run while the element is being
// destroyed.
void TElems::ForgetHintElem(TElem* Sender)
{
    if (gMovingElem == Sender) {
        gMovingElem = nullptr;
    }
}

// Trackers are not owned and must be removed before they die, since ResetMouseFocus calls each one
// entered.
void TElems::AddFocusTracker(TMouseFocusChange* Tracker)
{
    FocusTrackers.push_back(Tracker);
}

void TElems::RemoveFocusTracker(TMouseFocusChange* Tracker)
{
    FocusTrackers.erase(std::remove(FocusTrackers.begin(), FocusTrackers.end(), Tracker),
                        FocusTrackers.end());
}

void TElems::ResetMouseFocus()
{
    const vcl::TPoint cursor = vcl::GetCursorPos();
    // Iterates over a copy because a Reset that adds or removes trackers would invalidate
    // iterators into FocusTrackers. A tracker removed meanwhile is still called, so it must
    // outlive the loop.
    for (TMouseFocusChange* tracker : std::vector<TMouseFocusChange*>(FocusTrackers)) {
        tracker->Reset(cursor, true);
    }
}
