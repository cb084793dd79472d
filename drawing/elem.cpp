/*
 * Implements hit elements, rectangles that carry popup, highlight and event data, and the lists
 * that hold them. Setters return the element itself so that calls can be chained while it is
 * built; a list then takes the pointer or a copy. FreeElems deletes the elements held, RemoveElem
 * merely lets go of one, and RecycleAt parks one in Recycled for AddCopy to reuse. Comparison by
 * rectangle, in stricter cases also by Value and Param, decides what counts as already present.
 */
#include "drawing/elem.h"

#include "platform/vcl/controls.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/forms.h"

#include <algorithm>

TElem::~TElem()
{
    // The handler runs while the fields are still intact, since members are destroyed only after
    // this body. It must not delete the element again.
    if (OnDestroy) {
        OnDestroy(this);
    }
}

TElem* TElem::CreateCopy(const TElem& other)
{
    auto* copy = new TElem;
    copy->Assign(other);
    return copy;
}

void TElem::Clear()
{
    // The destroy handler outlasts the reset: it is set aside here and put back after the
    // assignment.
    TElemNotifyEvent keep = std::move(OnDestroy);
    TElem cleared;
    Assign(cleared);
    OnDestroy = std::move(keep);
}

// Copies field by field but leaves out OnDestroy, so destroying a copy does not fire the other
// element's handler. A field added to TElem must be added here too, or CreateCopy, AddCopy and
// Clear will miss it.
void TElem::Assign(const TElem& other)
{
    if (&other == this) {
        return;
    }
    HintOver = other.HintOver;
    PopupMenu = other.PopupMenu;
    PopupData = other.PopupData;
    PopupContext = other.PopupContext;
    PopupOwner = other.PopupOwner;
    PopupItem = other.PopupItem;
    PopupValue = other.PopupValue;
    HighlightData = other.HighlightData;
    HighlightData2 = other.HighlightData2;
    HighlightValue = other.HighlightValue;
    HighlightKind = other.HighlightKind;
    Caption = other.Caption;
    NoHighlight = other.NoHighlight;
    Cursor = other.Cursor;
    Layer = other.Layer;
    Hint = other.Hint;
    RepeatDelay = other.RepeatDelay;
    RepeatInterval = other.RepeatInterval;
    Rect = other.Rect;
    Inactive = other.Inactive;
    Id = other.Id;
    Value = other.Value;
    Param = other.Param;
    OnKeyDown = other.OnKeyDown;
    OnKeyUp = other.OnKeyUp;
    OnMouseDown = other.OnMouseDown;
    OnReserved = other.OnReserved;
    OnDblClick = other.OnDblClick;
    OnPress = other.OnPress;
    OnMouseMove = other.OnMouseMove;
    OnHoverRepeat = other.OnHoverRepeat;
    OnMouseWheel = other.OnMouseWheel;
    OnRegionChange = other.OnRegionChange;
    OnMouseEnter = other.OnMouseEnter;
    OnMouseLeave = other.OnMouseLeave;
    OnFocusEnter = other.OnFocusEnter;
    OnFocusLeave = other.OnFocusLeave;
    OnHighlightEnter = other.OnHighlightEnter;
    OnHighlightLeave = other.OnHighlightLeave;
}

TElem* TElem::SetHighlight(std::uint8_t Kind, void* Data, int highlightValue)
{
    // Kind 0 leaves an earlier highlight standing, so it cannot be used to remove one.
    if (Kind != 0) {
        HighlightKind = Kind;
        HighlightData = Data;
        HighlightValue = highlightValue;
    }
    return this;
}

TElem* TElem::SetHighlightEx(std::uint8_t Kind, void* Data, int highlightValue, void* Data2)
{
    if (Kind != 0) {
        SetHighlight(Kind, Data, highlightValue);
        HighlightData2 = Data2;
    }
    return this;
}

TElem* TElem::SetPopupMenuWithData(void* Menu, void* Data, void* Context, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupData = Data;
    PopupContext = Context;
    PopupItem = nullptr;
    PopupOwner = nullptr;
    return this;
}

// PopupData and PopupContext keep what an earlier call stored, here and in SetPopupMenu. The other
// four popup setters overwrite all six popup fields.
TElem* TElem::SetPopupMenuWithOwner(void* Menu, void* Item, void* Owner, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupItem = Item;
    PopupOwner = Owner;
    return this;
}

TElem* TElem::SetPopupMenu(void* Menu, void* Item, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupItem = Item;
    PopupOwner = nullptr;
    return this;
}

TElem* TElem::SetPopupMenuWithContext(void* Menu, void* Item, void* Context, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupData = nullptr;
    PopupContext = Context;
    PopupItem = Item;
    PopupOwner = nullptr;
    return this;
}

TElem* TElem::SetPopupMenuContext(void* Menu, void* Context, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupData = nullptr;
    PopupContext = Context;
    PopupItem = nullptr;
    PopupOwner = nullptr;
    return this;
}

TElem* TElem::SetPopupMenuWithItemData(void* Menu, void* Item, void* Data, int popupValue)
{
    PopupMenu = Menu;
    PopupValue = popupValue;
    PopupData = Data;
    PopupContext = nullptr;
    PopupItem = Item;
    PopupOwner = nullptr;
    return this;
}

TElem* TElem::SetHoverEvents(TElemEvent enter, TElemEvent leave)
{
    OnMouseEnter = std::move(enter);
    OnMouseLeave = std::move(leave);
    return this;
}

TElem* TElem::SetFocusEvents(TElemEvent enter, TElemEvent leave)
{
    OnFocusEnter = std::move(enter);
    OnFocusLeave = std::move(leave);
    return this;
}

