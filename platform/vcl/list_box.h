#pragma once

// The class library's list box on QListWidget: a list of texts with one or many selected,
// optionally drawn by its owner row by row. Main thread only.

#include "platform/vcl/controls.h"

#include <QStringList>

#include <functional>

class QListWidget;

namespace vcl {

class TCanvas;
class TListBox;

// The state bits an owner-drawn row is drawn in.
enum TOwnerDrawState : int { odSelected = 1, odFocused = 16 };
// Draws row `index` onto `canvas`, a picture of the row alone: `rect` is the whole row
// (0, 0, width, height).
using TDrawItemEvent
    = std::function<void(TListBox* sender, int index, TCanvas& canvas, const TRect& rect, int state)>;

class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::Windowed; }

    int Count() const;
    QString Item(int index) const;
    QStringList Items() const;
    void SetItems(const QStringList& items);
    void AddItem(const QString& text);
    // Nothing out of range.
    void Delete(int index);
    void Clear();

    // Several rows may be selected at once (Ctrl and Shift with the mouse, as usual).
    bool MultiSelect() const;
    void SetMultiSelect(bool multi);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;
    // The current row; -1 for none. Setting it selects that row alone.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int TopIndex() const;

    // With owner draw on, OnDrawItem draws every row of ItemHeight pixels.
    bool OwnerDraw() const { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw);
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    TDrawItemEvent OnDrawItem;
    // The picture OnDrawItem draws for a row of the list's width (for checks); a null picture
    // out of range or without owner draw.
    QImage DrawItemImage(int index, int state);
    // Repaints the visible rows.
    void Invalidate();

    QListWidget* List() const;

private:
    class Delegate;
    QImage drawRow(int index, int width, int state);
    bool ownerDraw_ = false;
    int itemHeight_ = 16;
};

}  // namespace vcl
