#pragma once

// TShellTree: a folder tree of this computer. Its top rows are a root folder, the folders of a
// place (the computer: home, music, documents, "/" and the mounted volumes; the network; the
// desktop) or a given list; folders are listed when their row is first expanded (hidden ones
// left out, each asked through OnAddItem), by the foundation's directory steps so that names
// keep their bytes. Every listing runs between OnFillStart and OnFillComplete. A selection
// change reaches OnChange after the change delay (one timer, restarted by each change), or at
// once with delay 0. Listed folders are followed on disk: a folder made, removed or renamed
// there appears or leaves without a refill (PumpDiskChanges, also run by a window timer). Paths
// compare exactly. New folders are made under the selected one and renamed in place, never over
// an existing name. Each row keeps its folder path and a flags word; the row-look hook sets the
// flags, font style and colours of a row whenever it is refreshed. Main thread only.

#include "foundation/gui/shell_row_look.h"
#include "foundation/system/places.h"

#include "platform/vcl/controls.h"

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QTreeWidget;
class QTreeWidgetItem;
class TFolderWatcher;

namespace vcl {
class TTimer;
}

class TShellTree : public vcl::TWinControl {
public:
    explicit TShellTree(vcl::TComponent* owner);
    ~TShellTree() override;

    // Drops every row and lists the top folders anew (an empty list: the computer's places).
    void SetRoots(const QStringList& roots = {});
    QStringList Roots() const;
    // One root folder (a missing one lists nothing), or a place's folders.
    void SetRoot(const QString& folder);
    void SetRootPlace(TPlaceKind place);
    // The root folder; empty when the tree shows a place or a list.
    QString Root() const { return root_; }
    std::optional<TPlaceKind> RootPlace() const { return place_; }

    // Expands the rows down to the folder and selects it; false when no top folder holds it
    // or a level is missing on disk (the selection then stays). Expand lists and expands the
    // rows down to the folder as well.
    bool SelectPath(const QString& path);
    // The selected row's folder; empty without a selection.
    QString SelectedPath() const;
    // The row of the folder when it is listed.
    QTreeWidgetItem* FindRow(const QString& path) const;
    bool Expand(const QString& path);
    bool Collapse(const QString& path);
    bool IsExpanded(const QString& path) const;

    // Lists the expanded folders again (new folders appear, gone ones leave) and runs the
    // look hook on every listed row.
    void Refresh();
    // Runs the look hook on the folder's row, when listed.
    void RefreshRow(const QString& path);

    // Makes a folder "New Folder" (or "New Folder (2)"...) under the selected one, selects it
    // and opens its name for editing; its path, empty when none could be made.
    QString CreateNewFolder();
    // Renames a listed folder (not a top one) within its parent; false when the name is taken,
    // empty, holds a "/" or the move fails. The row keeps its place and expansion.
    bool RenameFolder(const QString& path, const QString& newName);

    // Whether the window timer applies disk changes (on by default). While it is off (the machine
    // sleeps) changes wait in the watcher and are applied once it is on again.
    void SetDynamicRefresh(bool on) { dynamicRefresh_ = on; }
    bool DynamicRefresh() const { return dynamicRefresh_; }
    // Applies the disk changes waiting (up to timeoutMs for the first); the number read.
    int PumpDiskChanges(int timeoutMs);

    // The flags and look the hook last gave the folder's row (defaults when it is not listed).
    TShellRowLook RowLook(const QString& path) const;
    // The listed rows' folders, in display order (expanded or not).
    QStringList ListedPaths() const;

    // Milliseconds between a selection change and OnChange; 0 (the default) for at once.
    void SetChangeDelay(int milliseconds) { changeDelay_ = milliseconds; }
    int ChangeDelay() const { return changeDelay_; }

    std::function<void(const QString& path, TShellRowLook& look)> OnRowLook;
    // Asked for every sub-folder before it gets a row; false leaves it out.
    std::function<bool(const QString& path)> OnAddItem;
    vcl::TNotifyEvent OnFillStart;
    vcl::TNotifyEvent OnFillComplete;
    // The selection changed (by the user or by SelectPath), after the change delay.
    vcl::TNotifyEvent OnChange;
    // The tree received the keyboard focus.
    vcl::TNotifyEvent OnReceiveFocus;
    // A folder's name was opened for editing in place (F2, or a new folder): the folder's path.
    std::function<void(const QString& path)> OnEditing;
    // Whether a folder's name is open for editing.
    bool IsEditing() const;

    QTreeWidget* Tree() const;

private:
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, int index, const QString& path, const QString& caption);
    void listChildren(QTreeWidgetItem* item);
    void removeRow(QTreeWidgetItem* item);
    void setRootFolders(const QStringList& roots);
    QTreeWidgetItem* topRowOf(const QString& path) const;
    // Lists the rows down to the existing folder and expands its parents; its row or nullptr.
    QTreeWidgetItem* reveal(const QString& path);
    void applyLook(QTreeWidgetItem* item);
    void selectionChanged();
    void captionEdited(QTreeWidgetItem* item);
    void beginFill();
    void endFill();

    QString root_;
    std::optional<TPlaceKind> place_;
    int changeDelay_ = 0;
    int fillDepth_ = 0;
    bool renaming_ = false;
    QPointer<QWidget> editor_;
    vcl::TTimer* changeTimer_ = nullptr;
    vcl::TTimer* diskTimer_ = nullptr;
    bool dynamicRefresh_ = true;
    std::unique_ptr<TFolderWatcher> watcher_;
};
