// The to-go window's two side panels: the folder format options and the target drives with
// the target's folder tree and files.

#include "theater/dialogs/to_go_form.h"

#include "foundation/files/wide_paths.h"
#include "foundation/gui/shell_list.h"
#include "foundation/gui/shell_tree.h"
#include "foundation/system/places.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/list_box.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "theater/dialogs/to_go.h"
#include "theater/dialogs/to_go_space_bar.h"

#include <QDir>

#include <algorithm>


// Builds the folder format panel and leaves it hidden. The starting values are set before the
// handlers are attached, so setting them cannot run rbFormatClick or FolderFormatChanged and write
// into the model.
void TfrmToGo::createOptionsPanel()
{
    pnlDirOptions = control<vcl::TGroupBox>(this, QStringLiteral("pnlDirOptions"), 330, 8, 312, 462,
                                            QStringLiteral("Filename formatting options"));
    vcl::TWinControl* panel = pnlDirOptions;
    rbTags = control<vcl::TRadioButton>(panel, QStringLiteral("rbTags"), 10, 24, 200, 20,
                                        QStringLiteral("From Tags"));
    rbTagsExpert = control<vcl::TRadioButton>(panel, QStringLiteral("rbTagsExpert"), 10, 110, 200, 20,
                                              QStringLiteral("From Tags (Expert)"));
    rbOriginalPath = control<vcl::TRadioButton>(panel, QStringLiteral("rbOriginalPath"), 10, 170, 200, 20,
                                                QStringLiteral("From Original Path"));
    rbNoFolders = control<vcl::TRadioButton>(panel, QStringLiteral("rbNoFolders"), 10, 230, 200, 20,
                                             QStringLiteral("No Folders"));
    // These numbers go straight through rbFormatClick into SetDirStructure and are compared there
    // with the TToGoFolderFormatInfo constants. They must also match the order of the radios array
    // in applyFolderFormatToControls, which picks a button by the same number.
    rbTags->Tag = 0;
    rbTagsExpert->Tag = 1;
    rbOriginalPath->Tag = 2;
    rbNoFolders->Tag = 3;
    rbTags->SetChecked(true);
    for (vcl::TRadioButton* radio : {rbTags, rbTagsExpert, rbOriginalPath, rbNoFolders})
        radio->OnClick = [this, radio](vcl::TComponent*) { rbFormatClick(radio->Tag); };
    cbArtistFolder = control<vcl::TCheckBox>(panel, QStringLiteral("cbArtistFolder"), 30, 48, 200, 20,
                                             QStringLiteral("Artist Folder"));
    cbArtistFolder->SetHint(QStringLiteral("%A"));
    cbAlbumFolder = control<vcl::TCheckBox>(panel, QStringLiteral("cbAlbumFolder"), 30, 70, 200, 20,
                                            QStringLiteral("Album Folder"));
    cbAlbumFolder->SetHint(QStringLiteral("%B"));
    edFolderFormat = control<vcl::TEdit>(panel, QStringLiteral("edFolderFormat"), 30, 134, 170, 24);
    edFolderFormat->SetText(TToGoFolderFormatInfo::kDefaultFolderFormat);
    btnApplyFormat = control<vcl::TButton>(panel, QStringLiteral("btnApplyFormat"), 206, 134, 90, 24,
                                           QStringLiteral("Apply"));
    btnApplyFormat->OnClick = [this](vcl::TComponent*) { btnApplyFormatClick(); };
    cbLevels = control<vcl::TComboBox>(panel, QStringLiteral("cbLevels"), 30, 194, 120, 24);
    // The position in the list carries the meaning: the handlers pass ItemIndex() + 1 to
    // SetLevels, so "3 Levels" at index 2 gives 3. A new entry has to keep this order, and the
    // clamp to 5 in applyFolderFormatToControls has to grow with it.
    cbLevels->SetItems({QStringLiteral("1 Level"), QStringLiteral("2 Levels"), QStringLiteral("3 Levels"),
                        QStringLiteral("4 Levels"), QStringLiteral("5 Levels")});
    cbLevels->SetItemIndex(0);
    cbPlaylistFolder
        = control<vcl::TCheckBox>(panel, QStringLiteral("cbPlaylistFolder"), 6, 260, 304, 20,
                                  QStringLiteral("Copy Playlist Files to Folder with Playlist Name"));
    cbLimitLength = control<vcl::TCheckBox>(panel, QStringLiteral("cbLimitLength"), 10, 300, 200, 20,
                                            QStringLiteral("Limit length of names"));
    cbLimitLength->SetChecked(true);
    control<vcl::TLabel>(panel, QStringLiteral("lblMaxParts"), 30, 326, 120, 20,
                         QStringLiteral("Max length parts:"));
    seMaxParts = control<vcl::TSpinEdit>(panel, QStringLiteral("seMaxParts"), 150, 324, 60, 22);
    seMaxParts->SetRange(10, 40);
    seMaxParts->SetValue(16);
    control<vcl::TLabel>(panel, QStringLiteral("lblMaxTotal"), 30, 352, 120, 20,
                         QStringLiteral("Max length total:"));
    seMaxTotal = control<vcl::TSpinEdit>(panel, QStringLiteral("seMaxTotal"), 150, 350, 60, 22);
    // The upper bound of 90 appears again in FolderFormatChanged, which replaces the lower bound
    // with the current parts length. Change both places together.
    seMaxTotal->SetRange(10, 90);
    seMaxTotal->SetValue(32);
    control<vcl::TLabel>(panel, QStringLiteral("lblCharacters1"), 216, 326, 80, 20,
                         QStringLiteral("characters"));
    control<vcl::TLabel>(panel, QStringLiteral("lblCharacters2"), 216, 352, 80, 20,
                         QStringLiteral("characters"));
    cbCutWholeWords = control<vcl::TCheckBox>(panel, QStringLiteral("cbCutWholeWords"), 10, 380, 200, 20,
                                              QStringLiteral("Cut Whole Words"));
    cbCutWholeWords->SetChecked(true);
    for (vcl::TCheckBox* box :
         {cbArtistFolder, cbAlbumFolder, cbCutWholeWords, cbLimitLength, cbPlaylistFolder})
        box->OnClick = [this](vcl::TComponent*) { FolderFormatChanged(); };
    seMaxParts->OnChange = [this](vcl::TComponent*) { FolderFormatChanged(); };
    seMaxTotal->OnChange = [this](vcl::TComponent*) { FolderFormatChanged(); };
    cbLevels->OnChange = [this](vcl::TComponent*) { FolderFormatChanged(); };
    // Each edit of the pattern goes to the same code as the Apply button, so a usable pattern
    // takes effect while it is being typed.
    edFolderFormat->OnChange = [this](vcl::TComponent*) { applyFormatButton(); };
    pnlDirOptions->SetVisible(false);
}

