// The studio window's tag editing: the tag pane under the file list, the focused row shown in
// it, saving with undo and redo, and renaming by patterns.

#include "studio/window/studio_window.h"

#include "foundation/gui/shell_list.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "studio/dialogs/genres_form.h"
#include "studio/editing/lock_pictures.h"
#include "studio/window/studio_editing.h"
#include "studio/window/studio_one_shot.h"
#include "tags/facade/tag_genres.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTreeView>

#include <functional>
#include <initializer_list>

namespace studio_editing_pane {

// Creates the controls of the tag pane in code, places them line by line under the file list and
// connects their events. The small helpers make one named control each and put it on the current
// line, so the order of the calls is the order on screen. Once the controls stand, the window
// makes editing_, which the event handlers pass their work to; the handlers themselves keep little
// logic of their own. Events are bound after editing_ exists, because the Qt connections are tied
// to an object inside it. The click handlers for saving first take over an edit still pending and
// then call the saver.
constexpr int kDeferredFilenameUpdateMs = 500;

// Edit, Label and Lock become the Name of a field's three controls, and only Caption is text the
// user reads.
struct TFieldControlNames {
    const char* Edit;
    const char* Label;
    const char* Lock;
    const char* Caption;
};

// Indexed by TEditField.
constexpr TFieldControlNames kFieldControls[kEditFieldCount] = {
    {"eArtist", "lblArtist", "imgArtist", "Artist"}, {"eAlbum", "lblAlbum", "imgAlbum", "Album"},
    {"eYear", "lblYear", "imgYear", "Year"},         {"eTrack", "lblTrack", "imgTrack", "Track"},
    {"eTitle", "lblTitle", "imgTitle", "Title"},     {"eComment", "lblComment", "imgComment", "Comment"},
    {"eGenre", "lblGenre", "imgGenre", "Genre"},
};

// The fields in the order the pane shows them, three to a line.
constexpr TEditField kPaneOrder[]
    = {TEditField::Artist, TEditField::Album, TEditField::Year,   TEditField::Title,
       TEditField::Track,  TEditField::Genre, TEditField::Comment};

// Hands a field's double click to the window instead of the edit's own word selection.
class TDoubleClickHook final : public QObject {
public:
    // The hook is a child of the widget it watches, so Qt deletes it with that widget and callers
    // can drop the pointer that new returns.
    TDoubleClickHook(QWidget* widget, std::function<void()> handler)
        : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    // Returning true stops the event here, so the edit never sees the double click and cannot
    // select a word. Other events go on to the base class untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return QObject::eventFilter(watched, event);
        handler_();
        return true;
    }

private:
    // Called without a test, so it must not be empty, and whatever it captures has to outlive the
    // widget.
    std::function<void()> handler_;
};

// addLayout makes the new line a child of the pane's layout, so the caller may go on filling it
// but must not delete it.
QHBoxLayout* paneLine(QVBoxLayout* pane)
{
    auto* line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    pane->addLayout(line);
    return line;
}

// The owner and the visual parent are separate: here the window owns each control while the panel
// shows it. A stretch of 0 gives the control no claim to spare width as long as others on the line
// have a stretch.
template <typename Control>
Control* paneControl(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line, const char* name,
                     int stretch = 0)
{
    auto* control = new Control(owner);
    control->Name = QLatin1String(name);
    control->SetParent(parent);
    line->addWidget(control->Widget(), stretch);
    return control;
}

// Hints are switched on without setting one, so a label shows a hint as soon as some later code
// gives it a text.
vcl::TLabel* paneLabel(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line, const char* name,
                       const QString& caption)
{
    auto* label = paneControl<vcl::TLabel>(owner, parent, line, name);
    label->SetCaption(caption);
    label->SetShowHint(true);
    return label;
}

