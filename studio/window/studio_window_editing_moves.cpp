// The move options of the tag pane beyond the subfolder pattern: the new base folder the
// subfolders are made under, and what happens to the folder the files left.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "studio/editing/file_naming.h"
#include "studio/window/studio_editing.h"

#include <QBoxLayout>
#include <QFileInfo>

namespace studio_editing_moves {

template <typename Control>
Control* moveControl(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line, const char* name,
                     const char* caption, int stretch = 0)
{
    auto* control = new Control(owner);
    control->Name = QLatin1String(name);
    control->SetParent(parent);
    control->SetCaption(QLatin1String(caption));
    line->addWidget(control->Widget(), stretch);
    return control;
}

}  // namespace studio_editing_moves

using namespace studio_editing_moves;

void TfZorvane::buildMoveOptions(QHBoxLayout* renameLine, QVBoxLayout* pane)
{
    pnlMoveOptions = new vcl::TPanel(this);
    pnlMoveOptions->Name = QStringLiteral("pnlMoveOptions");
    pnlMoveOptions->SetParent(pnlTagEdit);
    pane->addWidget(pnlMoveOptions->Widget());
    auto* line = new QHBoxLayout(pnlMoveOptions->Widget());
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    // The panel is as big as its controls need.
    line->setSizeConstraint(QLayout::SetMinimumSize);
    cbNewBaseFolder = moveControl<vcl::TCheckBox>(this, pnlMoveOptions, line, "cbNewBaseFolder",
                                                  "New Base Folder (only same drive)");
    btnMoveBaseFolder
        = moveControl<vcl::TButton>(this, pnlMoveOptions, line, "btnMoveBaseFolder", "Select...");
    lblNewBaseDrive = moveControl<vcl::TLabel>(this, pnlMoveOptions, line, "lblNewBaseDrive", "");
    lblMoveBaseFolder = moveControl<vcl::TLabel>(this, pnlMoveOptions, line, "lblMoveBaseFolder", "", 1);
    lblMoveBaseFolder->SetShowHint(true);
    cbFileMoveNonAudio = moveControl<vcl::TCheckBox>(this, pnlMoveOptions, line, "cbFileMoveNonAudio",
                                                     "Move non-audio files too");
    cbFileMoveNonAudio->SetHint(
        QStringLiteral("When no audio file is left in the folder, its other files follow the moved ones"));
    cbFileMoveNonAudio->SetShowHint(true);
    cbFileMoveDeleteEmptyFolder = moveControl<vcl::TCheckBox>(
        this, pnlMoveOptions, line, "cbFileMoveDeleteEmptyFolder", "Delete empty folder");
    cbFileMoveDeleteEmptyFolder->SetHint(QStringLiteral("A folder the move emptied goes to the trash"));
    cbFileMoveDeleteEmptyFolder->SetShowHint(true);
    buildNameOptions(renameLine, pane);

    const vcl::TNotifyEvent optionChanged = [this](vcl::TComponent*) { editing_->RenameOptionsChanged(); };
    for (vcl::TCheckBox* box : {cbNewBaseFolder, cbFileMoveNonAudio, cbFileMoveDeleteEmptyFolder})
        box->OnClick = optionChanged;
    btnMoveBaseFolder->OnClick = [this](vcl::TComponent*) { btnMoveBaseFolderClick(); };
}

void TfZorvane::ApplyMoveOptions()
{
    const bool moving = cbMoveFiles->Checked();
    const bool newBase = moving && cbNewBaseFolder->Checked();
    pnlMoveOptions->SetVisible(moving);
    cbNewBaseFolder->SetEnabled(moving && !cbEditMoveDetails->Checked());
    cbFileMoveNonAudio->SetEnabled(moving);
    cbMoveFocusOnNewFolder->SetEnabled(moving);
    lblMoveFocusOnNewFolder->SetEnabled(moving);
    btnMoveBaseFolder->SetEnabled(newBase);
    cbFileMoveDeleteEmptyFolder->SetEnabled(newBase);
    lblMoveBaseFolder->SetEnabled(cbNewBaseFolder->Checked());

    // The base folder counts only on the tree root's file system and when it is not the folder
    // the files are in; then moved names carry its prefix, which the save takes off again.
    const QString base = lblMoveBaseFolder->Caption();
    const QString current = activeTree_->SelectedPath();
    const QString root = activeTree_->Root().isEmpty() ? current : activeTree_->Root();
    const bool usable = newBase && cbNewBaseFolder->Enabled() && BaseFolderUsable(base, root, current);
    const QString prefix = usable ? BaseFolderDisplayPrefix(base) : QString();
    renameOptions_.BasePrefix = prefix;
    TSaveOptions& save = editing_->Saver.Options;
    save.NewBaseFolder = usable;
    save.BaseFolder = usable ? base : QString();
    save.BasePrefix = prefix;
    // A box that moving leaves disabled does nothing.
    save.MoveNonAudio = cbFileMoveNonAudio->Enabled() && cbFileMoveNonAudio->Checked();
    save.DeleteEmptyFolder = cbFileMoveDeleteEmptyFolder->Enabled() && cbFileMoveDeleteEmptyFolder->Checked();
    save.FocusOnNewFolder = cbMoveFocusOnNewFolder->Enabled() && cbMoveFocusOnNewFolder->Checked();
}

void TfZorvane::btnMoveBaseFolderClick()
{
    const QString current = activeTree_->SelectedPath();
    const QString root = activeTree_->Root().isEmpty() ? current : activeTree_->Root();
    // The dialog starts at the last base folder while it is on the root's file system, else in
    // the parent of the current folder.
    QString folder = lblMoveBaseFolder->Caption();
    if (!BaseFolderUsable(folder, root, QString()))
        folder = QFileInfo(current).path();
    if (!vcl::Prompt().SelectDirectory(QStringLiteral("New Base Folder"), folder) || folder.isEmpty())
        return;
    lblMoveBaseFolder->SetCaption(folder);
    lblMoveBaseFolder->SetHint(folder);
    lblNewBaseDrive->SetCaption(BaseFolderDisplayPrefix(folder));
    // Marked while it is another folder than the one the files are in.
    const bool different = folder != current;
    lblMoveBaseFolder->Tag = different ? 1 : 0;
    QFont font = lblMoveBaseFolder->Widget()->font();
    font.setBold(different);
    lblMoveBaseFolder->Widget()->setFont(font);
    editing_->RenameOptionsChanged();
}