// Builds the drives panel: the drive list with its type filters, the space bar, and a folder tree
// that feeds the file list. A click on a drive ends in SelectDrive, a click on a filter in
// DriveTypeClick, and changes in the file list in diskChanged.
void TfrmToGo::createDrivesPanel()
{
    pnlDrives2 = control<vcl::TGroupBox>(this, QStringLiteral("pnlDrives2"), 330, 8, 312, 462,
                                         QStringLiteral("Target Drive(s):"));
    vcl::TWinControl* panel = pnlDrives2;
    shDrives = control<vcl::TListBox>(panel, QStringLiteral("shDrives"), 10, 22, 170, 120);
    shDrives->OnClick = [this](vcl::TComponent*) { shDrivesClick(); };
    // Each row holds the address of the member that receives the new box, so one loop can create
    // all the boxes and give them the same handler.
    const struct {
        vcl::TCheckBox** box;
        const char* name;
        const char* caption;
    } types[] = {{&cbRemovable, "cbRemovable", "Removable"},
                 {&cbFixed, "cbFixed", "Fixed Drives"},
                 {&cbCD, "cbCD", "CD/DVD"},
                 {&cbNetwork, "cbNetwork", "Network Drives"},
                 {&cbADrive, "cbADrive", "A-Drive"},
                 {&cbUnknown, "cbUnknown", "Unknown"}};
    int top = 20;
    for (const auto& type : types) {
        *type.box = control<vcl::TCheckBox>(panel, QString::fromLatin1(type.name), 186, top, 120, 20,
                                            QString::fromLatin1(type.caption));
        (*type.box)->OnClick = [this](vcl::TComponent*) { DriveTypeClick(); };
        // Rows are 20 apart, so the boxes sit at 20, 40, 60, 80, 100 and 120. The hidden fifth one
        // leaves its gap at 100.
        top += 20;
    }
    // No volume here is a floppy drive "A:": the box would change nothing. It stays (hidden) for
    // the language files, which translate it by name.
    cbADrive->SetVisible(false);
    btnRefresh = control<vcl::TButton>(panel, QStringLiteral("btnRefresh"), 10, 148, 90, 24,
                                       QStringLiteral("Refresh"));
    btnRefresh->OnClick = [this](vcl::TComponent*) { RefreshDrives(); };
    btnExplore = control<vcl::TButton>(panel, QStringLiteral("btnExplore"), 108, 148, 90, 24,
                                       QStringLiteral("Explore..."));
    btnExplore->OnClick = [this](vcl::TComponent*) { btnExploreClick(); };
    btnFolder = control<vcl::TButton>(panel, QStringLiteral("btnFolder"), 206, 148, 90, 24,
                                      QStringLiteral("Folder..."));
    btnFolder->SetHint(QStringLiteral("Select target folder"));
    btnFolder->OnClick = [this](vcl::TComponent*) { btnFolderClick(); };
    barSpace = control<vcl::TPaintBox>(panel, QStringLiteral("barSpace"), 10, 178, 292, 18);
    // Painting only copies driveBar_ to the screen. The picture itself is made in drawDriveBar, so
    // new numbers show only after that has run.
    barSpace->OnPaint = [this](vcl::TComponent*) { barSpace->Canvas().Draw(0, 0, driveBar_); };
    barSpace->SetVisible(false);
    shTree = control<TShellTree>(panel, QStringLiteral("shTree"), 10, 200, 292, 124);
    shFiles = control<TShellList>(panel, QStringLiteral("shFiles"), 10, 328, 292, 126);
    shTree->OnChange = [this](vcl::TComponent*) { shFiles->SetFolder(shTree->SelectedPath()); };
    // The file list follows its folder on disk: a file made, removed or written there changes
    // the space left, while its own listing changes nothing.
    shFiles->OnFillStart = [this](vcl::TComponent*) { listingFiles_ = true; };
    shFiles->OnFillComplete = [this](vcl::TComponent*) { listingFiles_ = false; };
    shFiles->OnInsert = [this](int) { diskChanged(); };
    shFiles->OnDeleteItem = [this](TShellListItem&) { diskChanged(); };
    shFiles->OnItemChanged = [this](int) { diskChanged(); };
}