// The starting state is set before any OnClick is assigned, so building the pane does not run the
// option handlers, which need editing_.
vcl::TCheckBox* paneCheckBox(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line,
                             const char* name, const char* caption, bool checked)
{
    auto* box = paneControl<vcl::TCheckBox>(owner, parent, line, name);
    box->SetCaption(QLatin1String(caption));
    box->SetChecked(checked);
    return box;
}

// The button comes back without a click handler; bindEditingEvents assigns those of the save,
// undo, redo, cancel and genre buttons.
vcl::TButton* paneButton(vcl::TComponent* owner, vcl::TWinControl* parent, QHBoxLayout* line,
                         const char* name, const char* caption)
{
    auto* button = paneControl<vcl::TButton>(owner, parent, line, name);
    button->SetCaption(QLatin1String(caption));
    return button;
}

}  // namespace studio_editing_pane

using namespace studio_editing_pane;

// The variable line works as a cursor: each helper appends to the line it points to, and paneLine
// starts the next one. Moving a call therefore moves its control on screen. cFileView and rows_
// must exist before this runs.
void TfZorvane::buildEditingPane()
{
    // The file list's parent has to use a vertical box layout already, since the pane is inserted
    // into that same layout.
    auto* files = cFileView->Parent();
    auto* column = qobject_cast<QVBoxLayout*>(files->ClientWidget()->layout());
    pnlTagEdit = new vcl::TPanel(this);
    pnlTagEdit->Name = QStringLiteral("pnlTagEdit");
    pnlTagEdit->SetParent(files);
    // With the list at index 2 the pane goes in at 3, directly below it, and whatever followed
    // moves down.
    column->insertWidget(column->indexOf(cFileView->Widget()) + 1, pnlTagEdit->Widget());
    auto* pane = new QVBoxLayout(pnlTagEdit->Widget());
    pane->setContentsMargins(2, 2, 2, 2);
    pane->setSpacing(2);
    // The list gives up its height first; the pane keeps what its fields need.
    pane->setSizeConstraint(QLayout::SetMinimumSize);

    // The seven fields, each with its label and lock picture.
    QHBoxLayout* line = nullptr;
    int onLine = 0;
    for (const TEditField field : kPaneOrder) {
        // Seven fields at three to a line give Artist, Album, Year, then Title, Track, Genre, then
        // Comment alone. The null test starts the first line.
        if (!line || onLine == 3) {
            line = paneLine(pane);
            onLine = 0;
        }
        ++onLine;
        const TFieldControlNames& names = kFieldControls[size_t(field)];
        // The arrays are filled by field value, not by screen position: Title is the fourth field
        // shown but lands in slot 4, behind Track in slot 3.
        const size_t f = size_t(field);
        fieldLabels_[f] = paneLabel(this, pnlTagEdit, line, names.Label, QLatin1String(names.Caption));
        fieldLocks_[f] = paneControl<vcl::TImage>(this, pnlTagEdit, line, names.Lock);
        fieldLocks_[f]->Widget()->setFixedSize(16, 16);
        fieldLocks_[f]->SetShowHint(true);
        fieldLocks_[f]->SetHint(QStringLiteral("Lock or release this field"));
        ShowLockPicture(*fieldLocks_[f], TLockPicture::Open);
        // This choice decides the control's class, and the casts to TMaskEdit further down rely on
        // it for exactly these two fields.
        const bool number = field == TEditField::Year || field == TEditField::Track;
        // The last argument shares out spare width: on the first line Artist and Album get three
        // parts each and Year one, so names have more room than numbers.
        fieldEdits_[f] = number ? paneControl<vcl::TMaskEdit>(this, pnlTagEdit, line, names.Edit, 1)
                                : paneControl<vcl::TEdit>(this, pnlTagEdit, line, names.Edit, 3);
    }
    eArtist = fieldEdits_[size_t(TEditField::Artist)];
    eAlbum = fieldEdits_[size_t(TEditField::Album)];
    // The array holds plain TEdit pointers; the cast is valid because the loop made a TMaskEdit
    // for Year, and the same goes for Track.
    eYear = static_cast<vcl::TMaskEdit*>(fieldEdits_[size_t(TEditField::Year)]);
    eTrack = static_cast<vcl::TMaskEdit*>(fieldEdits_[size_t(TEditField::Track)]);
    eTitle = fieldEdits_[size_t(TEditField::Title)];
    eComment = fieldEdits_[size_t(TEditField::Comment)];
    eGenre = fieldEdits_[size_t(TEditField::Genre)];
    eTrack->SetEditMask(QStringLiteral("99;_"));
    // No new line was started after the loop, so the genre lists, their button and the labels that
    // follow share the Comment field's line.
    cbGenre = paneControl<vcl::TComboBox>(this, pnlTagEdit, line, "cbGenre", 1);
    QStringList genres;
    for (const char* genre : gTagGenreNames)
        genres << QLatin1String(genre);
    // After sorting, a position in the list is no longer the position in gTagGenreNames, so a
    // choice has to be read as text and not as an index.
    genres.sort(Qt::CaseInsensitive);
    cbGenre->SetItems(genres);
    // Cleared after the items are set, so the list starts with no genre chosen.
    cbGenre->SetText(QString());
    cbMyGenres = paneControl<vcl::TComboBox>(this, pnlTagEdit, line, "cbMyGenres", 1);
    // Read from the same file that btnEditMyGenresClick writes, and shown in the order it was
    // loaded, without the sorting used for cbGenre.
    cbMyGenres->SetItems(LoadMyGenres(MyGenresFileName()));
    cbMyGenres->SetText(QString());
    btnEditMyGenres = paneButton(this, pnlTagEdit, line, "btnEditMyGenres", "E");
    btnEditMyGenres->SetHint(QStringLiteral("Edit My Genres"));
    btnEditMyGenres->SetShowHint(true);
    btnEditMyGenres->Widget()->setMaximumWidth(24);
    lblV1 = paneLabel(this, pnlTagEdit, line, "lblV1", QStringLiteral("V1"));
    lblV2 = paneLabel(this, pnlTagEdit, line, "lblV2", QStringLiteral("V2"));
    lblFilename = paneLabel(this, pnlTagEdit, line, "lblFilename", QString());

    line = paneLine(pane);
    btnSave = paneButton(this, pnlTagEdit, line, "btnSave", "Save");
    btnSaveAll = paneButton(this, pnlTagEdit, line, "btnSaveAll", "Save All");
    btnSaveChanges = paneButton(this, pnlTagEdit, line, "btnSaveChanges", "Save album");
    // Called between two buttons because it adds to the same line, which puts its controls after
    // "Save album" and before "Undo".
    buildSaveOptions(line);
    btnUndo = paneButton(this, pnlTagEdit, line, "btnUndo", "Undo");
    btnRedo = paneButton(this, pnlTagEdit, line, "btnRedo", "Redo");
    btnCancelSave = paneButton(this, pnlTagEdit, line, "btnCancelSave", "Cancel");
    btnCancelSave1 = paneButton(this, pnlTagEdit, line, "btnCancelSave1", "Cancel");
    btnUndo->SetHint(QStringLiteral("Undo (not renaming)"));
    btnUndo->SetShowHint(true);
    // Undo, redo and both cancel buttons start disabled, as nothing has been saved yet and no save
    // is running.
    btnUndo->SetEnabled(false);
    btnRedo->SetEnabled(false);
    btnCancelSave->SetEnabled(false);
    btnCancelSave1->SetEnabled(false);
    // The stretch takes all the spare width at the end of the line and keeps the buttons together
    // on the left.
    line->addStretch(1);
    buildPaneCommands(pane);
    buildTemplateFields(pane);

    // Rename and move options with the focused row's preview.
    line = paneLine(pane);
    cbRenameFiles = paneCheckBox(this, pnlTagEdit, line, "cbRenameFiles", "Rename files", false);
    // This array, renameCaptions and the defaults are joined by index, so a box added or moved in
    // one must be added or moved in the others. DefaultRenameBoxes has to supply at least as many
    // entries as there are boxes here.
    const std::pair<QChar, const char*> renameBoxes[] = {{u'A', "cbRenameArtist"},
                                                         {u'Y', "cbRenameYear"},
                                                         {u'B', "cbRenameAlbum"},
                                                         {u'T', "cbRenameTrack"},
                                                         {u'S', "cbRenameSong"}};
    const char* const renameCaptions[] = {"Artist", "Year", "Album", "Track", "Song"};
    const std::vector<TPatternBox> renameDefaults = DefaultRenameBoxes();
    for (size_t i = 0; i < std::size(renameBoxes); ++i)
        renameBoxes_[i] = {renameBoxes[i].first,
                           paneCheckBox(this, pnlTagEdit, line, renameBoxes[i].second, renameCaptions[i],
                                        renameDefaults[i].State == 1)};
    // Found by letter instead of position, so these members stay right if the order of the boxes
    // in the table above changes.
    cbRenameArtist = RenameBoxOf(u'A');
    cbRenameYear = RenameBoxOf(u'Y');
    cbRenameAlbum = RenameBoxOf(u'B');
    cbRenameTrack = RenameBoxOf(u'T');
    cbRenameSong = RenameBoxOf(u'S');
    eSeperatorText = paneControl<vcl::TEdit>(this, pnlTagEdit, line, "eSeperatorText");
    eSeperatorText->SetText(QStringLiteral(" - "));
    eSeperatorText->Widget()->setMaximumWidth(40);
    cbEditRenameDetails = paneCheckBox(this, pnlTagEdit, line, "cbEditRenameDetails", "Edit", false);
    eFileFormat = paneControl<vcl::TEdit>(this, pnlTagEdit, line, "eFileFormat", 2);
    lblFileNewName = paneLabel(this, pnlTagEdit, line, "lblFileNewName", QString());
    // paneLabel takes no stretch, so it is set afterwards: of the width these two share, the
    // pattern edit gets two parts and the preview three.
    line->setStretchFactor(lblFileNewName->Widget(), 3);
    // Kept because line is about to move on, while buildMoveOptions and buildBoxOrderMenus still
    // need the rename line.
    QHBoxLayout* renameLine = line;

    line = paneLine(pane);
    cbMoveFiles = paneCheckBox(this, pnlTagEdit, line, "cbMoveFiles", "Move files", false);
    // The box has no caption of its own; its text is the separate label next to it, so the two
    // must be enabled and disabled together, as ApplyMoveOptions does.
    cbMoveFocusOnNewFolder = paneCheckBox(this, pnlTagEdit, line, "cbMoveFocusOnNewFolder", "", false);
    lblMoveFocusOnNewFolder
        = paneLabel(this, pnlTagEdit, line, "lblMoveFocusOnNewFolder", QStringLiteral("Focus on new folder"));
    const std::pair<QChar, const char*> moveBoxes[]
        = {{u'G', "cbMoveGenre"}, {u'A', "cbMoveArtist"}, {u'Y', "cbMoveYear"}, {u'B', "cbMoveAlbum"}};
    const char* const moveCaptions[] = {"Genre", "Artist", "Year", "Album"};
    const std::vector<TPatternBox> moveDefaults = DefaultMoveBoxes();
    for (size_t i = 0; i < std::size(moveBoxes); ++i) {
        vcl::TCheckBox* box
            = paneCheckBox(this, pnlTagEdit, line, moveBoxes[i].second, moveCaptions[i], false);
        // Move boxes have three states, so they are created unchecked and then given their
        // default: 1 becomes Checked, 2 Grayed and anything else Unchecked.
        box->SetAllowGrayed(true);
        box->SetState(moveDefaults[i].State == 1       ? vcl::TCheckBoxState::Checked
                          : moveDefaults[i].State == 2 ? vcl::TCheckBoxState::Grayed
                                                       : vcl::TCheckBoxState::Unchecked);
        moveBoxes_[i] = {moveBoxes[i].first, box};
    }
    cbMoveGenre = MoveBoxOf(u'G');
    cbMoveArtist = MoveBoxOf(u'A');
    cbMoveYear = MoveBoxOf(u'Y');
    cbMoveAlbum = MoveBoxOf(u'B');
    eDirSeperatorText = paneControl<vcl::TEdit>(this, pnlTagEdit, line, "eDirSeperatorText");
    eDirSeperatorText->SetText(QStringLiteral(" - "));
    eDirSeperatorText->Widget()->setMaximumWidth(40);
    cbEditMoveDetails = paneCheckBox(this, pnlTagEdit, line, "cbEditMoveDetails", "Edit", false);
    eSubfolderFormat = paneControl<vcl::TEdit>(this, pnlTagEdit, line, "eSubfolderFormat", 2);
    lblSubfolderName = paneLabel(this, pnlTagEdit, line, "lblSubfolderName", QString());
    lblMovePath = paneLabel(this, pnlTagEdit, line, "lblMovePath", QString());
    line->setStretchFactor(lblMovePath->Widget(), 3);
    // Adds its panel to the end of the pane, so it has to come after the move line to appear below
    // it. The handlers it assigns use editing_ only when clicked, which is why it can run before
    // editing_ is made.
    buildMoveOptions(renameLine, pane);
    buildBoxOrderMenus(renameLine, line);

    tmDeferredFilenameUpdate = new vcl::TTimer(this);
    tmDeferredFilenameUpdate->Name = QStringLiteral("tmDeferredFilenameUpdate");
    tmDeferredFilenameUpdate->SetEnabled(false);
    tmDeferredFilenameUpdate->SetInterval(kDeferredFilenameUpdateMs);
    // The timer is switched off before the work, so each start gives one call, and a start made
    // during that call is not cancelled by it.
    tmDeferredFilenameUpdate->SetOnTimer([this](vcl::TComponent*) {
        tmDeferredFilenameUpdate->SetEnabled(false);
        editing_->DeferredFilenameUpdate();
    });
    tmDelayedFocusedDataChange = StudioOneShot(this, "tmDelayedFocusedDataChange", kFocusedDataChangeMs,
                                               [this] { tmDelayedFocusedDataChangeTimer(); });

    // A null editing_ is how ShowFocusedFields knows that the pane is not ready, so this is set
    // only after the controls above exist.
    editing_ = std::make_unique<TStudioEditing>(*this, *rows_, static_cast<TRowListView&>(*this),
                                                renameOptions_, savePlayer());
    // Has to follow the creation of editing_, whose Fields and ConnectionScope it uses right away.
    bindEditingEvents();
    editing_->RenameOptionsChanged();
    // Whatever the first RenameOptionsChanged did with the timer, it is left off, so building the
    // window causes no deferred update by itself.
    tmDeferredFilenameUpdate->SetEnabled(false);
}

