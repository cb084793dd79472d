/*
 * Lists the files of one folder in a report or an icon view and keeps the rows in step with the
 * disk. SetFolder and Refill lead to fill, which clears the rows, reads the folder through the
 * mask, starts the watcher and sorts once. Later changes come from the timer through
 * PumpDiskChanges to applyDiskChange, which adds, drops or updates single rows. Both views are
 * made on demand over one model, one selection and one cell delegate, so focus and selection
 * survive a change of view. The callbacks let the list's user refuse rows, attach data, compare
 * and open.
 */
#include "foundation/gui/shell_list.h"

#include "foundation/files/file_operations.h"
#include "foundation/files/file_url.h"
#include "foundation/files/find_search.h"
#include "foundation/files/folder_watcher.h"
#include "foundation/files/shell_file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list_model.h"

#include "platform/files/file_name_bytes.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/timer.h"

#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QLocale>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTreeView>
#include <QUrl>

#include <unistd.h>

namespace {

constexpr int kDiskPollMs = 250;

// The positions are the column numbers CellText switches on: 0 name, 1 size, 2 time. A column
// added here needs a case there, or its cells stay empty.
const std::vector<TShellListColumn>& defaultColumns()
{
    static const std::vector<TShellListColumn> columns {
        {QStringLiteral("Name"), 220, false},
        {QStringLiteral("Size"), 80, true},
        {QStringLiteral("Modified"), 130, false},
    };
    return columns;
}

std::unique_ptr<TShellListItem> itemOf(const QString& folder, const TWin32FindDataW& data)
{
    auto item = std::make_unique<TShellListItem>();
    item->Name = data.cFileName;
    // Path identifies the row later: IndexOfPath compares it with paths joined from the same
    // folder and name.
    item->Path = JoinPath(folder, data.cFileName);
    item->Size = data.Size();
    item->LastWrite = data.ftLastWriteTime;
    return item;
}

// Enter on the focused row opens it, as a double click does; the views keep their other keys.
class TOpenKeyFilter : public QObject {
public:
    TOpenKeyFilter(TShellList& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return is the main key and Enter the one on the keypad. Without a focused row the
            // key goes on to the view.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && list_.FocusedIndex() >= 0) {
                list_.OpenItem(list_.FocusedIndex());
                // The key counts as handled, so the view does not act on it as well.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TShellList& list_;
};

// A left button let go over the rows (or the space below them) is the list's click.
class TListClickFilter : public QObject {
public:
    TListClickFilter(TShellList& list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter sees the release before the view does, so Click runs first; the event is then
        // passed on, not swallowed.
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            list_.Click();
        return QObject::eventFilter(watched, event);
    }

private:
    TShellList& list_;
};

}  // namespace

TShellList::TShellList(vcl::TComponent* owner, TShellViewStyle style)
    : TWinControl(owner, new QStackedWidget), model_(std::make_unique<TShellListModel>(*this)),
      watcher_(std::make_unique<TFolderWatcher>())
{
    auto* stack = static_cast<QStackedWidget*>(Widget());
    model_->SetColumns(defaultColumns(), false);
    // The stack owns the selection model and the delegate, because both views use them and neither
    // may take them along.
    selection_ = new QItemSelectionModel(model_.get(), stack);
    delegate_ = new TShellCellDelegate(*this, stack);
    // Comes after the model, selection and delegate, since making the view hands it all three.
    SetViewStyle(style);

    // This is the default opener, which the list's user can replace; OpenItem does nothing when it
    // is empty.
    ShellOpen
        = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromEncoded(FileUrlOfPath(path))); };

    menu_ = new vcl::TPopupMenu(this);
    diskTimer_ = new vcl::TTimer(this);
    // Off until fill has a watched folder.
    diskTimer_->SetEnabled(false);
    diskTimer_->SetInterval(kDiskPollMs);
    diskTimer_->SetOnTimer([this](vcl::TComponent*) {
        // With dynamicRefresh_ off the ticks pass without effect, but PumpDiskChanges can still be
        // called directly.
        if (dynamicRefresh_)
            PumpDiskChanges(0);
    });
}

