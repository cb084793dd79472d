#pragma once

// The studio's data of a file list row: the file row with its texts, state word and tag. The
// list owns it with the row; the window reaches it through the list's item.

#include "foundation/gui/shell_list_item.h"
#include "studio/rows/file_row.h"

class TStudioRowData final : public TShellRowData {
public:
    QString ColumnText(int column) const override
    {
        return column >= 0 && column < kRowColumnCount ? Row.Texts[size_t(column)] : QString();
    }
    TFileRow Row;
};

// The file row of a list item; null for an item without studio data.
inline TFileRow* FileRowOf(const TShellListItem& item)
{
    auto* data = dynamic_cast<TStudioRowData*>(item.Data.get());
    return data ? &data->Row : nullptr;
}