// Most handlers are assigned as plain function members. The direct Qt connections name
// ConnectionScope as their context, so Qt drops them when editing_ is destroyed and no late signal
// reaches it.
void TfZorvane::bindEditingEvents()
{
    for (int f = 0; f < kEditFieldCount; ++f) {
        const auto field = TEditField(f);
        vcl::TEdit* edit = fieldEdits_[size_t(f)];
        // The editor sees Escape first; then the key is set to 0, which marks it as handled and
        // keeps it from doing anything more.
        edit->OnKeyDown = [this, field](vcl::TComponent*, int& key, vcl::TShiftState shift) {
            editing_->Fields.KeyDown(field, key, shift);
            if (key == vcl::VK_ESCAPE)
                key = 0;
        };
        // A refused character is replaced by the null character, so it is not entered into the
        // field.
        edit->OnKeyPress = [this, field](vcl::TComponent*, QChar& key) {
            if (!editing_->Fields.KeyPress(field, key))
                key = QChar();
        };
        edit->OnKeyUp = [this, field](vcl::TComponent*, int& key, vcl::TShiftState) {
            editing_->Fields.KeyUp(field, key);
        };
        // Text that arrives without a key (pasted with the mouse) is spread as typing is; a
        // refill from the row is not, the editor knows its own.
        edit->OnChange = [this, field](vcl::TComponent*) { editing_->Fields.CheckFieldEdit(field); };
        fieldLocks_[size_t(f)]->OnClick
            = [this, field](vcl::TComponent*) { editing_->ThreeStateClick(field); };
    }
    // A genre chosen from a pick list is taken at once; typed into one, 100 ms after the last
    // key.
    editing_->Fields.OnGenreInput = [this](bool fromMyGenres) { editing_->GenreInput(fromMyGenres); };
    for (vcl::TComboBox* genres : {cbGenre, cbMyGenres}) {
        const bool mine = genres == cbMyGenres;
        // Qt sends activated only when the user picks an entry, so setting the items or the text
        // from code does not count as a genre choice.
        QObject::connect(genres->Combo(), qOverload<int>(&QComboBox::activated), &editing_->ConnectionScope,
                         [this, genres, mine](int) {
                             // Picking an empty entry is ignored, so it cannot pass for a genre.
                             if (!genres->Text().isEmpty())
                                 editing_->GenreInput(mine);
                         });
        // Both lists go through the same key check as the Genre field; mine tells the editor which
        // of the two was typed into.
        genres->OnKeyPress = [this, mine](vcl::TComponent*, QChar& key) {
            if (!editing_->Fields.KeyPress(TEditField::Genre, key, mine))
                key = QChar();
        };
    }
    // The comment's label only shows its state again: the comment is fixed and released
    // through its lock picture.
    fieldLabels_[size_t(TEditField::Comment)]->OnClick = [this](vcl::TComponent*) { ShowFocusedFields(); };
    // Year and Track are left out, so they get no hook. Each hook belongs to its field's widget,
    // which is why the result of new is not kept.
    for (vcl::TWinControl* field : std::initializer_list<vcl::TWinControl*> {
             eTitle, eArtist, eAlbum, eGenre, eComment, eTemplateArtist, eTemplateAlbum, eTemplateGenre})
        new studio_editing_pane::TDoubleClickHook(field->Widget(), [this, field] { eTrackDblClick(field); });
    btnEditMyGenres->OnClick = [this](vcl::TComponent*) { btnEditMyGenresClick(); };
    btnSave->OnClick = [this](vcl::TComponent*) { btnSaveClick(); };
    btnSaveAll->OnClick = [this](vcl::TComponent*) { btnSaveAllClick(); };
    btnSaveChanges->OnClick = [this](vcl::TComponent*) { btnSaveChangesClick(); };
    btnUndo->OnClick = [this](vcl::TComponent*) { btnUndo2Click(); };
    btnRedo->OnClick = [this](vcl::TComponent*) { btnRedo2Click(); };
    for (vcl::TButton* cancel : {btnCancelSave, btnCancelSave1})
        cancel->OnClick = [this](vcl::TComponent*) { btnCancelSave2Click(); };

    // The sender is ignored: a changed option leads to one call that looks at the options as a
    // whole, so one handler can serve all these boxes.
    const vcl::TNotifyEvent optionChanged = [this](vcl::TComponent*) { editing_->RenameOptionsChanged(); };
    // The focus box answers as the move box does.
    for (vcl::TCheckBox* box :
         {cbRenameFiles, cbEditRenameDetails, cbMoveFiles, cbMoveFocusOnNewFolder, cbEditMoveDetails})
        box->OnClick = optionChanged;
    // The boxes, separators and patterns name the rows again as they change only in preview
    // mode; elsewhere the rows are named when preview mode begins.
    const vcl::TNotifyEvent previewOptionChanged
        = [this](vcl::TComponent*) { editing_->RenameOptionsChanged(true); };
    for (const auto& [code, box] : renameBoxes_)
        box->OnClick = previewOptionChanged;
    for (const auto& [code, box] : moveBoxes_)
        box->OnClick = previewOptionChanged;
    for (vcl::TEdit* edit : {eSeperatorText, eDirSeperatorText, eFileFormat, eSubfolderFormat})
        edit->OnChange = previewOptionChanged;
    btnShowRenameInfo->OnClick = [this](vcl::TComponent*) { btnShowRenameInfoClick(); };

    cFileView->OnContextMenu = [this](vcl::TPopupMenu& menu) { cFileViewContextMenu(menu); };
    // A row's check box locks what its sources proposed; clearing it releases the row.
    cFileView->SetCheckBoxes(true);
    cFileView->OnItemChecked = [this](int index) { cFileViewItemChecked(index); };
    // The focused row is shown in the pane; a row that takes the focus is selected too.
    QObject::connect(cFileView->ReportView()->selectionModel(), &QItemSelectionModel::currentChanged,
                     &editing_->ConnectionScope,
                     [this](const QModelIndex& current, const QModelIndex& previous) {
                         // The signal also comes when the current cell changes within a row. Going
                         // from column 0 to 2 of row 4 stops here, while going from row 4 to 5
                         // continues.
                         if (current.row() == previous.row())
                             return;
                         if (current.isValid() && !cFileView->Selected(current.row()))
                             cFileView->SetSelected(current.row(), true);
                         // -1 stands for no focused row, as when the list has been emptied and the
                         // current index is invalid.
                         focusedRowChanged(current.isValid() ? current.row() : -1);
                     });
}

