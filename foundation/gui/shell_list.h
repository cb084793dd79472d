#pragma once

// TShellList: the files of one folder as a list in report view (columns) or icon view. It is
// filled synchronously by the foundation's folder listing, so names keep their bytes, and every
// fill runs its events in this order:
//
//   OnFillStart; OnDeleteItem for each old row; then per file (folders, names starting with "."
//   and names outside the mask left out) OnAddItem (the first test), OnCreateRowData,
//   OnFilterNewRow (the second test, which sees the row data), OnInsert; then OnFolderChanged
//   and OnFillComplete.
//
// Afterwards the folder is followed on disk item by item (never by a refill, so the rows' data
// survive another program touching a file): a new file runs the per-file events, a removed one
// OnDeleteItem, a written one OnItemChanged. The list pumps its watcher from a window timer;
// PumpDiskChanges does the same at once.
//
// Focus and selection are apart (a focused row need not be selected). The sort column is signed:
// column index + 1, negative for descending order, 0 unsorted; a click on a column caption sorts
// by it (again: the other way). Double click or Enter opens the focused row: OnDblClickOpen may
// handle it, else the desktop's opener gets the file (never a shell command line). A click of the
// left button in the rows' area (a row or the space below) runs OnClick. The context
// menu holds the items OnContextMenu puts in front, then "Open", "Delete" (to the trash, after a
// question) and "Properties". Main thread only.

#include "foundation/gui/shell_list_item.h"
#include "foundation/gui/shell_row_look.h"

#include "platform/vcl/controls.h"

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemDelegate;
class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;
class TFolderWatcher;
class TShellListModel;

namespace vcl {
class TPopupMenu;
class TTimer;
}  // namespace vcl

struct TShellListColumn {
    QString Caption;
    int Width = 100;
    bool RightAligned = false;
};

enum class TShellViewStyle { Report, Icon };

class TShellList : public vcl::TWinControl {
public:
    // The list shows `style` and makes only that view; the other is made when first shown or
    // asked for.
    explicit TShellList(vcl::TComponent* owner, TShellViewStyle style = TShellViewStyle::Report);
    ~TShellList() override;

    // ---- folder and fill
    // Shows the folder (a fill); an empty or missing folder leaves the list empty.
    void SetFolder(const QString& folder);
    QString Folder() const { return folder_; }
    // Fills the shown folder again.
    void Refill();
    // File-name masks separated by ";" ("*.mp3;*.ogg"); empty or "*.*" lets every file in. Takes
    // effect at the next fill.
    void SetMask(const QString& masks);
    QString Mask() const { return mask_; }

    // ---- rows
    int Count() const;
    TShellListItem& Item(int index) const;
    // The row of the path (compared exactly), -1 when none.
    int IndexOfPath(const QString& path) const;
    // Deletes the row (OnDeleteItem first).
    void DeleteRow(int index);
    // Deletes every row (OnDeleteItem for each).
    void Clear();
    // Draws the row again (its texts or look changed).
    void InvalidateRow(int index);
    // The text the cell shows: the row data's column text with the user's columns, else name,
    // size text and last write time.
    QString CellText(int row, int column) const;