// Does not measure the space itself but starts tmDriveChange, so that changes arriving before the
// timer fires share one refresh. Inserts reported while the list is being filled are left out
// through listingFiles_; otherwise each folder change would look like a disk change.
void TfrmToGo::diskChanged()
{
    if (!listingFiles_ && Showing())
        tmDriveChange->SetEnabled(true);
}

// The reverse of FolderFormatChanged: carries the model's folder format into the controls.
void TfrmToGo::applyFolderFormatToControls()
{
    const TToGoFolderFormatInfo& format = toGo_->FolderFormat;
    cbLimitLength->SetChecked(format.MaxLengthActive);
    seMaxParts->SetValue(format.MaxStringLength);
    seMaxTotal->SetValue(format.MaxLengthTotal);
    cbCutWholeWords->SetChecked(format.CutWholeWords);
    cbArtistFolder->SetChecked(format.FolderArtist);
    cbAlbumFolder->SetChecked(format.FolderAlbum);
    edFolderFormat->SetText(format.FolderFormat);
    vcl::TRadioButton* radios[] = {rbTags, rbTagsExpert, rbOriginalPath, rbNoFolders};
    // A stored structure outside the four known ones must not index past radios: 7 becomes 3 and
    // -1 becomes 0. Zero levels then overrides whatever structure was stored and selects No
    // Folders.
    int structure = std::clamp(format.DirStructure, 0, 3);
    if (toGo_->Levels == 0)
        structure = TToGoFolderFormatInfo::kNoFolders;
    radios[structure]->SetChecked(true);
    // The subtraction belongs to the second branch only. No Folders therefore shows index 2, "3
    // Levels", while otherwise Levels 1 gives index 0 and an out-of-range 9 is cut to 5 and gives
    // index 4.
    cbLevels->SetItemIndex(
        structure == TToGoFolderFormatInfo::kNoFolders ? 2 : std::clamp(toGo_->Levels, 1, 5) - 1);
}