bool TElem::HasSameRect(const TElem* Other, bool NeedHover) const
{
    if (Other == nullptr || !(Other->Rect == Rect)) {
        return false;
    }
    // The handlers are looked for on this element, not on Other, so with NeedHover the answer can
    // change when the two swap places.
    return !NeedHover || OnRegionChange || OnMouseEnter || OnMouseLeave || OnFocusEnter || OnFocusLeave;
}

bool TElem::IsSameElem(const TElem* Other, bool NeedHover) const
{
    // HasSameRect comes first because it rejects a null Other before the dereferences.
    return HasSameRect(Other, NeedHover) && Value == Other->Value && Param == Other->Param;
}

QString TElem::GetDisplayText() const
{
    return Caption.isEmpty() ? Hint : Caption;
}

void ApplyElemCursor(TElem* Sender, int, int)
{
    // Expects the layout AddCursorElem stores: a control's address in Value and a cursor number in
    // Param. Value is cast back unchecked, so the control must outlive the element and other
    // elements must not carry this handler.
    if (Sender == nullptr || Sender->Value == 0) {
        return;
    }
    const auto cursor = vcl::TCursor(Sender->Param);
    if (vcl::TForm* form = vcl::Application().MainForm()) {
        form->SetCursor(cursor);
    }
    reinterpret_cast<vcl::TControl*>(Sender->Value)->SetCursor(cursor);
    // In the VCL a screen cursor other than crDefault overrides those of the controls, so it is
    // reset for the cursors set above to show.
    vcl::SetScreenCursor(vcl::crDefault);
}

int TElemList::AddElem(TElem* Elem)
{
    // A pointer already in the list keeps its index and is not added again; a second entry would
    // make FreeElems delete it twice.
    const auto found = std::find(items_.begin(), items_.end(), Elem);
    if (found != items_.end()) {
        return int(found - items_.begin());
    }
    items_.push_back(Elem);
    return int(items_.size()) - 1;
}

TElem* TElemList::GetElem(int Index) const
{
    return Index >= 0 && Index < Count() ? items_[size_t(Index)] : nullptr;
}

TElem* TElemList::LastElem() const
{
    return items_.empty() ? nullptr : items_.back();
}

void TElemList::RemoveElem(TElem* Elem)
{
    const auto found = std::find(items_.begin(), items_.end(), Elem);
    if (found != items_.end()) {
        items_.erase(found);
    }
}

void TElemList::FreeElems()
{
    while (!items_.empty()) {
        TElem* last = items_.back();
        // Taken off the list before the delete, so an OnDestroy handler that looks at the list no
        // longer finds the dying element. Elements in Recycled are not touched.
        items_.pop_back();
        delete last;
    }
}

void TElemList::RecycleAt(int Index)
{
    if (Index < 0 || Index >= Count()) {
        return;
    }
    TElem* elem = items_[size_t(Index)];
    items_.erase(items_.begin() + Index);
    if (elem != nullptr) {
        // The object stays alive, so its OnDestroy does not fire here. A null entry is simply
        // dropped.
        Recycled.push_back(elem);
    }
}

int TElemList::IndexOfSame(const TElem* Elem, bool Strict) const
{
    for (int i = 0; i < Count(); ++i) {
        const TElem* item = items_[size_t(i)];
        // Hover handlers are required of Elem, so one without them matches nothing and the answer
        // is -1. Elem must not be null, unlike in FindSame.
        if (Strict ? Elem->IsSameElem(item, true) : Elem->HasSameRect(item, true)) {
            return i;
        }
    }
    return -1;
}

TElem* TElemList::FindSame(const TElem* Elem) const
{
    if (Elem == nullptr) {
        return nullptr;
    }
    for (TElem* item : items_) {
        // Here the handlers are required of the list's item instead, and the very same pointer
        // matches without any.
        if (item == Elem || (item != nullptr && item->IsSameElem(Elem, true))) {
            return item;
        }
    }
    return nullptr;
}

TElem* TElemList::AddCopy(const TElem& Elem)
{
    // An element with hover handlers whose rectangle is already taken is refused even if Value or
    // Param differ, so callers must expect null.
    if (IndexOfSame(&Elem, false) >= 0) {
        return nullptr;
    }
    TElem* copy = nullptr;
    if (!Recycled.empty()) {
        copy = Recycled.back();
        Recycled.pop_back();
        // A reused object keeps its earlier OnDestroy, as neither Clear nor Assign replaces it.
        copy->Clear();
    } else {
        copy = new TElem;
    }
    copy->Assign(Elem);
    items_.push_back(copy);
    return copy;
}

int TElemList::AddCopiesOf(const TElemList& List)
{
    for (const TElem* elem : List.items_) {
        // Rectangles refused by AddCopy are left out. List must hold no null entries and must not
        // be this list, since adding would change the container being walked.
        AddCopy(*elem);
    }
    return -1;
}

void TElemList::SetLayerOfAll(int Layer)
{
    for (TElem* elem : items_) {
        elem->Layer = Layer;
    }
}

void TElemList::AddCursorElem(const TElem& TextElem, int Cursor, void* Control)
{
    if (Cursor == 0 || Control == nullptr) {
        return;
    }
    auto* cursorElem = new TElem(reinterpret_cast<std::intptr_t>(Control), Cursor);
    cursorElem->Rect = TextElem.Rect;
    cursorElem->Cursor = Cursor;
    cursorElem->OnMouseMove = TElemEvent::Of<ApplyElemCursor>();
    // Being newly made, the element cannot be in the list yet, so AddElem's search is not needed.
    // The list now holds it, and FreeElems deletes it.
    items_.push_back(cursorElem);
}