// The rows go with the list without OnDeleteItem: their user may be gone before it.
TShellList::~TShellList() = default;

// ---- folder and fill ----------------------------------------------------------------------

void TShellList::SetFolder(const QString& folder)
{
    folder_ = ExcludeTrailingSlashW(folder);
    // For "/" the trimming leaves nothing, so the root is put back. A folder given as empty stays
    // empty, and fill then just clears the list.
    if (folder_.isEmpty() && !folder.isEmpty())
        folder_ = QStringLiteral("/");
    fill();
}

void TShellList::Refill()
{
    fill();
}

void TShellList::SetMask(const QString& masks)
{
    // The rows already shown stay; the new masks count from the next fill or disk change.
    mask_ = masks;
}

bool TShellList::passesMask(const QString& name) const
{
    // Masks are separated by semicolons and one match is enough: "*.txt; *.log" lets a.log
    // through, as the blank is trimmed. With no masks every name passes.
    const QStringList masks = mask_.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (masks.isEmpty())
        return true;
    for (const QString& mask : masks) {
        if (MatchesFileMask(name, QStringView(mask).trimmed()))
            return true;
    }
    return false;
}

void TShellList::fill()
{
    if (OnFillStart)
        OnFillStart(this);
    // Old rows go one by one through DeleteRow, so OnDeleteItem still hears of each before the new
    // folder is read.
    Clear();
    watcher_->UnwatchAll();
    if (!folder_.isEmpty()) {
        TWin32FindDataW data;
        // The search asks for all names because mask_ can hold several masks; passesMask then
        // decides on each name.
        const TFindHandle search = TWinExtW::FindFirstByMask(folder_, QStringLiteral("*"), data, {}, false);
        if (search) {
            do {
                // Added unsorted: one Sort after the loop replaces a sort for each row.
                if (!data.IsFolder() && !data.IsDotEntry() && passesMask(data.cFileName))
                    addEntry(itemOf(folder_, data), false);
            } while (TWinExtW::FindNextByMask(folder_, search, data, {}, false));
        }
        watcher_->Watch(folder_);
    }
    // Polling runs only while folder_ is really watched; otherwise this stops the timer left from
    // the folder before.
    diskTimer_->SetEnabled(watcher_->IsWatched(folder_));
    if (sortColumn_ != 0)
        Sort();
    // Also called on a Refill of the same folder. The rows are complete and sorted by now.
    if (OnFolderChanged)
        OnFolderChanged(this);
    if (OnFillComplete)
        OnFillComplete(this);
}

int TShellList::addEntry(std::unique_ptr<TShellListItem> item, bool sorted)
{
    // The callbacks run in a fixed order: OnAddItem can refuse before any row data is made, while
    // OnFilterNewRow can judge by that data. A refused item is freed with its pointer, and the
    // result is -1.
    if (OnAddItem && !OnAddItem(*item))
        return -1;
    if (OnCreateRowData)
        item->Data = OnCreateRowData(*item);
    if (OnFilterNewRow && !OnFilterNewRow(*item))
        return -1;
    const int index = Count();
    model_->InsertRow(index, std::move(item));
    // The address stays good while the rows are reordered, since the model holds pointers to the
    // items.
    TShellListItem* row = model_->Rows().back().get();
    // The index is the place at the end; a sort below can still move the row.
    if (OnInsert)
        OnInsert(index);
    // A row that comes while the list is shown takes its place in the order at once.
    if (sorted && sortColumn_ != 0) {
        Sort();
        // Finds where the sort put the row, so the caller gets its final index.
        for (int i = 0; i < Count(); ++i) {
            if (&Item(i) == row)
                return i;
        }
    }
    return index;
}

// ---- rows ---------------------------------------------------------------------------------

int TShellList::Count() const
{
    return int(model_->Rows().size());
}

TShellListItem& TShellList::Item(int index) const
{
    // An index out of range makes at() throw; a negative one turns into a huge size_t and does the
    // same.
    return *model_->Rows().at(size_t(index));
}

int TShellList::IndexOfPath(const QString& path) const
{
    const auto& rows = model_->Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The comparison is exact, including case.
        if (rows[i]->Path == path)
            return int(i);
    }
    return -1;
}

