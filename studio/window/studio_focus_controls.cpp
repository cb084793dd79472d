// The status timer's enabling of the controls that need the focused row's tag.

#include "studio/window/studio_window.h"

#include "platform/vcl/std_controls.h"
#include "studio/rows/file_row.h"

void TfZorvane::enableFocusedRowControls()
{
    const TFileRow* focused = RowAt(FocusedIndex());
    const bool tagged = focused && focused->Tag;
    for (vcl::TControl* control : std::initializer_list<vcl::TControl*> {btnLockChanges, btnReset})
        control->SetEnabled(tagged);
}