// Returns a copy of the array, indexed by TEditField; the controls it points to still belong to
// the window.
std::array<vcl::TEdit*, kEditFieldCount> TfZorvane::FieldEdits() const
{
    return fieldEdits_;
}

// Indexed like FieldEdits, so the same index gives the label that goes with an edit.
std::array<vcl::TLabel*, kEditFieldCount> TfZorvane::FieldLabels() const
{
    return fieldLabels_;
}

std::array<vcl::TImage*, kEditFieldCount> TfZorvane::FieldLocks() const
{
    return fieldLocks_;
}

// Returns null for a letter that has no rename box, for instance G, which only the move boxes use.
vcl::TCheckBox* TfZorvane::RenameBoxOf(QChar code) const
{
    for (const auto& [boxCode, box] : renameBoxes_)
        if (boxCode == code)
            return box;
    return nullptr;
}

// A, Y and B occur among the rename boxes too but mean different controls there, so a letter must
// be looked up in the right set. T and S give null here.
vcl::TCheckBox* TfZorvane::MoveBoxOf(QChar code) const
{
    for (const auto& [boxCode, box] : moveBoxes_)
        if (boxCode == code)
            return box;
    return nullptr;
}

// Valid only once buildEditingPane has made editing_, and the reference must not be kept longer
// than editing_ lives.
TTagSaver& TfZorvane::Saver()
{
    return editing_->Saver;
}

