#pragma once

#include "platform/vcl/graphics.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/virtual_keys.h"
#include "studio/rows/studio_rows.h"

#include <QString>

#include <functional>

// The tag pane's edit fields for the focused row: where each shown value came from (its
// display state, lock picture, colour and hint), the refill of the fields from the row, the
// delayed spreading of typed text over the rows and the keys of the fields. The pane's
// controls are reached through TTagPane. Main thread.

// A field's display state: 0 the file's own value, 1 from another source, 2 from the album
// lookup, 3 fixed by the user (the highest mark wins). The comment knows 0 and 3 only.
int FieldDisplayState(uint32_t rowState, TEditField field);

enum class TLockPicture { Open, Closed };
struct TFieldLook {
    QString Hint;  // of the field's label; empty: left as it is
    TLockPicture Lock = TLockPicture::Open;
    vcl::TColor Color = vcl::clBlack;
};
TFieldLook FieldLook(int displayState);

// The tag pane as the display and the keys use it.
class TTagPane {
public:
    virtual ~TTagPane() = default;
    virtual QString FieldText(TEditField field) const = 0;
    // Refills a field from the row (not typing: the editor ignores the change it causes).
    virtual void SetFieldText(TEditField field, const QString& text) = 0;
    virtual void SelectAllText(TEditField field) = 0;
    virtual void SetFieldLook(TEditField field, int displayState, const TFieldLook& look) = 0;
    virtual void SetCurrentFileName(const QString& newName) = 0;  // lblCurFilename: column 10
    virtual void SetFileName(const QString& name) = 0;  // lblFilename and its hint
    virtual void SetTagVersions(bool hasV1, bool hasV2) = 0;  // lblV1, lblV2
    virtual void SetSaveEnabled(bool enabled) = 0;  // btnSave, btnSaveAll
    // The rename and move boxes that need a value: artist, album, year, track.
    virtual void SetRenameBoxesEnabled(bool artist, bool album, bool year, bool track) = 0;
    virtual void ShowRenamePreview() = 0;
    // The template fields follow the artist and album fields.
    virtual void ShowTemplateFields() = 0;
    virtual void UpdateSaveButton() = 0;
    // Makes `index` the selected (with keepSelection, an added selected) and focused row,
    // scrolled into view.
    virtual void FocusRow(int index, bool keepSelection) = 0;
    // "Unlock Changes" and the save button.
    virtual void ResetClick() = 0;
    virtual void SaveClick() = 0;
};

class TFieldEditor {
public:
    static constexpr int kEditDelayMs = 300;
    static constexpr int kGenreDelayMs = 100;

    TFieldEditor(TStudioRows& rows, TRowListView& list, TTagPane& pane);

    // ShowFocusedFields: the focused row's file name, states and values into the pane.
    void ShowFocusedFields();
    // Another folder is listed: the pane shows no file until a row of it is focused, and an
    // edit still waiting for its delay (typed for the folder left) is dropped.
    void ShowNoFile();

    // Keys of an edit field, as their handlers get them; KeyPress returns false when the
    // character is to be discarded.
    void KeyDown(TEditField field, int key, vcl::TShiftState shift);
    bool KeyPress(TEditField field, QChar character, bool fromMyGenres = false);
    void KeyUp(TEditField field, int key);
    // Starts the delayed edit when the field differs from the focused row.
    void CheckFieldEdit(TEditField field);
    // A save takes what the fields hold: text still waiting for the edit delay is spread now.
    void ApplyPendingEdit();

    // "Auto Number": typing a number into the track field sets the next number given.
    bool AutoNumber = false;
    int AutoNumberCounter() const { return counter_; }
    int& AutoNumberCounterRef() { return counter_; }
    // The field the edit timer will apply, -1 while it does not run.
    int PendingField() const { return editTimer_.Running() ? pendingField_ : -1; }
    bool GenreTimerRunning() const { return genreTimer_.Running(); }

    // What the genre timer does when it fires (the pick lists' input).
    std::function<void(bool fromMyGenres)> OnGenreInput;

private:
    TEditTexts Edits() const;
    void EditTimerFired();

    TStudioRows& rows_;
    TRowListView& list_;
    TTagPane& pane_;
    vcl::TTimer editTimer_ {nullptr};
    vcl::TTimer genreTimer_ {nullptr};
    int pendingField_ = -1;
    bool genreFromMyGenres_ = false;
    bool refilling_ = false;
    int counter_ = 0;
};
