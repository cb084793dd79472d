// The studio's items at the front of the file list's context menu and the commands behind them:
// numbering, splitting titles, removing numbers, the artist's MusicBrainz spelling, saving the
// selected rows, identifying them by fingerprint, copying a field to other rows, releasing a fixed
// field and hiding rows. They change rows only; a save writes.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "online/identify/musicbrainz.h"
#include "platform/vcl/menus.h"
#include "studio/editing/focused_fields.h"
#include "studio/editing/multi_file_commands.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_identification.h"

#include <QCursor>
#include <QHeaderView>
#include <QTreeView>

namespace studio_file_commands {

enum : int {
    kCmdRemoveNumbers = 32909,
    kCmdSimilarNames = 32910,
    kCmdSave = 32906,
    kCmdSaveAndRemove = 32914,
    kCmdCopyToAll = 32907,
    kCmdCopyToSimilar = 32908,
    kCmdRemoveFromView = 32911,
    kCmdViewOnly = 32912,
    kCmdRemoveUserInfo = 32915,
    kCmdSplitArtistTitle = 32916,
    kCmdSplitTitleArtist = 32917,
    kCmdAutoNumber = 32918,
    kCmdPlay = 32900,
    kCmdIdentify = 32904,
};

// The file-list commands carried out below; the menu keeps these and "Play" (the player's).
bool IsStudioFileCommand(int command)
{
    switch (command) {
    case kCmdRemoveNumbers:
    case kCmdSimilarNames:
    case kCmdSave:
    case kCmdSaveAndRemove:
    case kCmdCopyToAll:
    case kCmdCopyToSimilar:
    case kCmdRemoveFromView:
    case kCmdViewOnly:
    case kCmdRemoveUserInfo:
    case kCmdSplitArtistTitle:
    case kCmdSplitTitleArtist:
    case kCmdAutoNumber:
    case kCmdIdentify:
        return true;
    default:
        return false;
    }
}

// The use-for-all field of a list column; 0 for the other columns.
unsigned UseFieldOfColumn(int column)
{
    switch (column) {
    case kColArtist:
        return ufArtist;
    case kColAlbum:
        return ufAlbum;
    case kColYear:
        return ufYear;
    case kColGenre:
        return ufGenre;
    default:
        return 0;
    }
}

}  // namespace studio_file_commands

using namespace studio_file_commands;

std::vector<TMenuItem> TfZorvane::StudioMenuItems(int clickedColumn)
{
    const TFileRow* row = RowAt(cFileView->FocusedIndex());
    if (!row)
        return {};
    TFileMenuContext context;
    context.Audio = row->Tag != nullptr;
    context.EditTagsTab = tab_ == kTabEditTags;
    context.ClickedColumn = clickedColumn;
    context.Multi = SelectedCount() > 1;
    context.IdentificationPending = row->HasBits(kFingerprintPendingBit);
    const TFileRow* current = rows_->CurrentRow();
    context.CurrentMatched = current && current->HasBits(kLookupMatchedBit);
    std::vector<TMenuItem> items = PictureMenuItems(*row);
    for (const TMenuItem& item : FileListMenuItems(*row, context)) {
        const bool separator = item.Command == 0;
        if (!separator && !IsStudioFileCommand(item.Command) && item.Command != kCmdPlay)
            continue;
        // No separator at the front or twice in a row (the left-out items had theirs).
        if (separator && (items.empty() || items.back().Command == 0))
            continue;
        items.push_back(item);
    }
    // The shell's own items follow after a separator of their own.
    if (!items.empty() && items.back().Command == 0)
        items.pop_back();
    return items;
}

void TfZorvane::cFileViewContextMenu(vcl::TPopupMenu& menu)
{
    QTreeView* view = cFileView->ReportView();
    const int column = view->header()->logicalIndexAt(view->viewport()->mapFromGlobal(QCursor::pos()).x());
    for (const TMenuItem& item : StudioMenuItems(column)) {
        auto* entry = new vcl::TMenuItem(&menu);
        entry->Tag = item.Command;
        if (item.Command == 0) {
            entry->SetCaption(QStringLiteral("-"));
        } else {
            entry->Name = QStringLiteral("mnStudio%1").arg(item.Command);
            entry->SetCaption(item.Caption);
            entry->OnClick = [this, command = item.Command, column](vcl::TComponent*) {
                FileListCommand(command, column);
            };
        }
        menu.Items()->Add(entry);
    }
}

void TfZorvane::FileListCommand(int command, int clickedColumn)
{
    if (PlayerPictureCommand(command))
        return;
    std::vector<int> changed;
    TEditTexts edits;
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = editing_->FieldText(TEditField(f));
    switch (command) {
    case kCmdAutoNumber:
        changed = AutoNumberByPosition(*this);
        break;
    case kCmdRemoveNumbers:
        changed = RemoveNumbers(*this);
        break;
    case kCmdSplitArtistTitle:
    case kCmdSplitTitleArtist:
        changed = SplitTitles(*this, command == kCmdSplitArtistTitle);
        break;
    case kCmdSimilarNames:
        if (TFileRow* row = RowAt(cFileView->FocusedIndex())) {
            // The artist as MusicBrainz spells it (asked over the network, the window waiting).
            const QString name = TMetaBrainz::LookupArtistName(row->Texts[kColArtist], false);
            if (!name.isEmpty() && name != row->Texts[kColArtist]) {
                row->Texts[kColArtist] = name;
                row->State |= FixedBit(TRowField::Artist);
                TStudioRows::UpdateSummaryBits(*row);
                changed.push_back(cFileView->FocusedIndex());
            }
        }
        break;
    case kCmdIdentify:
        identification_->btnIdentifyClick();
        return;
    case kCmdSave:
        btnSaveClick();
        return;
    case kCmdSaveAndRemove:
        SaveAndRemove();
        return;
    case kCmdCopyToAll:
        rows_->UseFieldForRows(UseFieldOfColumn(clickedColumn), false, edits);
        break;
    case kCmdCopyToSimilar: {
        const unsigned field = UseFieldOfColumn(clickedColumn);
        rows_->UseFieldForRows(field != 0 ? field : unsigned(ufAll), true, edits);
        break;
    }
    case kCmdRemoveUserInfo:
        for (const TRowField f : kRowFields)
            if (FieldColumn(f) == clickedColumn)
                rows_->UnlockFields(nullptr, FixedBit(f));
        break;
    case kCmdRemoveFromView:
        ApplyArtistViewFilter(false, false, true, false, true);
        break;
    case kCmdViewOnly:
        ApplyArtistViewFilter(false, false, true, true, false);
        break;
    default:
        return;
    }
    for (const int index : changed)
        RepaintRow(index);
    ShowFocusedItem();
}