// Switches to another folder structure: shows only the inputs that belong to it, stores it in the
// model and rebuilds the jobs. Does nothing while creating_ is set, so setting up the window
// cannot change the model.
void TfrmToGo::rbFormatClick(int tag)
{
    if (creating_)
        return;
    const bool tags = tag == TToGoFolderFormatInfo::kFromTags;
    cbArtistFolder->SetVisible(tags);
    cbAlbumFolder->SetVisible(tags);
    edFolderFormat->SetVisible(tag == TToGoFolderFormatInfo::kFromTagsExpert);
    btnApplyFormat->SetVisible(tag == TToGoFolderFormatInfo::kFromTagsExpert);
    cbLevels->SetVisible(tag == TToGoFolderFormatInfo::kFromOriginalPath);
    const bool limits = cbLimitLength->Checked();
    // The parts limit is off for No Folders and for original paths, while the total limit depends
    // on the check box alone. FolderFormatChanged applies the same rule, so the two must stay in
    // step.
    seMaxParts->SetEnabled(limits && tag != TToGoFolderFormatInfo::kNoFolders
                           && tag != TToGoFolderFormatInfo::kFromOriginalPath);
    seMaxTotal->SetEnabled(limits);
    cbCutWholeWords->SetEnabled(limits);
    toGo_->FolderFormat.SetDirStructure(tag);
    // Levels are handed over only for this structure; the other choices leave the model's value as
    // it was.
    if (tag == TToGoFolderFormatInfo::kFromOriginalPath)
        toGo_->SetLevels(cbLevels->ItemIndex() + 1);
    RefreshJobs(true);
}

// Shared handler of the check boxes, the two length fields and the level list. It copies the whole
// set of options into the model whichever control changed, then rebuilds the jobs only if the
// model reports a modification.
void TfrmToGo::FolderFormatChanged()
{
    if (creating_)
        return;
    TToGoFolderFormatInfo& format = toGo_->FolderFormat;
    format.SetFolderArtist(cbArtistFolder->Checked());
    format.SetFolderAlbum(cbAlbumFolder->Checked());
    format.SetCutWholeWords(cbCutWholeWords->Checked());
    // Until the window is showing, the model keeps its own MaxLengthActive, whatever the box says.
    // The enabling further down therefore reads format.MaxLengthActive and not the box.
    if (Showing())
        format.SetMaxLengthActive(cbLimitLength->Checked());
    format.SetUsePlaylistFolder(cbPlaylistFolder->Checked());
    // The total is never below the parts.
    seMaxTotal->SetRange(seMaxParts->Value(), 90);
    // Must come before the two lengths are read for the model. With parts at 30 and a total of 20,
    // the range becomes 30 to 90 and the total is raised to 30, so both are passed on as 30.
    if (seMaxTotal->Value() < seMaxParts->Value())
        seMaxTotal->SetValue(seMaxParts->Value());
    format.SetMaxStringLength(seMaxParts->Value());
    format.SetMaxLengthTotal(seMaxTotal->Value());
    if (format.DirStructure == TToGoFolderFormatInfo::kFromOriginalPath)
        toGo_->SetLevels(cbLevels->ItemIndex() + 1);
    const int structure = format.DirStructure;
    seMaxParts->SetEnabled(format.MaxLengthActive && structure != TToGoFolderFormatInfo::kNoFolders
                           && structure != TToGoFolderFormatInfo::kFromOriginalPath);
    seMaxTotal->SetEnabled(format.MaxLengthActive);
    cbCutWholeWords->SetEnabled(format.MaxLengthActive);
    if (toGo_->IsModified())
        RefreshJobs(true);
}

void TfrmToGo::applyFormatButton()
{
    if (!creating_)
        btnApplyFormatClick();
}

