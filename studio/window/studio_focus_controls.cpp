// The status timer's enabling of the controls that work on the focused row's tag: the tag
// editor's fields, the tag buttons, the lock buttons, "Show FreeDB Info" and "Show Parser Info";
// of the lookup's release box and track list by what they hold; and of the picture commands by
// the picture chosen and the web pane's artist and album.
// The rename options stay enabled: they are set up before any row is chosen, for the whole list.

#include "studio/window/studio_window.h"

#include "foundation/files/wide_paths.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/identification/album_lookup.h"
#include "studio/pictures/folder_image_pane.h"
#include "studio/pictures/picture_commands.h"
#include "studio/rows/file_row.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window_parts.h"

#include <QTreeWidget>

#include <vector>

void TfZorvane::enableFocusedRowControls()
{
    const TFileRow* focused = cFileView->Count() > 0 ? RowAt(FocusedIndex()) : nullptr;
    const bool tagged = focused && focused->Tag;
    std::vector<vcl::TControl*> controls {cbGenre,      cbMyGenres,     btnEditMyGenres,
                                          cbCountTrack, btnAutoNumber,  btnSplitTA,
                                          btnSplitAT,   btnLockChanges, btnReset};
    for (size_t f = 0; f < size_t(kEditFieldCount); ++f)
        controls.insert(controls.end(), {fieldLabels_[f], fieldLocks_[f], fieldEdits_[f]});
    for (vcl::TControl* control : controls)
        if (control->Enabled() != tagged)
            control->SetEnabled(tagged);
    if (identification_ && identification_->btnShowFreeDBInfo) {
        identification_->btnShowFreeDBInfo->SetEnabled(tagged);
        identification_->btnShowParserInfo->SetEnabled(tagged);
    }
    if (identification_ && identification_->cbFreeDB) {
        // A choice among the releases found exists with two of them; a search under way keeps
        // the box as the lookup left it.
        if (!identification_->Lookup().IsBusy())
            identification_->cbFreeDB->SetEnabled(identification_->cbFreeDB->Items().size() > 1);
        identification_->lvFreeDBTracks->setEnabled(identification_->lvFreeDBTracks->topLevelItemCount() > 0);
    }
}

void TfZorvane::enablePictureCommands()
{
    const QString picture = pnlPicture->cbImages->Text();
    const bool convert = IsImageFile(picture);
    const bool rename = !parts_->PictureHost->WebArtistPick().isEmpty()
        && !parts_->PictureHost->WebAlbumPick().isEmpty() && !picture.isEmpty();
    PictureCommands->btnConvertImageFile->SetEnabled(convert);
    PictureCommands->btnImageRename->SetEnabled(rename);
    pnlPicture->btnIrfanview->SetEnabled(convert || rename);
    // "Rename as" back, CD and inlet (the items after the front picture) follow Rename.
    for (int item = 1; item <= 3; ++item)
        PictureCommands->mnImageRename->Items()->Items(item)->SetEnabled(rename);
}
