#pragma once

// One row of TShellList: a file of the shown folder, and the data the list's user keeps with it.

#include <QString>

#include <cstdint>
#include <memory>

// What the list's user keeps with a row (the studio's file row with its tag and column texts).
// The list owns it: it is made by the list's OnCreateRowData and freed with the row.
class TShellRowData {
public:
    virtual ~TShellRowData() = default;
    // The text of a column when the user's columns are set (TShellList::SetColumns).
    virtual QString ColumnText(int column) const = 0;
};

struct TShellListItem {
    QString Path;  // full path, the file system's bytes kept
    QString Name;
    std::uint64_t Size = 0;
    std::uint64_t LastWrite = 0;  // 100 ns counts since 1601-01-01
    bool Checked = false;
    std::unique_ptr<TShellRowData> Data;

    // The name's extension without the dot; empty without one.
    QString Extension() const;
};

// The list's size text: the size in kilobytes rounded up, with the locale's thousands
// separators, then " KB" ("0 KB" for an empty file).
QString ShellSizeText(std::uint64_t bytes);