void TShellList::DeleteRow(int index)
{
    // An index out of range is ignored; applyDiskChange relies on this when it passes -1 for a
    // file that has no row.
    if (index < 0 || index >= Count())
        return;
    // Called while the row is still in the list, so the handler can read it and its index.
    if (OnDeleteItem)
        OnDeleteItem(Item(index));
    model_->TakeRow(index);
}

void TShellList::Clear()
{
    // Taken from the end, so the rows still waiting keep their indexes.
    while (Count() > 0)
        DeleteRow(Count() - 1);
}

void TShellList::InvalidateRow(int index)
{
    if (index >= 0 && index < Count())
        model_->RowsChanged(index, index);
}

QString TShellList::CellText(int row, int column) const
{
    const TShellListItem& item = Item(row);
    // With the user's own columns the row data supplies the text; a row without data shows its
    // name in column 0 and nothing elsewhere.
    if (model_->UserColumns())
        return item.Data ? item.Data->ColumnText(column) : (column == 0 ? item.Name : QString());
    switch (column) {
    case 0:
        return item.Name;
    case 1:
        return ShellSizeText(item.Size);
    case 2:
        return QLocale().toString(DateTimeFromFileTime(item.LastWrite).toLocalTime(), QLocale::ShortFormat);
    default:
        return QString();
    }
}

// ---- focus, selection and check boxes -----------------------------------------------------

int TShellList::FocusedIndex() const
{
    const QModelIndex current = selection_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TShellList::SetFocusedIndex(int index)
{
    // An index out of range gives an invalid model index, which clears the focus.
    const QModelIndex target = index >= 0 && index < Count() ? model_->index(index, 0) : QModelIndex();
    // NoUpdate moves the focus without touching the selection.
    selection_->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
}

bool TShellList::Selected(int index) const
{
    return index >= 0 && index < Count() && selection_->isRowSelected(index);
}

void TShellList::SetSelected(int index, bool selected)
{
    if (index < 0 || index >= Count())
        return;
    // The Rows flag extends the change to all columns; Selected depends on that, as isRowSelected
    // wants the whole row.
    selection_->select(model_->index(index, 0),
                       (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect)
                           | QItemSelectionModel::Rows);
}

std::vector<int> TShellList::SelectedIndexes() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : selection_->selectedRows())
        rows.push_back(index.row());
    // The selection model promises no row order, so callers get ascending indexes from here.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TShellList::ClearSelection()
{
    selection_->clearSelection();
}

void TShellList::ScrollIntoView(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Both views are scrolled if they exist, so the one not shown is already in place when it is
    // switched to.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)})
        if (view)
            view->scrollTo(model_->index(index, 0));
}

void TShellList::SetCheckBoxes(bool on)
{
    // The rows' Checked values are left alone, so marks return when the boxes are switched on
    // again.
    checkBoxes_ = on;
    model_->RowsChanged(0, Count() - 1);
}

void TShellList::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count() || Item(index).Checked == checked)
        return;
    Item(index).Checked = checked;
    model_->RowsChanged(index, index);
}

// ---- views and columns --------------------------------------------------------------------

void TShellList::SetViewStyle(TShellViewStyle style)
{
    style_ = style;
    // IconView and ReportView make their view when needed and add it to the stack, which must hold
    // a widget before it can become current.
    static_cast<QStackedWidget*>(Widget())->setCurrentWidget(style == TShellViewStyle::Icon
                                                                 ? static_cast<QWidget*>(IconView())
                                                                 : static_cast<QWidget*>(ReportView()));
}