// Takes the pattern only if it has at least two characters and a percent sign: "%A" passes, while
// a lone "%" or plain "Music" is ignored and the model keeps its last pattern. This matters
// because half-typed text arrives here too.
void TfrmToGo::btnApplyFormatClick()
{
    const QString pattern = edFolderFormat->Text();
    if (pattern.size() > 1 && pattern.contains(QLatin1Char('%'))) {
        toGo_->FolderFormat.SetFolderFormat(pattern);
        if (toGo_->IsModified())
            RefreshJobs(true);
    }
}

// Fixed Drives acts as a master switch: with it unticked only removable volumes can be listed, and
// network, CD and RAM volumes stay out even if their own box is ticked.
bool TfrmToGo::ShowsDrive(const TVolume& volume) const
{
    // A floppy drive cannot exist here, and an unknown volume is never listed: "A-Drive" and
    // "Unknown" only refresh the list.
    if (!cbFixed->Checked() && volume.Kind != TVolumeKind::Removable)
        return false;
    switch (volume.Kind) {
    case TVolumeKind::Fixed:
        return cbFixed->Checked();
    case TVolumeKind::CD:
        return cbCD->Checked();
    case TVolumeKind::Network:
        return cbNetwork->Checked();
    case TVolumeKind::Removable:
        return cbRemovable->Checked();
    // RAM volumes have no box of their own; having passed the test above, they are listed whenever
    // Fixed Drives is ticked.
    case TVolumeKind::RAM:
        return true;
    case TVolumeKind::Unknown:
        break;
    }
    return false;
}

// Collects mount points in the order MountedVolumes gives them. A volume needs both to be accepted
// by UserCopyVolume for the current user and to pass the type boxes, so the result may be empty.
QStringList TfrmToGo::ShownDrives() const
{
    QStringList drives;
    const QString user = CurrentUserName();
    for (const TVolume& volume : MountedVolumes()) {
        if (UserCopyVolume(volume.MountPoint, user) && ShowsDrive(volume))
            drives.append(volume.MountPoint);
    }
    return drives;
}

void TfrmToGo::readDriveTypes()
{
    // Keeps DriveTypeClick quiet while the boxes are being set. Otherwise a handler run by the
    // first box could save the other boxes' old states over settings that have not been read yet.
    readingDriveTypes_ = true;
    gSettings->SetSection(QStringLiteral("To-Go"));
    cbRemovable->SetChecked(gSettings->ReadBoolValue(QStringLiteral("Removable"), true));
    cbNetwork->SetChecked(gSettings->ReadBoolValue(QStringLiteral("Net"), false));
    // The Fixed Drives box is stored under "OtherDrives" and the network box under "Net";
    // saveDriveTypes has to use the same keys.
    cbFixed->SetChecked(gSettings->ReadBoolValue(QStringLiteral("OtherDrives"), true));
    cbCD->SetChecked(gSettings->ReadBoolValue(QStringLiteral("CD"), false));
    readingDriveTypes_ = false;
}

void TfrmToGo::saveDriveTypes()
{
    gSettings->SetSection(QStringLiteral("To-Go"));
    gSettings->WriteBoolValue(QStringLiteral("Removable"), cbRemovable->Checked());
    gSettings->WriteBoolValue(QStringLiteral("Net"), cbNetwork->Checked());
    gSettings->WriteBoolValue(QStringLiteral("OtherDrives"), cbFixed->Checked());
    gSettings->WriteBoolValue(QStringLiteral("CD"), cbCD->Checked());
}

void TfrmToGo::DriveTypeClick()
{
    if (readingDriveTypes_)
        return;
    RefreshDrives();
    saveDriveTypes();
}

// Refills the drive list and tries to keep the selection, first by mount point, since rows may
// have moved, and then by position.
void TfrmToGo::RefreshDrives()
{
    const int selected = shDrives->ItemIndex();
    const QString current = shDrives->Item(selected);
    const QStringList drives = ShownDrives();
    shDrives->SetItems(drives);
    const int again = drives.indexOf(current);
    if (again >= 0)
        shDrives->SetItemIndex(again);
    else if (selected >= 0 && !drives.isEmpty())
        shDrives->SetItemIndex(std::min(selected, int(drives.size()) - 1));
    drawDriveBar(shDrives->ItemIndex() >= 0);
}

