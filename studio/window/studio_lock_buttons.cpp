// "Lock Changes" and "Unlock Changes" of the tag pane: the TfZorvane members that build them,
// show them and run them.

#include "studio/window/studio_editing.h"
#include "studio/window/studio_window.h"

#include "platform/vcl/std_controls.h"
#include "studio/rows/studio_tabs.h"

#include <QBoxLayout>

// The line receives the buttons in the order of the calls below, Lock before Unlock. Their
// visibility and enabled state are left to showLockButtons.
void TfZorvane::buildLockButtons(QHBoxLayout* line)
{
    const auto button = [&](const char* name, const char* caption, const char* hint) {
        auto* b = new vcl::TButton(this);
        b->Name = QLatin1String(name);
        b->SetParent(pnlTagEdit);
        b->SetCaption(QLatin1String(caption));
        b->SetHint(QLatin1String(hint));
        b->SetShowHint(true);
        line->addWidget(b->Widget());
        return b;
    };
    btnLockChanges = button("btnLockChanges", "Lock Changes", "Keep the values found for the album's files");
    btnUnlockChanges = button("btnUnlockChanges", "Unlock Changes", "Release the values you fixed (Ctrl+R)");
    btnLockChanges->OnClick = [this](vcl::TComponent*) { btnLockChangesClick(); };
    // editing_ is read at the click, so it need not exist yet while the buttons are built.
    btnUnlockChanges->OnClick = [this](vcl::TComponent*) { editing_->ResetClick(); };
}

// Has to run again when the tab or the focused row changes, as nothing here watches them. A null
// row and a row without a tag both disable the buttons.
void TfZorvane::showLockButtons()
{
    const TFileRow* focused = RowAt(FocusedIndex());
    for (vcl::TButton* b : {btnLockChanges, btnUnlockChanges}) {
        b->SetVisible(tab_ == kTabEditTags);
        b->SetEnabled(focused && focused->Tag);
    }
}

void TfZorvane::btnLockChangesClick()
{
    TEditTexts edits;
    // Each text sits at the index of its TEditField value, from 0 to kEditFieldCount - 1.
    for (int f = 0; f < kEditFieldCount; ++f)
        edits[size_t(f)] = editing_->FieldText(TEditField(f));
    rows_->LockSourceValues(kAllSummaryBits, true, edits);
}
