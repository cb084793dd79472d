/*
 * Brings the rows of a matching track into view, and keeps a separate date filter for each of the
 * two folder trees. A new period or filter switch goes through applyTreeDateFilter, which stores
 * it and lists the tree again while treeFill_ blocks a second change.
 */
#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "studio/window/row_filters.h"

#include <QTreeView>

int TfZorvane::RowIndexByFileName(const QString& fileName) const
{
    return ::RowIndexByFileName(*this, fileName);
}

void TfZorvane::JumpToRows(const QString& artist, const QString& album, const QString& title)
{
    const TRowRun run = FindRowRun(*this, artist, album, title);
    if (!run.Found)
        return;
    // At most one page is brought into view, beginning with the run's first row.
    const QTreeView* view = cFileView->ReportView();
    const int rowHeight = std::max(1, view->sizeHintForRow(0));
    const int perPage = std::max(1, view->viewport()->height() / rowHeight);
    // With a run of rows 10 to 40 and 20 rows a page, last is 29. Scrolling there first and to row
    // 10 afterwards shows as much of the run as fits.
    const int last = std::min(run.Last, run.First + perPage - 1);
    cFileView->ScrollIntoView(last);
    const int focused = cFileView->FocusedIndex();
    if (focused >= 0)
        cFileView->SetSelected(focused, false);
    cFileView->ScrollIntoView(run.First);
    cFileView->SetFocusedIndex(run.First);
    cFileView->SetSelected(run.First, true);
}

TDateFilter& TfZorvane::DateFilter(const TShellTree* tree)
{
    return dateFilters_[tree == cFileTree2 ? 1 : 0];
}

void TfZorvane::ChooseDateFilter(int periodIndex)
{
    if (periodIndex != DateFilter(activeTree_).PeriodIndex)
        applyTreeDateFilter(activeTree_, periodIndex);
}

void TfZorvane::SetTreeFilter(TShellTree* tree, bool on)
{
    DateFilter(tree).FilterOn = on;
    applyTreeDateFilter(tree, DateFilter(tree).PeriodIndex);
}

bool TfZorvane::GetTreeFilter(const TShellTree* tree)
{
    return DateFilter(tree).FilterOn;
}

void TfZorvane::applyTreeDateFilter(TShellTree* tree, int periodIndex)
{
    if (treeFill_ || !cancelReaders())
        return;
    DateFilter(tree).Apply(periodIndex);
    // The tree lists its folders again, each through the date test.
    treeFill_ = true;
    // Setting the root again can lose the selection, so the path is taken first and selected once
    // treeFill_ is cleared.
    const QString selected = tree->SelectedPath();
    if (tree->RootPlace())
        tree->SetRootPlace(*tree->RootPlace());
    else
        tree->SetRoot(tree->Root());
    treeFill_ = false;
    if (!selected.isEmpty())
        tree->SelectPath(selected);
}