// The same condition holds as for Saver: editing_ must exist, because it is used here without a
// test.
TFieldEditor& TfZorvane::FieldEditor()
{
    return editing_->Fields;
}

void TfZorvane::ShowFocusedFields()
{
    // The rows ask while the window is made, before the pane exists, and not while it closes.
    if (editing_ && StudioState != 2) {
        editing_->Fields.ShowFocusedFields();
        bool readOnly = false;
        // The warning is about the whole list and not the focused row. The loop stops at the first
        // read-only row; with three rows of which the second is read-only, the third is not looked
        // at. An empty list hides the warning.
        for (int i = 0; i < Count() && !readOnly; ++i)
            readOnly = Row(i).ReadOnly;
        btnReadOnlyWarning->SetVisible(readOnly);
    }
}

// The pane's fields come first. That call does nothing while there is no pane or the window
// closes, but the other four run in either case.
void TfZorvane::ShowFocusedItem()
{
    ShowFocusedFields();
    mGUITimerTimer();
    ShowLookupFields();
    SyncWebCombos();
    showFocusedPlayerItem();
}

// The pending edit is applied first, so text typed just before the click is part of what gets
// saved. The saver is also told whether the tag editing tab is the current one.
void TfZorvane::btnSaveClick()
{
    editing_->Fields.ApplyPendingEdit();
    editing_->Saver.btnSaveClick(tab_ == kTabEditTags);
    autoNumberOff();
}

