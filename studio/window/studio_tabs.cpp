#include "studio/window/studio_editing.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"

namespace {

// The name filter of each main tab while "Audio Files only" is down.
const char* const kTabNameFilters[] = {
    "*.*",
    "*.mp3;*.wma;*.ogg",
    "*.mp3;*.wma;*.ogg",
    "*.mp3;*.wma;*.ogg;*.jpg;*.gif;*.bmp;*.png",
    "*.mp3;*.wma;*.ogg;*.jpg;*.gif;*.bmp;*.png",
};

bool tabHidesColumn(int tab, int column)
{
    switch (tab) {
    case kTabEditTags:
    case kTabRenameMove:
        return column == kColDisplay || column == kColSize;
    case kTabAlbumArt:
        return column == kColSize || column == kColBitrate;
    case kTabInternet:
        return column == kColSize || column == kColBitrate || column == kColFileName;
    default:
        return false;
    }
}

}  // namespace

QString TfZorvane::nameFilterOfTab() const
{
    return QLatin1String(kTabNameFilters[std::clamp(tab_, 0, int(std::size(kTabNameFilters)) - 1)]);
}

void TfZorvane::exchangeColumnWidths(int oldTab, int newTab)
{
    if (cFileView->Count() > 0)
        for (int c = 0; c < kStudioColumnCount; ++c)
            if (!cFileView->ColumnHidden(c))
                settings_.Columns[size_t(oldTab)][size_t(c)] = cFileView->ColumnWidth(c);
    for (int c = 0; c < kStudioColumnCount; ++c) {
        int width = settings_.Columns[size_t(newTab)][size_t(c)];
        cFileView->SetColumnWidth(c, width > 0 ? width : kDefaultColumnWidths[size_t(c)]);
        cFileView->SetColumnHidden(c, tabHidesColumn(newTab, c));
    }
}

void TfZorvane::tabTagsChange()
{
    const int newTab = tabTags->ActivePageIndex();
    if (newTab < 0)
        return;
    const int oldTab = tab_;
    exchangeColumnWidths(oldTab, newTab);
    tab_ = newTab;
    rows_->Options.Tab = newTab;
    identification_->MainTabChanged();
    if (editing_)
        editing_->TabChanged();
    const QString mask = btnFileFilter->Down() ? nameFilterOfTab() : QString();
    if (btnFileFilter->Down())
        btnFileFilter->SetHint(QStringLiteral("Turn off filename filter (") + mask + QStringLiteral(")"));
    if (mask != cFileView->Mask()) {
        cFileView->SetMask(mask);
        refill();
        return;
    }
    // The rows stay: values the user typed and has not saved stay with them.
    rows_->RefreshAllRows(true, false, false, false);
    if ((oldTab == kTabAlbumArt) != (newTab == kTabAlbumArt))
        cFileView->Sort();
    // What the tag pane shows depends on the tab (the lookup edits follow the row on "Edit Tags"
    // only): the row focused on another tab is shown anew.
    if (newTab == kTabEditTags || newTab == kTabRenameMove)
        ShowFocusedItem();
}