    // ---- focus, selection and check boxes
    int FocusedIndex() const;
    // Moves the focus without touching the selection; -1 removes it.
    void SetFocusedIndex(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    std::vector<int> SelectedIndexes() const;
    void ClearSelection();
    void ScrollIntoView(int index);
    void SetCheckBoxes(bool on);
    bool CheckBoxes() const { return checkBoxes_; }
    void SetChecked(int index, bool checked);

    // ---- views and columns
    void SetViewStyle(TShellViewStyle style);
    TShellViewStyle ViewStyle() const { return style_; }
    // The user's columns: their texts come from the rows' data.
    void SetColumns(const std::vector<TShellListColumn>& columns);
    int ColumnCount() const;
    int ColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    bool ColumnHidden(int column) const;
    void SetColumnHidden(int column, bool hidden);
    // The columns in display order (the user may drag them).
    std::vector<int> ColumnOrder() const;
    void SetColumnOrder(const std::vector<int>& order);

    // ---- sort
    int SortColumn() const { return sortColumn_; }
    // Sets the signed sort column and sorts.
    void SetSortColumn(int signedColumn);
    // Sorts stably by OnCompare (else the cell texts ignoring case), keeping focus and selection.
    void Sort();

    // ---- commands
    // Opens the row's file: OnDblClickOpen first, then, when not handled, ShellOpen.
    void OpenItem(int index);
    // Asks, then moves the selected files to the trash; a row whose file is gone afterwards is
    // deleted, a file that was refused stays and is reported.
    void DeleteSelected();
    // The properties box of the row: path, size, last write and whether it is writable.
    void ShowProperties(int index);
    QString PropertiesText(int index) const;
    // Opens the context menu at the screen point.
    void PopupContextMenu(int x, int y);
    // The context menu as it was last opened.
    vcl::TPopupMenu& ContextMenu() const { return *menu_; }
    // Whether the window timer applies disk changes (on by default). While it is off (the machine
    // sleeps) changes wait in the watcher and are applied once it is on again.
    void SetDynamicRefresh(bool on) { dynamicRefresh_ = on; }
    bool DynamicRefresh() const { return dynamicRefresh_; }
    // Reads the disk changes waiting (up to timeoutMs for the first) and applies them.
    int PumpDiskChanges(int timeoutMs);

    // Each view is made at its first use.
    QTreeView* ReportView();
    QListView* IconView();

    // ---- events
    vcl::TNotifyEvent OnFillStart;
    vcl::TNotifyEvent OnFolderChanged;
    vcl::TNotifyEvent OnFillComplete;
    std::function<bool(const TShellListItem& item)> OnAddItem;  // false: no row
    std::function<std::unique_ptr<TShellRowData>(const TShellListItem& item)> OnCreateRowData;
    std::function<bool(TShellListItem& item)> OnFilterNewRow;  // false: no row
    std::function<void(int index)> OnInsert;
    std::function<void(TShellListItem& item)> OnDeleteItem;
    std::function<void(int index)> OnItemChanged;
    // The user turned a row's check box (SetChecked does not call it).
    std::function<void(int index)> OnItemChecked;
    // Negative: a before b. Gets the signed sort column; it orders the descending way itself.
    std::function<int(const TShellListItem& a, const TShellListItem& b, int sortColumn)> OnCompare;
    std::function<void(const TShellListItem& item, int column, TShellRowLook& look)> OnDrawCell;
    std::function<QString(const TShellListItem& item)> OnRowHint;
    std::function<void(int index, bool& handled)> OnDblClickOpen;
    // Puts the caller's items in front of Open, Delete and Properties (the menu is emptied
    // before).
    std::function<void(vcl::TPopupMenu& menu)> OnContextMenu;
    // Opens a file with the desktop's default program (xdg-open); tests replace it.
    std::function<void(const QString& path)> ShellOpen;

private:
    void fill();
    // The per-file events for one listed entry; the row's index, -1 when it got none.
    int addEntry(std::unique_ptr<TShellListItem> item, bool sorted);
    bool passesMask(const QString& name) const;
    void applyDiskChange(int kind, const QString& name, bool isFolder);
    void headerClicked(int column);
    void buildColumns();
    void connectView(QAbstractItemView* view);

    QString folder_;
    QString mask_;
    int sortColumn_ = 0;
    bool checkBoxes_ = false;
    TShellViewStyle style_ = TShellViewStyle::Report;
    std::unique_ptr<TShellListModel> model_;
    // Shared by both views.
    QItemSelectionModel* selection_ = nullptr;
    QAbstractItemDelegate* delegate_ = nullptr;
    QTreeView* report_ = nullptr;
    QListView* icons_ = nullptr;
    std::unique_ptr<TFolderWatcher> watcher_;
    vcl::TTimer* diskTimer_ = nullptr;
    bool dynamicRefresh_ = true;
    vcl::TPopupMenu* menu_ = nullptr;
};