// The result tells the caller whether the save took place. After a refusal autoNumberOff is not
// called, unlike in the other two save handlers.
bool TfZorvane::btnSaveAllClick()
{
    editing_->Fields.ApplyPendingEdit();
    // The saver asks its question through this callback, so it needs no dialog code. It passes
    // title before text while MessageBox wants the text first, hence the swapped arguments. Any
    // answer but Yes counts as no.
    const bool saved = editing_->Saver.btnSaveAllClick(
        tab_ == kTabEditTags, [](const QString& title, const QString& text) {
            return vcl::Prompt().MessageBox(text, title, vcl::MB_YESNO | vcl::MB_ICONINFORMATION)
                == vcl::IDYES;
        });
    if (saved) {
        autoNumberOff();
    }
    return saved;
}

// Keeps the order of btnSaveClick, with the pending edit first, and likewise calls autoNumberOff
// whatever the saver did.
void TfZorvane::btnSaveChangesClick()
{
    editing_->Fields.ApplyPendingEdit();
    editing_->Saver.btnSaveChangesClick(tab_ == kTabEditTags);
    autoNumberOff();
}

// Does not apply a pending edit first, as the save handlers do, and does not call autoNumberOff.
void TfZorvane::btnUndo2Click()
{
    editing_->Saver.btnUndo2Click();
}

