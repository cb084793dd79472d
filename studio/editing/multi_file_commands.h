#pragma once

#include "studio/rows/studio_rows.h"

#include <QString>

#include <vector>

// Commands that change many file rows at once: numbering tracks, splitting titles into artist
// and title, removing leading numbers, and the read-only fix; and the studio's items of the file
// list's context menu. They change the rows only (nothing is written before a save) and return
// the list items they changed, for the caller to repaint. Main thread.

// "Auto-number" (by list position): all rows, or with several selected only those, numbered
// 1, 2, ... in list order ("01" below 100). A list of 41 rows or more is numbered only with
// several rows selected.
inline constexpr int kAutoNumberMaxRows = 41;
std::vector<int> AutoNumberByPosition(TRowListView& list);

// "Auto-Number" from the focused row: each row from there down takes counter + 1 (a leading "0"
// below 10) until a row has no tag or its tag album is neither empty nor like the focused row's.
// `counter` is the last number given and is carried on.
std::vector<int> AutoNumberFromFocused(TRowListView& list, int& counter);
// One row numbered as "Auto-Number" does it: counter + 1, fixed and summarised.
void AutoNumberRow(TFileRow& row, int& counter);

// "Split Artist - Title" (artistFirst) and "Split Title - Artist": the tag title is split at
// "-", "\" or "/", else at "(", "[" or "."; the first part and the rest (joined without
// separators) become artist and title, both trimmed and fixed. In list order (the selected rows
// with several selected), up to the first row without a tag; a title that does not split stays.
std::vector<int> SplitTitles(TRowListView& list, bool artistFirst);

// "Remove Numbers": every row's title loses a leading track number and its separator.
std::vector<int> RemoveNumbers(TRowListView& list);

// A row's check box: checked locks the values its sources proposed (each field with a lookup
// or other-source mark becomes fixed); the caller releases the fixed fields when unchecked.
// True when the row changed.
bool LockRowSourceValues(TFileRow& row);

// The read-only warning: its question, and the fix (the owner's write permission for every
// listed read-only file that exists). Returns the fixed items.
QString ReadOnlyWarningTitle();  // "Read only warning"
QString ReadOnlyWarningText();
std::vector<int> MakeRowsWritable(TRowListView& list);

// The studio's items at the front of a list item's context menu (separators as command 0).
struct TMenuItem {
    QString Caption;
    int Command = 0;
};
struct TFileMenuContext {
    bool Audio = false;  // the item is an audio file (the row has a tag)
    bool EditTagsTab = true;
    int ClickedColumn = -1;  // the list column under the mouse
    bool Multi = false;  // several rows selected
    bool IdentificationPending = false;
    bool CurrentMatched = false;  // the current row is matched to a lookup track
};
std::vector<TMenuItem> FileListMenuItems(const TFileRow& row, const TFileMenuContext& context);

// The "Copy to" and "Move to" targets: the chain from the other tree's root R down to its
// selected folder S, then R's subfolders, while the list holds at most 51 entries.
inline constexpr int kMaxCopyTargets = 51;
struct TCopyTarget {
    QString Caption;
    QString Path;  // empty for the separator
};
std::vector<TCopyTarget> CopyMoveTargets(const QString& root, const QString& selected,
                                         const QStringList& subfolders);
