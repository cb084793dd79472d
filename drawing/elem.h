#pragma once

#include "drawing/elem_events.h"
#include "platform/vcl/graphics.h"

#include <QString>

#include <cstdint>
#include <vector>

class TElem;

// Handler types of the element slots. X and Y are relative to the element unless the registry
// says otherwise for an event.
using TElemEvent = TMethod<void, TElem*, int, int>;
using TElemWheelEvent = TMethod<void, TElem*, bool, unsigned, const vcl::TPoint&>;
using TElemNotifyEvent = TMethod<void, TElem*>;
// Key slots: (element, key, shift) -> handled. Nothing dispatches them.
using TElemKeyEvent = TMethod<bool, TElem*, int, unsigned>;
// Highlight slots: (element, cursor X, Y in screen coordinates) -> the element draws or
// suppresses its own highlight. The window's hover highlight calls them.
using TElemHighlightEvent = TMethod<bool, TElem*, int, int>;

// The popup-menu reference of an element that suppresses the menus of the elements beneath it.
inline void* const kSuppressPopupMenu = reinterpret_cast<void*>(std::intptr_t(1));

// One hit region of the owner-drawn theater window: a rectangle in client coordinates with a
// layer, identifying values, a tooltip, popup-menu and hover-highlight data and the mouse
// handlers. Elements are copied freely (Assign); a copy is the same element for hovering when
// it has the same rectangle, Value and Param (IsSameElem). Window thread only.
class TElem {
public:
    TElem() = default;
    TElem(std::intptr_t value, std::intptr_t param) : Value(value), Param(param) {}
    // Calls OnDestroy(this) when set.
    virtual ~TElem();
    TElem(const TElem&) = delete;
    TElem& operator=(const TElem&) = delete;

    // A new element copying `other` (its OnDestroy excepted). The caller owns it.
    static TElem* CreateCopy(const TElem& other);

    // Every field but OnDestroy back to zero, empty or null.
    void Clear();
    // Every field of other but OnDestroy.
    void Assign(const TElem& other);

    std::intptr_t GetValue() const { return Value; }
    std::intptr_t GetParam() const { return Param; }
    void SetValue(std::intptr_t value) { Value = value; }
    void SetParam(std::intptr_t param) { Param = param; }

    // With a Kind other than 0 sets the highlight kind, data and value; answers the element.
    TElem* SetHighlight(std::uint8_t Kind, void* Data, int highlightValue);
    TElem* SetHighlightEx(std::uint8_t Kind, void* Data, int highlightValue, void* Data2);

    // Popup-menu setters: each sets the menu and the value, and the subject fields its name says
    // (the others kept or cleared as the element system defines); each answers the element.
    TElem* SetPopupMenuWithData(void* Menu, void* Data, void* Context, int popupValue);
    TElem* SetPopupMenuWithOwner(void* Menu, void* Item, void* Owner, int popupValue);
    TElem* SetPopupMenu(void* Menu, void* Item, int popupValue);
    TElem* SetPopupMenuWithContext(void* Menu, void* Item, void* Context, int popupValue);
    TElem* SetPopupMenuContext(void* Menu, void* Context, int popupValue);
    TElem* SetPopupMenuWithItemData(void* Menu, void* Item, void* Data, int popupValue);

    TElem* SetHoverEvents(TElemEvent enter, TElemEvent leave);
    TElem* SetFocusEvents(TElemEvent enter, TElemEvent leave);

    // Other exists with exactly this rectangle and, with NeedHover, this element has a hover,
    // focus or region handler.
    bool HasSameRect(const TElem* Other, bool NeedHover) const;
    // HasSameRect and the same Value and Param: the identity of an element across repaints.
    bool IsSameElem(const TElem* Other, bool NeedHover) const;
    // Caption, or Hint when the caption is empty.
    QString GetDisplayText() const;

