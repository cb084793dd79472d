/*
 * Wraps a QListWidget so that texts, selection and current row live in the widget and are read
 * from it at each call; only the owner-draw flag and the row height are kept beside it. The
 * accessors reach the widget through List() and give a neutral answer, such as 0, -1 or an empty
 * string, when it is null. Painting goes through a delegate that has drawRow make a picture of the
 * row, and DrawItemImage takes the same route without the screen.
 */
#include "platform/vcl/list_box.h"

#include "platform/vcl/canvas.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vcl {

// Hands each row of an owner-drawn list to OnDrawItem, on a picture of the row.
class TListBox::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TListBox& box) : QStyledItemDelegate(box.List()), box_(box) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // drawRow calls OnDrawItem without testing it, and an empty std::function throws when
        // called, so a list with no handler falls back to Qt's own painting.
        if (!box_.OwnerDraw() || !box_.OnDrawItem) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The bits add up: a row both selected and focused is drawn in state 1 | 16 = 17.
        int state = 0;
        if (option.state & QStyle::State_Selected)
            state |= odSelected;
        if (option.state & QStyle::State_HasFocus)
            state |= odFocused;
        const QImage row = box_.drawRow(index.row(), option.rect.width(), state);
        painter->drawImage(option.rect.topLeft(), row);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!box_.OwnerDraw())
            return QStyledItemDelegate::sizeHint(option, index);
        return {option.rect.width(), box_.ItemHeight()};
    }

private:
    TListBox& box_;
};

TListBox::TListBox(TComponent* owner) : TWinControl(owner, new QListWidget)
{
    // The view does not take ownership of a delegate; it is freed because its constructor makes
    // the list widget its parent.
    List()->setItemDelegate(new Delegate(*this));
    List()->setUniformItemSizes(true);
    // Qt sends itemClicked for the mouse only, so SetItemIndex and SetSelected do not run OnClick.
    QObject::connect(List(), &QListWidget::itemClicked, List(), [this](QListWidgetItem*) {
        if (OnClick)
            OnClick(this);
    });
}

QListWidget* TListBox::List() const
{
    return static_cast<QListWidget*>(widget_.data());
}

int TListBox::Count() const
{
    return List() ? List()->count() : 0;
}

QString TListBox::Item(int index) const
{
    const QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    return item ? item->text() : QString();
}

QStringList TListBox::Items() const
{
    QStringList items;
    for (int i = 0; i < Count(); ++i)
        items.append(Item(i));
    return items;
}

void TListBox::SetItems(const QStringList& items)
{
    if (!List())
        return;
    List()->clear();
    List()->addItems(items);
}

void TListBox::AddItem(const QString& text)
{
    if (List())
        List()->addItem(text);
}

void TListBox::Delete(int index)
{
    // takeItem hands the item over to the caller, so it must be deleted here.
    if (List() && index >= 0 && index < Count())
        delete List()->takeItem(index);
}

void TListBox::Clear()
{
    if (List())
        List()->clear();
}

bool TListBox::MultiSelect() const
{
    return List() && List()->selectionMode() == QAbstractItemView::ExtendedSelection;
}

void TListBox::SetMultiSelect(bool multi)
{
    if (List())
        List()->setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
}

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* item = List() ? List()->item(index) : nullptr;
    return item && item->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* item = List() ? List()->item(index) : nullptr)
        item->setSelected(selected);
}

int TListBox::SelCount() const
{
    return List() ? int(List()->selectedItems().size()) : 0;
}

int TListBox::ItemIndex() const
{
    return List() ? List()->currentRow() : -1;
}

void TListBox::SetItemIndex(int index)
{
    if (!List())
        return;
    // With -1 there is no row to select, so the old selection has to be cleared separately. In a
    // list of 5 rows, index 7 becomes -1 and leaves nothing selected.
    List()->clearSelection();
    List()->setCurrentRow(index >= 0 && index < Count() ? index : -1);
}

int TListBox::TopIndex() const
{
    // An empty list has nothing at the corner; indexAt then returns an invalid index, whose row is
    // -1.
    return List() ? List()->indexAt(QPoint(0, 0)).row() : -1;
}

void TListBox::SetOwnerDraw(bool ownerDraw)
{
    ownerDraw_ = ownerDraw;
    Invalidate();
}

void TListBox::SetItemHeight(int height)
{
    itemHeight_ = height;
    // A repaint alone would keep the old row rectangles; a new layout asks the delegate's sizeHint
    // again.
    if (List())
        List()->doItemsLayout();
}

QImage TListBox::DrawItemImage(int index, int state)
{
    if (!ownerDraw_ || !OnDrawItem || index < 0 || index >= Count() || !List())
        return {};
    return drawRow(index, List()->viewport()->width(), state);
}

QImage TListBox::drawRow(int index, int width, int state)
{
    // A width of 0 would make a null image that cannot be painted on, hence at least 1 pixel. A
    // new QImage holds undefined pixels, so it is filled before the handler draws.
    QImage row(std::max(width, 1), itemHeight_, QImage::Format_ARGB32);
    row.fill(Qt::white);
    TCanvas canvas(&row);
    OnDrawItem(this, index, canvas, Rect(0, 0, row.width(), row.height()), state);
    return row;
}

void TListBox::Invalidate()
{
    if (List())
        List()->viewport()->update();
}

}  // namespace vcl
