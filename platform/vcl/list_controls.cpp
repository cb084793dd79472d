/*
 * Puts a column list and a tree on QTreeWidget. The list view keeps no rows of its own: column 0
 * of a widget row is the caption and the columns after it are the sub-items. The tree view also
 * keeps a vector that owns a node object for each item made by Add, and each node points to its
 * widget item and its view. The vector must stay in display order, because a node's absolute index
 * is its position there.
 */
#include "platform/vcl/list_controls.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

namespace vcl {

TListView::TListView(TComponent* owner) : TWinControl(owner, new QTreeWidget)
{
    Tree()->setRootIsDecorated(false);
    Tree()->setHeaderLabels({});
}

QTreeWidget* TListView::Tree() const
{
    return static_cast<QTreeWidget*>(widget_.data());
}

int TListView::ColumnCount() const
{
    return Tree() ? Tree()->columnCount() : 0;
}

QString TListView::ColumnCaption(int index) const
{
    return Tree() ? Tree()->headerItem()->text(index) : QString();
}

void TListView::SetColumns(const QStringList& captions)
{
    if (!Tree())
        return;
    // setHeaderLabels adds columns but does not remove any, so the count is set first; otherwise
    // going from 3 captions to 2 would leave the third column standing.
    Tree()->setColumnCount(int(captions.size()));
    Tree()->setHeaderLabels(captions);
}

void TListView::SetColumnCaption(int index, const QString& caption)
{
    if (Tree() && index >= 0 && index < ColumnCount())
        Tree()->headerItem()->setText(index, caption);
}

void TListView::AddItem(const QString& caption, const QStringList& subItems)
{
    if (Tree())
        Tree()->addTopLevelItem(new QTreeWidgetItem(QStringList {caption} + subItems));
}

void TListView::SetItem(int index, const QString& caption, const QStringList& subItems)
{
    QTreeWidgetItem* item = Tree() ? Tree()->topLevelItem(index) : nullptr;
    if (!item)
        return;
    const QStringList texts = QStringList {caption} + subItems;
    // Runs over the longer of the new texts and the old columns, so leftovers are blanked. A row
    // of 4 columns given a caption and one sub-item gets columns 2 and 3 emptied; it keeps 4
    // columns, so SubItems then returns three texts, the last two empty.
    for (int column = 0; column < std::max(int(texts.size()), item->columnCount()); ++column)
        item->setText(column, column < texts.size() ? texts[column] : QString());
}

void TListView::DeleteItem(int index)
{
    // Taking the item out passes its ownership to the caller, which frees it.
    if (Tree() && index >= 0 && index < Tree()->topLevelItemCount())
        delete Tree()->takeTopLevelItem(index);
}

int TListView::ItemCount() const
{
    return Tree() ? Tree()->topLevelItemCount() : 0;
}

QString TListView::ItemCaption(int index) const
{
    QTreeWidgetItem* item = Tree() ? Tree()->topLevelItem(index) : nullptr;
    return item ? item->text(0) : QString();
}

QStringList TListView::SubItems(int index) const
{
    QTreeWidgetItem* item = Tree() ? Tree()->topLevelItem(index) : nullptr;
    QStringList texts;
    for (int c = 1; item && c < item->columnCount(); ++c)
        texts.append(item->text(c));
    return texts;
}

int TListView::ItemIndex() const
{
    // Goes by the selection and not by Qt's current item, which can remain set when no row is
    // selected.
    if (!Tree() || Tree()->selectedItems().isEmpty())
        return -1;
    return Tree()->indexOfTopLevelItem(Tree()->selectedItems().first());
}

void TListView::SetItemIndex(int index)
{
    if (!Tree())
        return;
    // Cleared before the lookup, so an index out of range leaves no row selected.
    Tree()->clearSelection();
    if (QTreeWidgetItem* item = Tree()->topLevelItem(index))
        item->setSelected(true);
}

void TListView::Clear()
{
    if (Tree())
        Tree()->clear();
}

QString TTreeNode::Text() const
{
    return item_->text(0);
}

void TTreeNode::SetText(const QString& text)
{
    item_->setText(0, text);
}

// A linear search through the view's vector, so the cost grows with the size of the tree.
int TTreeNode::AbsoluteIndex() const
{
    for (size_t i = 0; i < view_->nodes_.size(); ++i)
        if (view_->nodes_[i].get() == this)
            return int(i);
    return -1;
}

void TTreeNode::Expand()
{
    item_->setExpanded(true);
}

bool TTreeNode::Expanded() const
{
    return item_->isExpanded();
}

int TTreeNode::Count() const
{
    return item_->childCount();
}

TTreeView::TTreeView(TComponent* owner) : TWinControl(owner, new QTreeWidget)
{
    Tree()->setHeaderHidden(true);
    // Scrolling by item makes the scroll bar's value a count of rows, which ScrollPos and
    // SetScrollPos rely on.
    Tree()->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    Tree()->setUniformRowHeights(true);
}

TTreeView::~TTreeView() = default;

QTreeWidget* TTreeView::Tree() const
{
    return static_cast<QTreeWidget*>(widget_.data());
}

// The parent must be a node of this view: its index in its own view's vector is used as a position
// in this one.
TTreeNode* TTreeView::Add(TTreeNode* parent, const QString& text)
{
    auto* item = new QTreeWidgetItem(QStringList {text});
    if (parent)
        parent->item_->addChild(item);
    else
        Tree()->addTopLevelItem(item);
    // The node's constructor is private and open to this class as a friend; std::make_unique could
    // not call it.
    auto node = std::unique_ptr<TTreeNode>(new TTreeNode(this, item));
    // Kept in display order (pre-order), so the index of a node is its absolute index.
    size_t at = nodes_.size();
    if (parent) {
        // After the parent's last descendant: the new node is its last child.
        at = size_t(parent->AbsoluteIndex()) + 1;
        // Walks past each node that has the parent among its ancestors. With A, A1, A2, A2a, B and
        // a new child of A, the walk starts at 1, passes A1, A2 and A2a, and stops at B, so the
        // node goes in at 4.
        while (at < nodes_.size()) {
            QTreeWidgetItem* up = nodes_[at]->item_;
            bool below = false;
            for (QTreeWidgetItem* p = up->parent(); p; p = p->parent())
                below = below || p == parent->item_;
            if (!below)
                break;
            ++at;
        }
    }
    // Taken before the move empties the pointer. The nodes are separate heap objects, so pointers
    // handed out stay valid when the vector shifts or grows.
    TTreeNode* result = node.get();
    nodes_.insert(nodes_.begin() + std::ptrdiff_t(at), std::move(node));
    return result;
}

TTreeNode* TTreeView::nodeOf(QTreeWidgetItem* item) const
{
    for (const auto& n : nodes_)
        if (n->item_ == item)
            return n.get();
    return nullptr;
}

TTreeNode* TTreeView::TopItem() const
{
    return Tree() ? nodeOf(Tree()->itemAt(0, 0)) : nullptr;
}

int TTreeView::ScrollPos() const
{
    return Tree() ? Tree()->verticalScrollBar()->value() : 0;
}

void TTreeView::SetScrollPos(int rows)
{
    if (Tree())
        Tree()->verticalScrollBar()->setValue(rows);
}

int TTreeView::TextHeight(const QString& /*text*/) const
{
    return QFontMetrics(Font.ToQFont()).height();
}

}  // namespace vcl
