#pragma once

// The studio window's tag pane below the file list: the seven edit fields of the focused row
// with their labels and lock pictures, the save buttons with undo, redo and cancel, and the
// rename and move options with the preview of the focused row's new name. It sets the field
// editor, the tag saver and the pattern namer to work over the window's rows and serves them
// the window's side (TTagPane, TSaveWindow). Nothing is written to a file before a save. Main
// thread.

#include "studio/editing/file_naming.h"
#include "studio/editing/focused_fields.h"
#include "studio/editing/tag_saver.h"
#include "studio/rows/studio_tabs.h"

#include <QObject>

#include <array>
#include <memory>

class TfZorvane;

namespace vcl {
class TCheckBox;
class TEdit;
class TImage;
class TLabel;
}  // namespace vcl

class TStudioEditing final : public TTagPane, public TSaveWindow {
public:
    // The window's tag pane controls exist already; none of the arguments is owned.
    TStudioEditing(TfZorvane& window, TStudioRows& rows, TRowListView& list, TRenameOptions& renameOptions,
                   TSavePlayer* player);

    TFieldEditor Fields;
    TTagSaver Saver;
    // The context of the pane's Qt connections: they end with the pane, before the window's
    // controls go.
    QObject ConnectionScope;

    // The controls of a field.
    vcl::TEdit* Edit(TEditField field) const;
    vcl::TLabel* Label(TEditField field) const;
    vcl::TImage* Lock(TEditField field) const;

    // A lock picture was clicked: the field's state goes between open (0) and closed (3), the
    // field's text is spread (closed) or released (open) and the pane shows the row again.
    void ThreeStateClick(TEditField field);
    // Reads the rename and move options from their controls into the namer's options, shows the
    // preview and restarts the deferred recompute of every row's new name. With previewOnly (the
    // boxes, separators, patterns and letter case) the options are read but neither shown nor
    // recomputed outside preview mode.
    void RenameOptionsChanged(bool previewOnly = false);
    // Every row's new name again and the duplicates marked ("Preview Filename").
    void RecomputeNewNames();
    // The deferred recompute: RecomputeNewNames in preview mode. Outside it rows are named only
    // when "rename files" went off, and then with their own names again, so that a save cannot
    // rename a file after names the user no longer sees or wants.
    void DeferredFilenameUpdate();
    // The main tab changed: "Preview Filename" shows on Rename/Move, and the save buttons follow
    // the tab's preview rule.
    void TabChanged();
    // The genre pick lists' step: the list's text (from "My Genres" only when not empty) goes
    // into the genre field and is spread to the rows as a locked edit, at once.
    void GenreInput(bool fromMyGenres);
    // A row with a tag took the focus: a copy of its tag is kept for the rename preview while
    // a row without one (a picture) is focused.
    void RememberFocusedTag(const TFileRow& row);

    // TTagPane.
    QString FieldText(TEditField field) const override;
    void SetFieldText(TEditField field, const QString& text) override;
    void SelectAllText(TEditField field) override;
    void SetFieldLook(TEditField field, int displayState, const TFieldLook& look) override;
    void SetCurrentFileName(const QString& newName) override;
    void SetFileName(const QString& name) override;
    void SetTagVersions(bool hasV1, bool hasV2) override;
    void SetSaveEnabled(bool enabled) override;
    void SetRenameBoxesEnabled(bool artist, bool album, bool year, bool track) override;
    void ShowRenamePreview() override;
    void ShowTemplateFields() override;
    void UpdateSaveButton() override;
    void FocusRow(int index, bool keepSelection) override;
    void ResetClick() override;
    void SaveClick() override;

    // TSaveWindow.
    QString ListFolder() const override;
    QString TreeFolder() const override;
    const TFileRow* CurrentRow() override;
    void RowRenamed(int index) override;
    void RepaintRow(int index) override;
    void RemoveRows(const std::vector<int>& indexes) override;
    void ShowFocusedItem() override;
    void ResortList() override;
    void SelectTreeFolder(const QString& folder) override;
    void ButtonsChanged(const TSaveButtons& buttons) override;
    void ReportUnwritten(const QStringList& paths) override;
    void ReportKeptNames(const QStringList& lines) override;

private:
    // On Rename/Move the save buttons work only in preview mode.
    bool SaveAllowedOnTab() const;
    // The rename and move boxes, separators and pattern edits enabled as their panels allow.
    void EnableNameControls(bool artist, bool album, bool year, bool track);
    // The patterns built from the boxes (unless typed) into the namer's options.
    void SyncPatterns(const TFileRow* focused);
    std::vector<TPatternBox> RenameBoxes() const;
    std::vector<TPatternBox> MoveBoxes() const;

    TfZorvane& window_;
    TStudioRows& rows_;
    TRowListView& list_;
    TRenameOptions& renameOptions_;
    std::array<int, kEditFieldCount> lockStates_ {};
    std::unique_ptr<TMP3Tag> lastFocusedTag_;
    int lastTab_ = kTabEditTags;
};
