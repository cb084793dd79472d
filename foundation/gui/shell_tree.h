#pragma once

// TShellTree: a folder tree of this computer. Its top rows are the home folder, the XDG
// music and documents folders and the mount points ("/" included); folders are listed when
// their row is first expanded (hidden ones left out), by the foundation's directory steps so
// that names keep their bytes. Each row keeps its folder path and a flags word; the row-look
// hook sets the flags, font style and colours of a row whenever it is refreshed. Main thread
// only.

#include "platform/vcl/controls.h"

#include <QStringList>

#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

// How one row looks; the hook starts from the defaults below.
struct TShellRowLook {
    int Flags = 0;
    bool Bold = false;
    bool Italic = false;
    vcl::TColor FontColor = vcl::clNone;  // clNone: the tree's font colour
    vcl::TColor Background = vcl::clNone;  // clNone: the tree's colour
};

class TShellTree : public vcl::TWinControl {
public:
    explicit TShellTree(vcl::TComponent* owner);

    // Drops every row and lists the top folders anew (an empty list: the computer's places).
    void SetRoots(const QStringList& roots = {});
    QStringList Roots() const;

    // Expands the rows down to the folder and selects it; false when no top folder holds it
    // or a level is missing on disk (the selection then stays).
    bool SelectPath(const QString& path);
    // The selected row's folder; empty without a selection.
    QString SelectedPath() const;
    // The row of the folder when it is listed.
    QTreeWidgetItem* FindRow(const QString& path) const;
    bool Expand(const QString& path);

    // Lists the expanded folders again (new folders appear, gone ones leave) and runs the
    // look hook on every listed row.
    void Refresh();
    // Runs the look hook on the folder's row, when listed.
    void RefreshRow(const QString& path);

    // The flags and look the hook last gave the folder's row (defaults when it is not listed).
    TShellRowLook RowLook(const QString& path) const;
    // The listed rows' folders, in display order (expanded or not).
    QStringList ListedPaths() const;

    std::function<void(const QString& path, TShellRowLook& look)> OnRowLook;
    // The selection changed (by the user or by SelectPath).
    vcl::TNotifyEvent OnChange;

    QTreeWidget* Tree() const;

private:
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, int index, const QString& path, const QString& caption);
    void listChildren(QTreeWidgetItem* item);
    QTreeWidgetItem* topRowOf(const QString& path) const;
    void applyLook(QTreeWidgetItem* item);
};