QTreeView* TShellList::ReportView()
{
    if (report_)
        return report_;
    // Made when first shown or asked for: a list that shows its icons never needs it.
    report_ = new QTreeView;
    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model goes in first: setModel gives the view a selection model of its own, which the
    // shared one then replaces.
    report_->setModel(model_.get());
    report_->setSelectionModel(selection_);
    report_->setItemDelegate(delegate_);
    report_->header()->setSectionsMovable(true);
    report_->header()->setSectionsClickable(true);
    report_->header()->setStretchLastSection(false);
    // Keys arrive at the view itself but mouse events at its viewport, so the two filters sit on
    // different objects.
    report_->installEventFilter(new TOpenKeyFilter(*this, report_));
    report_->viewport()->installEventFilter(new TListClickFilter(*this, report_));
    static_cast<QStackedWidget*>(Widget())->addWidget(report_);
    // Needs report_ and its model set: buildColumns returns without the view, and the header has
    // no columns to size without the model.
    buildColumns();
    QObject::connect(report_->header(), &QHeaderView::sectionClicked, report_,
                     [this](int column) { headerClicked(column); });
    connectView(report_);
    return report_;
}

QListView* TShellList::IconView()
{
    if (icons_)
        return icons_;
    // Made when first shown or asked for: most lists only ever show their report view. It
    // shares the rows, the selection and the cell drawing with the report view.
    auto* stack = static_cast<QStackedWidget*>(Widget());
    icons_ = new QListView;
    icons_->setViewMode(QListView::IconMode);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setContextMenuPolicy(Qt::CustomContextMenu);
    icons_->setModel(model_.get());
    icons_->setSelectionModel(selection_);
    icons_->setItemDelegate(delegate_);
    icons_->installEventFilter(new TOpenKeyFilter(*this, icons_));
    icons_->viewport()->installEventFilter(new TListClickFilter(*this, icons_));
    stack->addWidget(icons_);
    connectView(icons_);
    return icons_;
}

void TShellList::connectView(QAbstractItemView* view)
{
    // The view is the context of both connections, so they end with it.
    QObject::connect(view, &QAbstractItemView::doubleClicked, view,
                     [this](const QModelIndex& index) { OpenItem(index.row()); });
    QObject::connect(view, &QWidget::customContextMenuRequested, view, [this, view](const QPoint& point) {
        // A scroll area reports this point in viewport coordinates; mapping it from the view would
        // be off by the header's height.
        const QPoint global = view->viewport()->mapToGlobal(point);
        PopupContextMenu(global.x(), global.y());
    });
}

void TShellList::SetColumns(const std::vector<TShellListColumn>& columns)
{
    model_->SetColumns(columns, true);
    // Without a report view this does nothing; ReportView applies the widths when it is made.
    buildColumns();
}

void TShellList::buildColumns()
{
    if (!report_)
        return;
    const auto& columns = model_->Columns();
    for (size_t i = 0; i < columns.size(); ++i)
        report_->setColumnWidth(int(i), columns[i].Width);
}

int TShellList::ColumnCount() const
{
    return model_->columnCount();
}

// Until the report view is made its columns are as they were set: no user moved, hid or
// widened one.
int TShellList::ColumnWidth(int column) const
{
    if (!report_)
        return column >= 0 && column < ColumnCount() ? model_->Columns()[size_t(column)].Width : 0;
    return report_->columnWidth(column);
}

void TShellList::SetColumnWidth(int column, int width)
{
    // Widths are kept by the report view, so this makes it if needed, even while the icons are
    // shown.
    ReportView()->setColumnWidth(column, width);
}

bool TShellList::ColumnHidden(int column) const
{
    return report_ && report_->isColumnHidden(column);
}

void TShellList::SetColumnHidden(int column, bool hidden)
{
    ReportView()->setColumnHidden(column, hidden);
}

std::vector<int> TShellList::ColumnOrder() const
{
    std::vector<int> order;
    // Each entry is the logical column at that visual place: 2, 0, 1 means that column 2 stands
    // first.
    for (int visual = 0; visual < ColumnCount(); ++visual)
        order.push_back(report_ ? report_->header()->logicalIndex(visual) : visual);
    return order;
}

void TShellList::SetColumnOrder(const std::vector<int>& order)
{
    QHeaderView* header = ReportView()->header();
    // Places are filled from the left, so in an order without repeats a move leaves the places
    // already filled alone. For 2, 0, 1 column 2 moves to the front and the others then already
    // stand right. Unknown columns are skipped, and columns not named follow behind.
    for (int visual = 0; visual < int(order.size()) && visual < ColumnCount(); ++visual) {
        const int logical = order[size_t(visual)];
        if (logical >= 0 && logical < ColumnCount())
            header->moveSection(header->visualIndex(logical), visual);
    }
}