// Renders the bar for the list's current row into driveBar_ and asks for a repaint. Pass true only
// when a row is selected, because the row's text is used as the path to measure.
void TfrmToGo::drawDriveBar(bool selected)
{
    barSpace->SetVisible(selected);
    if (!selected)
        return;
    qint64 free = 0;
    qint64 total = 0;
    toGo_->DiskSpace(shDrives->Item(shDrives->ItemIndex()), free, total);
    vcl::TFont font;
    font.Color = kToGoBarFont;
    DrawSpaceBar(driveBar_, barSpace->Width(), barSpace->Height(), DriveSpaceBar(free, total, true, texts_),
                 font);
    barSpace->Invalidate();
}

// Every selected row is added to the model as a drive, but only the row at ItemIndex becomes the
// target.
void TfrmToGo::shDrivesClick()
{
    for (int i = 0; i < shDrives->Count(); ++i) {
        if (shDrives->Selected(i))
            toGo_->AddDrive(shDrives->Item(i));
    }
    if (shDrives->ItemIndex() >= 0)
        SelectDrive(shDrives->Item(shDrives->ItemIndex()));
}

// Makes a drive the target of the current job, then moves the drive root and the folder tree
// there. The three buttons stay disabled until the jobs are rebuilt, so they cannot act on a
// half-switched target.
void TfrmToGo::SelectDrive(const QString& drive)
{
    for (vcl::TButton* b : {btnExplore, btnFolder, btnRefresh})
        b->SetEnabled(false);
    drawDriveBar(true);
    toGo_->SetJobFolder(toGo_->CurrentJob, drive);
    toGo_->SetDriveRoot(drive);
    shTree->SetRoot(drive);
    if (toGo_->IsModified())
        RefreshJobs(true);
    for (vcl::TButton* b : {btnExplore, btnFolder, btnRefresh})
        b->SetEnabled(true);
}

void TfrmToGo::btnExploreClick()
{
    if (!toGo_->DriveRoot.isEmpty())
        openFolder(toGo_->DriveRoot);
}

// Does nothing if no OpenFolder callback is set. A failure is shown in the label that also carries
// the copied file's name, which is why copyFinished clears that label before it calls
// showTargetFolder and not after.
void TfrmToGo::openFolder(const QString& folder)
{
    // The window stays on top of the desktop: a failure only written to the log would leave the
    // user waiting for a file manager that never comes.
    if (OpenFolder && !OpenFolder(folder))
        lblCopyFilename->SetCaption(QStringLiteral("Could not open a file manager on ") + folder);
}

void TfrmToGo::btnFolderClick()
{
    // The dialog starts in the present target folder, or in the home folder if there is none, and
    // returns the choice in the same variable. Cancelling leaves the model untouched.
    QString folder = toGo_->GetTargetFolder().isEmpty() ? QDir::homePath() : toGo_->GetTargetFolder();
    if (!vcl::Prompt().SelectDirectory(QStringLiteral("Select target folder"), folder) || folder.isEmpty())
        return;
    folder = ExcludeTrailingSlashW(folder);
    // The drive root moves only when the choice lies outside it. With a root of /media/stick,
    // choosing /media/stick/Music keeps the root, while choosing /home/music makes that folder the
    // new root.
    if (toGo_->DriveRoot.isEmpty() || !PathStaysInFolder(toGo_->DriveRoot, folder))
        toGo_->SetDriveRoot(folder);
    toGo_->SetTargetFolder(folder);
    toGo_->RefreshSpace();
    shTree->SetRoot(folder);
    shFiles->SetFolder(folder);
    if (toGo_->IsModified())
        RefreshJobs(true);
}

void TfrmToGo::tmDriveChangeTimer()
{
    // Switched off first, so the timer fires once per request and a later disk change can start it
    // again. The space is then read anew before the job bar is drawn from it.
    tmDriveChange->SetEnabled(false);
    toGo_->RefreshSpace();
    drawJobBar();
    drawDriveBar(shDrives->ItemIndex() >= 0);
}
