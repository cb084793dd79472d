/*
 * Holds the list's rows and columns and presents them to Qt views. A view asks data() for a cell,
 * which fetches text and hint from the list but icon, check state and alignment from the model's
 * own fields. A ticked box travels the other way, through setData() to the list and its event.
 * Insertion, removal and sorting each notify the views before and after the row vector changes, an
 * order Qt's views and persistent indexes depend on. The delegate adds the caller's fonts and
 * colours when a cell is drawn.
 */
#include "foundation/gui/shell_list_model.h"

#include "foundation/gui/shell_list.h"

#include <QFileInfo>

#include <algorithm>

TShellListModel::TShellListModel(TShellList& list) : list_(list)
{}

TShellListModel::~TShellListModel() = default;

int TShellListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int TShellListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

const std::vector<TShellListColumn>& TShellListModel::Columns() const
{
    return columns_;
}

void TShellListModel::SetColumns(const std::vector<TShellListColumn>& columns, bool user)
{
    // A reset drops the persistent indexes, so a view's focus and selection do not survive a
    // change of columns. Both fields change inside it, so no view sees new columns with the old
    // flag.
    beginResetModel();
    columns_ = columns;
    userColumns_ = user;
    endResetModel();
}

QVariant TShellListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= int(columns_.size()))
        return QVariant();
    const TShellListItem& item = *rows_[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return list_.CellText(index.row(), index.column());
    case Qt::DecorationRole:
        return index.column() == 0 ? QVariant(iconOf(item)) : QVariant();
    case Qt::CheckStateRole:
        if (index.column() == 0 && list_.CheckBoxes())
            return item.Checked ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    case Qt::ToolTipRole:
        return list_.OnRowHint ? QVariant(list_.OnRowHint(item)) : QVariant();
    case Qt::TextAlignmentRole:
        return columns_[size_t(index.column())].RightAligned ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                             : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

bool TShellListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0)
        return false;
    const bool checked = value.toInt() == Qt::Checked;
    // An unchanged state counts as success but raises no event, so OnItemChecked runs just for
    // real changes.
    if (list_.Item(index.row()).Checked == checked)
        return true;
    list_.SetChecked(index.row(), checked);
    if (list_.OnItemChecked)
        list_.OnItemChecked(index.row());
    return true;
}

QVariant TShellListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
        return QVariant();
    if (role == Qt::DisplayRole)
        return columns_[size_t(section)].Caption;
    if (role == Qt::TextAlignmentRole)
        return columns_[size_t(section)].RightAligned ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    return QVariant();
}

Qt::ItemFlags TShellListModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without this flag Qt's delegate ignores clicks on the box and setData() is not reached from
    // it.
    if (index.isValid() && index.column() == 0 && list_.CheckBoxes())
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

TShellListItem& TShellListModel::InsertRow(int index, std::unique_ptr<TShellListItem> item)
{
    beginInsertRows(QModelIndex(), index, index);
    // The reference is taken before the move; it stays valid because the vector owns a pointer and
    // the item itself does not move. An index equal to the row count appends.
    TShellListItem& row = *item;
    rows_.insert(rows_.begin() + index, std::move(item));
    endInsertRows();
    return row;
}

std::unique_ptr<TShellListItem> TShellListModel::TakeRow(int index)
{
    beginRemoveRows(QModelIndex(), index, index);
    std::unique_ptr<TShellListItem> item = std::move(rows_[size_t(index)]);
    rows_.erase(rows_.begin() + index);
    endRemoveRows();
    return item;
}

void TShellListModel::SortRows(const std::function<bool(const TShellListItem&, const TShellListItem&)>& less)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes know row numbers only, so the item behind each is noted by address before
    // the sort. With rows C, A, B and the focus on row 0, C is noted; after sorting to A, B, C its
    // address is found at row 2 and the focus moves there.
    const QModelIndexList before = persistentIndexList();
    std::vector<const TShellListItem*> items;
    items.reserve(size_t(before.size()));
    for (const QModelIndex& index : before)
        items.push_back(rows_[size_t(index.row())].get());

    // The order given must be strict: less(a, a) has to be false, or the sort's behaviour is
    // undefined.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [&less](const std::unique_ptr<TShellListItem>& a,
                             const std::unique_ptr<TShellListItem>& b) { return less(*a, *b); });
    QHash<const TShellListItem*, int> rowOf;
    rowOf.reserve(qsizetype(rows_.size()));
    for (size_t i = 0; i < rows_.size(); ++i)
        rowOf.insert(rows_[i].get(), int(i));
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after.append(index(rowOf.value(items[size_t(i)]), before[i].column()));
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TShellListModel::RowsChanged(int first, int last)
{
    // An empty range such as 0 to -1 emits nothing.
    if (first <= last)
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
}

QIcon TShellListModel::iconOf(const TShellListItem& item) const
{
    // "A.MP3" and "b.mp3" share one entry, and files without an extension share the one under the
    // empty key.
    const QString extension = item.Extension().toLower();
    auto found = iconCache_.constFind(extension);
    if (found != iconCache_.constEnd())
        return *found;
    // The icon of the first file of a kind stands for all of its kind; asking the provider per
    // file would look up every file's type again.
    QIcon icon = icons_.icon(QFileInfo(item.Path));
    // The fallback is cached too, so a kind without an icon is looked up once.
    if (icon.isNull())
        icon = icons_.icon(QFileIconProvider::File);
    iconCache_.insert(extension, icon);
    return icon;
}

TShellCellDelegate::TShellCellDelegate(TShellList& list, QObject* parent)
    : QStyledItemDelegate(parent), list_(list)
{}

void TShellCellDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!list_.OnDrawCell || index.row() >= list_.Count())
        return;
    TShellRowLook look;
    list_.OnDrawCell(list_.Item(index.row()), index.column(), look);
    // Bold and italic are set either way, while a colour of clNone keeps the view's own.
    option->font.setBold(look.Bold);
    option->font.setItalic(look.Italic);
    if (look.FontColor != vcl::clNone) {
        const QColor color = vcl::ToQColor(look.FontColor);
        option->palette.setColor(QPalette::Text, color);
        // The colour is also set for highlighted text, so it stays when the row is selected.
        option->palette.setColor(QPalette::HighlightedText, color);
    }
    if (look.Background != vcl::clNone)
        option->backgroundBrush = QBrush(vcl::ToQColor(look.Background));
}