// ---- sort ---------------------------------------------------------------------------------

void TShellList::SetSortColumn(int signedColumn)
{
    // The number is the column plus one, its sign the direction, because column 0 could carry no
    // sign: 2 sorts by column 1 ascending, -2 descending. With 0 the rows keep the order they
    // have.
    sortColumn_ = signedColumn;
    Sort();
}

void TShellList::headerClicked(int column)
{
    // A click on column 1 gives 2, the next one -2 and a third 2 again; another column starts
    // ascending.
    SetSortColumn(sortColumn_ == column + 1 ? -(column + 1) : column + 1);
}

void TShellList::Sort()
{
    if (sortColumn_ == 0 || Count() < 2)
        return;
    const int sortColumn = sortColumn_;
    const int column = std::abs(sortColumn) - 1;
    if (OnCompare) {
        // The handler gets the signed number and must reverse its answer itself for a descending
        // sort.
        model_->SortRows([this, sortColumn](const TShellListItem& a, const TShellListItem& b) {
            return OnCompare(a, b, sortColumn) < 0;
        });
        return;
    }
    // By the cell texts ignoring case; texts are taken once, not per comparison.
    QHash<const TShellListItem*, QString> texts;
    // Keyed by the item's address, which stays the same while rows change places.
    for (int i = 0; i < Count(); ++i)
        texts.insert(&Item(i), CellText(i, column));
    model_->SortRows([&texts, sortColumn](const TShellListItem& a, const TShellListItem& b) {
        const int order = QString::compare(texts.value(&a), texts.value(&b), Qt::CaseInsensitive);
        // Descending tests for greater instead of negating less, so equal texts come before each
        // other in neither direction, as a sort's comparison requires.
        return sortColumn > 0 ? order < 0 : order > 0;
    });
}

// ---- commands -----------------------------------------------------------------------------

void TShellList::OpenItem(int index)
{
    if (index < 0 || index >= Count())
        return;
    bool handled = false;
    if (OnDblClickOpen)
        OnDblClickOpen(index, handled);
    // The index is checked again because the handler may have removed rows.
    if (!handled && index < Count() && ShellOpen)
        ShellOpen(Item(index).Path);
}

