// The status timer's enabling of the controls that work on the focused row's tag: the tag
// editor's fields, the tag buttons, the lock buttons, "Show FreeDB Info" and "Show Parser Info".
// The rename options stay enabled: they are set up before any row is chosen, for the whole list.

#include "studio/window/studio_window.h"

#include "platform/vcl/image_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/file_row.h"
#include "studio/window/studio_identification.h"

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
}