void TfZorvane::btnRedo2Click()
{
    editing_->Saver.btnRedo2Click();
}

// Serves both cancel buttons, which bindEditingEvents connects to it in one loop.
void TfZorvane::btnCancelSave2Click()
{
    editing_->Saver.btnCancelSave2Click();
}

void TfZorvane::btnEditMyGenresClick()
{
    QStringList genres = cbMyGenres->Items();
    EditMyGenres(this, genres);
    // Read before the items are replaced and put back afterwards, so editing the list does not
    // cost the user the genre in the box, even if it is no longer listed.
    const QString text = cbMyGenres->Text();
    cbMyGenres->SetItems(genres);
    cbMyGenres->SetText(text);
    // The list is written after every visit to the dialog. If that fails the user is told, and the
    // combo box still holds the edited list.
    if (!SaveMyGenres(MyGenresFileName(), genres))
        vcl::Prompt().MessageBox(QStringLiteral("Unable to save ") + MyGenresFileName(),
                                 QStringLiteral("My Genres"), vcl::MB_OK | vcl::MB_ICONWARNING);
}

// The hook has swallowed the double click, so the selecting must happen here, and it takes the
// whole text: a double click on one word of a three-word title selects all three.
void TfZorvane::eTrackDblClick(vcl::TWinControl* sender)
{
    // The number fields (masked) keep what the mask lets a double click do: nothing.
    if (auto* combo = dynamic_cast<vcl::TComboBox*>(sender)) {
        // A combo box that cannot be typed into has no line edit, and then nothing is selected.
        if (combo->Combo()->lineEdit())
            combo->Combo()->lineEdit()->selectAll();
    } else if (auto* edit = dynamic_cast<vcl::TEdit*>(sender); edit && !dynamic_cast<vcl::TMaskEdit*>(edit)) {
        edit->Edit()->selectAll();
    }
}