void TShellList::DeleteSelected()
{
    const std::vector<int> rows = SelectedIndexes();
    if (rows.empty())
        return;
    // Paths are taken before the question: while it is open, disk changes can shift the row
    // indexes.
    QStringList paths;
    for (int row : rows)
        paths.append(Item(row).Path);
    const QString question = paths.size() == 1
        ? QStringLiteral("Move \"%1\" to the trash?").arg(ExtractFileNameW(paths.first()))
        : QStringLiteral("Move these %1 files to the trash?").arg(paths.size());
    if (vcl::Prompt().MessageBox(question, QStringLiteral("Delete"), vcl::MB_YESNO | vcl::MB_ICONQUESTION)
        != vcl::IDYES)
        return;
    QStringList refused;
    for (const QString& path : paths) {
        // A call that reports success does not settle it: a file that still exists counts as
        // refused.
        if (!ShellDeleteToRecycleBin(path, true) || FileExistsW(path))
            refused.append(path);
    }
    // Only rows whose files are gone leave the list.
    for (int i = Count() - 1; i >= 0; --i) {
        if (paths.contains(Item(i).Path) && !FileExistsW(Item(i).Path))
            DeleteRow(i);
    }
    if (!refused.isEmpty())
        vcl::Prompt().MessageBox(QStringLiteral("These files could not be moved to the trash:\n")
                                     + refused.join(QLatin1Char('\n')),
                                 QStringLiteral("Delete"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

QString TShellList::PropertiesText(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    const TShellListItem& item = Item(index);
    QLocale locale;
    // Turns digit grouping on even where the locale leaves it out, so 1234567 reads 1,234,567 in
    // an English one.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // The system is asked about the file name's own bytes; a file that no longer exists shows as
    // not writable.
    const bool writable = ::access(EncodeFileNameBytes(item.Path).constData(), W_OK) == 0;
    return QStringLiteral("Path: ") + item.Path + QStringLiteral("\nSize: ") + ShellSizeText(item.Size)
        + QStringLiteral(" (") + locale.toString(qulonglong(item.Size)) + QStringLiteral(" bytes)")
        + QStringLiteral("\nLast write: ")
        + locale.toString(DateTimeFromFileTime(item.LastWrite).toLocalTime(), QLocale::LongFormat)
        + QStringLiteral("\nWritable: ") + (writable ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void TShellList::ShowProperties(int index)
{
    if (index >= 0 && index < Count())
        vcl::Prompt().MessageBox(PropertiesText(index), QStringLiteral("Properties"),
                                 vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TShellList::PopupContextMenu(int x, int y)
{
    // The menu is built anew each time, so OnContextMenu must add its items on every call. They
    // stand first, and the separator comes only if there are some.
    menu_->Items()->Clear();
    if (OnContextMenu)
        OnContextMenu(*menu_);
    const auto addItem = [this](const QString& name, const QString& caption, vcl::TNotifyEvent click) {
        auto* item = new vcl::TMenuItem(menu_);
        item->Name = name;
        item->SetCaption(caption);
        item->OnClick = std::move(click);
        menu_->Items()->Add(item);
        return item;
    };
    if (menu_->Items()->Count() > 0)
        addItem(QString(), QStringLiteral("-"), nullptr);
    // Open and Properties keep the row focused when the menu was built, while Delete reads the
    // selection when it is clicked.
    const int focused = FocusedIndex();
    addItem(QStringLiteral("mnShellOpen"), QStringLiteral("Open"), [this, focused](vcl::TComponent*) {
        OpenItem(focused);
    })->SetEnabled(focused >= 0);
    addItem(QStringLiteral("mnShellDelete"), QStringLiteral("Delete"), [this](vcl::TComponent*) {
        DeleteSelected();
    })->SetEnabled(!SelectedIndexes().empty());
    addItem(QStringLiteral("mnShellProperties"), QStringLiteral("Properties"),
            [this, focused](vcl::TComponent*) { ShowProperties(focused); })
        ->SetEnabled(focused >= 0);
    menu_->Popup(x, y);
}

// ---- disk changes -------------------------------------------------------------------------

int TShellList::PumpDiskChanges(int timeoutMs)
{
    return watcher_->Pump(timeoutMs, [this](const TFolderChange& change) {
        // Changes still reported for another folder are dropped, since their names would be joined
        // to the wrong path.
        if (change.Folder == folder_)
            applyDiskChange(change.Kind, change.Name, change.IsFolder);
    });
}

void TShellList::applyDiskChange(int kind, const QString& name, bool isFolder)
{
    if (kind == TFolderChange::Gone) {
        // The folder itself is gone: its rows leave with their OnDeleteItem calls and polling
        // stops. folder_ is kept, so Refill can try it again.
        Clear();
        diskTimer_->SetEnabled(false);
        return;
    }
    if (isFolder)
        return;
    const QString path = JoinPath(folder_, name);
    const int index = IndexOfPath(path);
    TWin32FindDataW data;
    switch (kind) {
    case TFolderChange::Added:
        // A file that already has a row is not added twice, and one that vanished before it could
        // be looked up is left out.
        if (index < 0 && !name.startsWith(QLatin1Char('.')) && passesMask(name)
            && TWinExtW::GetFileFindData(path, data) && !data.IsFolder()) {
            // The reported name is set so that itemOf builds the same path as above, under which
            // later changes find the row.
            data.cFileName = name;
            addEntry(itemOf(folder_, data), true);
        }
        break;
    case TFolderChange::Removed:
        DeleteRow(index);
        break;
    case TFolderChange::Modified:
        // Size and time are updated in place; the row is not sorted again and its Data is not
        // rebuilt, which is left to OnItemChanged.
        if (index >= 0 && TWinExtW::GetFileFindData(path, data)) {
            Item(index).Size = data.Size();
            Item(index).LastWrite = data.ftLastWriteTime;
            model_->RowsChanged(index, index);
            if (OnItemChanged)
                OnItemChanged(index);
        }
        break;
    default:
        break;
    }
}