    bool HintOver = false;
    void* PopupMenu = nullptr;
    void* PopupData = nullptr;
    void* PopupContext = nullptr;
    void* PopupOwner = nullptr;
    void* PopupItem = nullptr;
    int PopupValue = 0;
    void* HighlightData = nullptr;
    void* HighlightData2 = nullptr;
    int HighlightValue = 0;
    std::uint8_t HighlightKind = 0;
    QString Caption;
    bool NoHighlight = false;
    int Cursor = 0;
    int Layer = 0;
    QString Hint;
    int RepeatDelay = 0;
    int RepeatInterval = 0;
    vcl::TRect Rect;
    bool Inactive = false;
    int Id = 0;
    std::intptr_t Value = 0;
    std::intptr_t Param = 0;

    TElemNotifyEvent OnDestroy;
    TElemKeyEvent OnKeyDown;
    TElemKeyEvent OnKeyUp;
    TElemEvent OnMouseDown;
    TElemEvent OnReserved;
    TElemEvent OnDblClick;
    TElemEvent OnPress;
    TElemEvent OnMouseMove;
    TElemEvent OnHoverRepeat;
    TElemWheelEvent OnMouseWheel;
    TElemEvent OnRegionChange;
    TElemEvent OnMouseEnter;
    TElemEvent OnMouseLeave;
    TElemEvent OnFocusEnter;
    TElemEvent OnFocusLeave;
    // Called when the hover highlight comes to the element and when it leaves it; true on enter:
    // nothing is brightened (the element draws its own look, or none); true on leave: the
    // element put its own pixels back, so nothing is copied to the screen for it.
    TElemHighlightEvent OnHighlightEnter;
    TElemHighlightEvent OnHighlightLeave;
};

// An element with a text (a link).
class TTextElem : public TElem {
public:
    explicit TTextElem(const QString& text) : Text(text) {}
    QString Text;
};

// The OnMouseMove of cursor elements: the element's Value is a class library control (vcl::TControl*)
// and its Param a cursor; sets the application's main form cursor and the control's cursor to
// it, and the screen cursor to the default.
void ApplyElemCursor(TElem* Sender, int X, int Y);

// A view's elements. The list does not own them: its owner frees them with FreeElems (the
// registry does for registered lists). Removed elements can be kept in Recycled for reuse by
// AddCopy; whoever recycles frees them. Window thread only.
class TElemList {
public:
    TElemList() = default;
    ~TElemList() = default;
    TElemList(const TElemList&) = delete;
    TElemList& operator=(const TElemList&) = delete;

    int Count() const { return int(items_.size()); }
    // Appends Elem unless that very object is in the list; answers its index.
    int AddElem(TElem* Elem);
    // Null for an index out of range.
    TElem* GetElem(int Index) const;
    TElem* LastElem() const;
    // Takes Elem out without freeing it.
    void RemoveElem(TElem* Elem);
    // Frees every element and empties the list.
    void FreeElems();
    // Moves the entry at Index to Recycled (nothing for an index out of range).
    void RecycleAt(int Index);
    // The first index whose item Elem is the same element as (Strict) or has the same rectangle
    // as, with Elem's hover handlers required; -1 when none.
    int IndexOfSame(const TElem* Elem, bool Strict) const;
    // Elem itself or the first item that is the same element as Elem (hover required); null.
    TElem* FindSame(const TElem* Elem) const;
    // Null when an item has Elem's rectangle (IndexOfSame, not strict); otherwise a recycled or
    // new element made a copy of Elem, appended and answered.
    TElem* AddCopy(const TElem& Elem);
    int AddCopiesOf(const TElemList& List);
    void SetLayerOfAll(int Layer);
    // With a Cursor other than 0 and a Control, appends a cursor element over TextElem's
    // rectangle (Value the control, Param and Cursor the cursor, OnMouseMove ApplyElemCursor).
    void AddCursorElem(const TElem& TextElem, int Cursor, void* Control);

    std::vector<TElem*> Recycled;
    vcl::TRect Bounds;

private:
    std::vector<TElem*> items_;
};
