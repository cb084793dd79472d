#pragma once

// The rows of TShellList as a Qt table model for its two views, and the delegate that draws
// each cell with the look the list's OnDrawCell gives it. Internal to TShellList.

#include "foundation/gui/shell_list_item.h"

#include <QAbstractTableModel>
#include <QFileIconProvider>
#include <QHash>
#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <vector>

class TShellList;
struct TShellListColumn;

class TShellListModel : public QAbstractTableModel {
public:
    explicit TShellListModel(TShellList& list);
    ~TShellListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    std::vector<std::unique_ptr<TShellListItem>>& Rows() { return rows_; }
    const std::vector<std::unique_ptr<TShellListItem>>& Rows() const { return rows_; }
    const std::vector<TShellListColumn>& Columns() const;
    bool UserColumns() const { return userColumns_; }
    void SetColumns(const std::vector<TShellListColumn>& columns, bool user);

    // Inserts the row at index and returns it.
    TShellListItem& InsertRow(int index, std::unique_ptr<TShellListItem> item);
    // Takes the row out of the model (the caller frees it).
    std::unique_ptr<TShellListItem> TakeRow(int index);
    // Reorders the rows by `less`, stably; persistent indexes (focus, selection) follow them.
    void SortRows(const std::function<bool(const TShellListItem&, const TShellListItem&)>& less);
    // The rows first..last are drawn again.
    void RowsChanged(int first, int last);

private:
    QIcon iconOf(const TShellListItem& item) const;

    TShellList& list_;
    std::vector<std::unique_ptr<TShellListItem>> rows_;
    std::vector<TShellListColumn> columns_;
    bool userColumns_ = false;
    QFileIconProvider icons_;
    mutable QHash<QString, QIcon> iconCache_;  // by lower-case extension
};

class TShellCellDelegate : public QStyledItemDelegate {
public:
    TShellCellDelegate(TShellList& list, QObject* parent);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TShellList& list_;
};
