#pragma once

// The list view with columns and a minimal tree view, on QTreeWidget. Main thread only.

#include "platform/vcl/controls.h"

#include <QStringList>

#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace vcl {

// A report-style list: columns with captions, rows with a caption and sub-item texts.
class TListView : public TWinControl {
public:
    explicit TListView(TComponent* owner);
    TTextKind TextKind() const override { return TTextKind::ListView; }

    int ColumnCount() const;
    QString ColumnCaption(int index) const;
    void SetColumns(const QStringList& captions);
    void SetColumnCaption(int index, const QString& caption);

    void AddItem(const QString& caption, const QStringList& subItems = {});
    int ItemCount() const;
    QString ItemCaption(int index) const;
    QStringList SubItems(int index) const;
    // Replaces the row's caption and sub-items; nothing out of range.
    void SetItem(int index, const QString& caption, const QStringList& subItems);
    // Nothing out of range.
    void DeleteItem(int index);
    // -1 when no row is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    void Clear();
    QTreeWidget* Tree() const;
};

class TTreeView;

// A node of a tree view, owned by the view.
class TTreeNode {
public:
    QString Text() const;
    void SetText(const QString& text);
    // The node's index among all nodes of the tree in display order, expanded or not.
    int AbsoluteIndex() const;
    void Expand();
    bool Expanded() const;
    int Count() const;
    QTreeWidgetItem* Item() const { return item_; }

private:
    friend class TTreeView;
    TTreeNode(TTreeView* view, QTreeWidgetItem* item) : view_(view), item_(item) {}
    TTreeView* view_;
    QTreeWidgetItem* item_;
};

class TTreeView : public TWinControl {
public:
    explicit TTreeView(TComponent* owner);
    ~TTreeView() override;

    // Appends a node under parent (nullptr: a top node).
    TTreeNode* Add(TTreeNode* parent, const QString& text);
    // The number of all nodes.
    int Count() const { return int(nodes_.size()); }
    // The node shown in the first row, nullptr for an empty tree.
    TTreeNode* TopItem() const;
    // The vertical scroll position, in rows.
    int ScrollPos() const;
    void SetScrollPos(int rows);
    TFont Font;
    int TextHeight(const QString& text) const;
    QTreeWidget* Tree() const;

private:
    friend class TTreeNode;
    TTreeNode* nodeOf(QTreeWidgetItem* item) const;
    std::vector<std::unique_ptr<TTreeNode>> nodes_;
};

}  // namespace vcl
