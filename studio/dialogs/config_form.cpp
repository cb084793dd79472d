/*
 * Lets the user change the cover-name, folder-name and shell-menu settings, keeping controls,
 * program-wide variables and the settings store in step. The constructor builds both pages with
 * starting values, then ReadSettings() loads the store into the controls and globals. Handlers
 * copy changes to the cover names into the globals at once, and WriteSettings() stores them when
 * the dialog closes. The reading_ flag holds back the format, case and limit handlers while the
 * controls are being filled. ShowSettingsPage() and ShowAboutPage() each reveal one page of the
 * same form and run it modally.
 */
#include "studio/dialogs/config_form.h"

#include "foundation/files/wide_paths.h"
#include "foundation/process/cover_templates.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/process/shell_verbs.h"
#include "foundation/system/settings_store.h"
#include "online/services/web_browser.h"
#include "platform/vcl/image_controls.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "tags/facade/mp3_tag.h"

#include <algorithm>

namespace {

const QString kConfigDefaultRenamePattern = QStringLiteral("%Y - %B");
const QString kConfigImageSection = QStringLiteral("Image Filename formats");
const char* const kConfigFormatKeys[4] = {"Front", "Back", "CD", "Inlet"};

// Reads one cover name under the list's lock. The dialog keeps front, back, CD and inlet in slots
// 1 to 4; a slot past the end gives an empty string instead of an access outside the list.
QString configCoverSlot(int slot)
{
    TXStringListLocker lock(gCoverFileTemplates);
    return slot < gCoverFileTemplates.Count() ? gCoverFileTemplates.Get(slot) : QString();
}

// The folder pattern as a file name: no separators or characters a name cannot hold.
QString configCleanRenamePattern(const QString& pattern)
{
    // Trimming follows the cleaning, so a pattern with nothing but blanks left falls back to "%Y -
    // %B" instead of becoming an empty folder name.
    const QString cleaned = MakeValidFileName(pattern, false).trimmed();
    return cleaned.isEmpty() ? kConfigDefaultRenamePattern : cleaned;
}

}  // namespace

TfrmConfig::TfrmConfig(vcl::TComponent* owner, TkxIniFile& settings)
    : TkxForm(owner, QStringLiteral("TfrmConfig")), settings_(settings)
{
    Name = QStringLiteral("frmConfig");
    SetCaption(QStringLiteral("Configuration"));
    SetBorderStyle(vcl::bsDialog);
    SetClientSize(460, 360);
    pgMain = placed(this, new vcl::TPageControl(this), 8, 8, 444, 306);
    pgMain->Name = QStringLiteral("pgMain");
    tabSetup = new vcl::TTabSheet(pgMain);
    tabSetup->Name = QStringLiteral("tabSetup");
    tabSetup->SetCaption(QStringLiteral("Settings"));
    tabAbout = new vcl::TTabSheet(pgMain);
    tabAbout->Name = QStringLiteral("tabAbout");
    tabAbout->SetCaption(QStringLiteral("About"));
    buildSettingsPage();
    buildAboutPage();
    Button2 = placed(this, new vcl::TButton(this), 372, 324, 80, 26, QStringLiteral("Close"));
    Button2->Name = QStringLiteral("Button2");
    Button2->OnClick = [this](vcl::TComponent*) { Button2Click(); };
    OnClose = [this](vcl::TComponent*, vcl::TCloseAction& action) { FormClose(action); };

    // Both pages must be built by now: ReadSettings() fills their controls and takes the starting
    // texts as defaults for names that are not stored.
    ReadSettings();
    tabSetup->SetTabVisible(false);
    tabAbout->SetTabVisible(false);
}

TfrmConfig::~TfrmConfig()
{
    // The edits still exist here, because the base class frees the components it owns only after
    // this body has run. The names reach the program-wide list but not the settings store.
    WriteFormatsToSlots();
}

void TfrmConfig::buildSettingsPage()
{
    cbExploreWithZorvane = placed(tabSetup, new vcl::TCheckBox(this), 8, 8, 420, 22,
                                  QStringLiteral("add 'explore with Zorvane' to explorer context menu"));
    // Checked before the handler is attached, so building the page cannot register the shell
    // verbs.
    cbExploreWithZorvane->SetChecked(true);
    cbExploreWithZorvane->OnClick = [this](vcl::TComponent*) { cbExploreWithZorvaneClick(); };
    placed(tabSetup, new vcl::TLabel(this), 8, 42, 60, 22, QStringLiteral("Format:"));
    eRenameFolderFormat = placed(tabSetup, new vcl::TEdit(this), 72, 40, 200, 24);
    eRenameFolderFormat->SetText(kConfigDefaultRenamePattern);
    eRenameFolderFormat->SetHint(QStringLiteral("%A = Artist  %Y = Year  %B = Album"));
    eRenameFolderFormat->SetShowHint(true);
    eRenameFolderFormat->OnChange = [this](vcl::TComponent*) { WriteFormatsToSlots(); };

    grpImageNames = placed(tabSetup, new vcl::TGroupBox(this), 8, 74, 420, 196);
    // The group is hidden, yet its controls stay in use: ReadSettings() fills them and
    // WriteFormatsToSlots() takes the cover names from them.
    grpImageNames->SetVisible(false);
    const QString designTexts[4] = {QStringLiteral("01Front - %A - %B"), QStringLiteral("02Back - %A - %B"),
                                    QStringLiteral("03CD - %A - %B"), QStringLiteral("04Inlet - %A - %B")};
    vcl::TEdit** edits[4] = {&eImageFormatFront, &eImageFormatBack, &eImageFormatCD, &eImageFormatInlet};
    // Each text is set before its handler is attached. WriteFormatsToSlots() reads all four edits,
    // and during this loop the later ones have not been created.
    for (int i = 0; i < 4; ++i) {
        *edits[i] = placed(grpImageNames, new vcl::TEdit(this), 8, 20 + i * 28, 240, 24);
        (*edits[i])->SetText(designTexts[i]);
        (*edits[i])->OnChange = [this](vcl::TComponent*) { WriteFormatsToSlots(); };
    }
    vcl::TRadioButton** cases[3] = {&rbImagenameKeep, &rbImagenameAllLower, &rbImagenameAllUpper};
    const QString caseCaptions[3]
        = {QStringLiteral("keep case"), QStringLiteral("all lower case"), QStringLiteral("all upper case")};
    // The position in this array is the value of gCoverNameCase: 0 keeps the case, 1 is lower, 2
    // is upper. ReadSettings() lists the buttons in the same order, so the two must change
    // together.
    for (int i = 0; i < 3; ++i) {
        *cases[i]
            = placed(grpImageNames, new vcl::TRadioButton(this), 260, 20 + i * 24, 150, 22, caseCaptions[i]);
        (*cases[i])->OnClick = [this, i](vcl::TComponent*) {
            if (!reading_)
                gCoverNameCase = i;
        };
    }
    cbMaxLengthForArtist = placed(grpImageNames, new vcl::TCheckBox(this), 8, 134, 170, 22,
                                  QStringLiteral("max. length for artist"));
    eMaxLengthForArtist = placed(grpImageNames, new vcl::TSpinEdit(this), 180, 134, 60, 22);
    cbMaxLengthForAlbum = placed(grpImageNames, new vcl::TCheckBox(this), 8, 160, 170, 22,
                                 QStringLiteral("max. length for album"));
    eMaxLengthForAlbum = placed(grpImageNames, new vcl::TSpinEdit(this), 180, 160, 60, 22);
    cbCutWholeWords = placed(grpImageNames, new vcl::TCheckBox(this), 260, 134, 150, 22,
                             QStringLiteral("cut whole words"));
    for (vcl::TSpinEdit* spin : {eMaxLengthForArtist, eMaxLengthForAlbum}) {
        // The range comes before the handler, so a starting value pushed into 3..64 does not reach
        // the program-wide limits. ReadSettings() clamps to the same bounds.
        spin->SetRange(3, 64);
        spin->OnChange = [this](vcl::TComponent*) { LimitsChanged(); };
    }
    // No check of reading_ is needed here: ReadSettings() sets the box from the very variable that
    // this handler writes, so the value stays the same.
    cbMaxLengthForArtist->OnClick = [this](vcl::TComponent*) {
        gCoverLimitArtist = cbMaxLengthForArtist->Checked();
        eMaxLengthForArtist->SetEnabled(gCoverLimitArtist);
    };
    cbMaxLengthForAlbum->OnClick = [this](vcl::TComponent*) {
        gCoverLimitAlbum = cbMaxLengthForAlbum->Checked();
        eMaxLengthForAlbum->SetEnabled(gCoverLimitAlbum);
    };
    cbCutWholeWords->OnClick = [this](vcl::TComponent*) { LimitsChanged(); };
}

void TfrmConfig::buildAboutPage()
{
    lblAppName = placed(tabAbout, new vcl::TLabel(this), 16, 16, 400, 22, gWindowTitle);
    lblAppName->Name = QStringLiteral("lblAppName");
    lblVersion = placed(tabAbout, new vcl::TLabel(this), 16, 44, 400, 22, GetVersionString(true));
    lblVersion->Name = QStringLiteral("lblVersion");
    lblWebsite = placed(tabAbout, new vcl::TLabel(this), 16, 72, 400, 22, gMakerWebsite);
    lblWebsite->Name = QStringLiteral("lblWebsite");
    lblWebsite->SetCursor(vcl::crHandPoint);
    imgAboutTray = placed(tabAbout, new vcl::TImage(this), 16, 104, 64, 64);
    imgAboutTray->Name = QStringLiteral("imgAboutTray");
    // One handler serves both the label and the picture. It captures nothing and reads the address
    // at the time of the click.
    const auto openWebsite = [](vcl::TComponent*) { OpenUrlInBrowser(gMakerWebsite); };
    lblWebsite->OnClick = openWebsite;
    imgAboutTray->OnClick = openWebsite;
}

QString TfrmConfig::RenameFolderFormat() const
{
    // Cleaned on every call, so the edit may show characters that neither the caller nor the
    // stored setting receives.
    return configCleanRenamePattern(eRenameFolderFormat->Text());
}

void TfrmConfig::ReadSettings()
{
    // Held until the controls are filled. Without it, setting the artist limit could run
    // LimitsChanged(), which would copy the album control's old value over the limit just read.
    reading_ = true;
    settings_.SetSection(QStringLiteral("Studio"));
    cbExploreWithZorvane->SetChecked(settings_.ReadBoolValue(QStringLiteral("ShellExitExploreWithZorvane"),
                                                             cbExploreWithZorvane->Checked()));

    settings_.SetSection(QStringLiteral("Rename"));
    eRenameFolderFormat->SetText(configCleanRenamePattern(
        settings_.ReadStringValue(QStringLiteral("RenameFolder"), eRenameFolderFormat->Text())));

    settings_.SetSection(kConfigImageSection);
    vcl::TEdit* edits[4] = {eImageFormatFront, eImageFormatBack, eImageFormatCD, eImageFormatInlet};
    // Without a stored name a slot takes the edit's own front, back, CD or inlet name: the
    // program-wide list's built-in texts are one slot off for these four (its slot 1 is a back
    // cover's name), so a front picture would be named as a back one.
    QString formats[4];
    for (int i = 0; i < 4; ++i)
        formats[i] = settings_.ReadStringValue(QString::fromLatin1(kConfigFormatKeys[i]), edits[i]->Text());
    // The clamp keeps the value usable as an index into the three buttons below: a stored 7
    // becomes 2 and a stored -1 becomes 0.
    gCoverNameCase = std::clamp(settings_.ReadIntegerValue(QStringLiteral("Case"), 0), 0, 2);
    gCoverMaxArtistLen = std::clamp(settings_.ReadIntegerValue(QStringLiteral("MaxLengthArtist"), 24), 3, 64);
    gCoverMaxAlbumLen = std::clamp(settings_.ReadIntegerValue(QStringLiteral("MaxLengthAlbum"), 32), 3, 64);
    gCoverCutWholeWords = settings_.ReadBoolValue(QStringLiteral("CutWholeWords"), true);
    gCoverLimitArtist = settings_.ReadBoolValue(QStringLiteral("MaxLengthArtistEnabled"), true);
    gCoverLimitAlbum = settings_.ReadBoolValue(QStringLiteral("MaxLengthAlbumEnabled"), true);
    for (int i = 0; i < 4; ++i)
        edits[i]->SetText(formats[i]);
    eMaxLengthForArtist->SetValue(gCoverMaxArtistLen);
    eMaxLengthForAlbum->SetValue(gCoverMaxAlbumLen);
    cbCutWholeWords->SetChecked(gCoverCutWholeWords);
    cbMaxLengthForArtist->SetChecked(gCoverLimitArtist);
    cbMaxLengthForAlbum->SetChecked(gCoverLimitAlbum);
    eMaxLengthForArtist->SetEnabled(gCoverLimitArtist);
    eMaxLengthForAlbum->SetEnabled(gCoverLimitAlbum);
    vcl::TRadioButton* cases[3] = {rbImagenameKeep, rbImagenameAllLower, rbImagenameAllUpper};
    cases[gCoverNameCase]->SetChecked(true);

    settings_.SetSection(QStringLiteral("ShellExtensions"));
    cbExploreWithZorvane->SetChecked(settings_.ReadBoolValue(QStringLiteral("ExploreWithZorvane"), true));
    reading_ = false;
    // Must follow the clearing of reading_, or the call would return at once. It hands over all
    // four names together, since the edits' own handlers were held back above.
    WriteFormatsToSlots();
}

// The store writes into whichever section was set last, and other methods change it too, so each
// group sets its section first. The "Studio" value is not written here, as the check box's click
// handler stores it.
void TfrmConfig::WriteSettings()
{
    settings_.SetSection(QStringLiteral("Rename"));
    settings_.WriteStringValue(QStringLiteral("RenameFolder"), RenameFolderFormat());
    settings_.SetSection(kConfigImageSection);
    // The names come from the shared list, not from the edits, so what is saved is what the
    // program is using at that moment.
    for (int i = 0; i < 4; ++i)
        settings_.WriteStringValue(QString::fromLatin1(kConfigFormatKeys[i]), configCoverSlot(i + 1));
    settings_.WriteIntegerValue(QStringLiteral("Case"), gCoverNameCase);
    settings_.WriteIntegerValue(QStringLiteral("MaxLengthArtist"), gCoverMaxArtistLen);
    settings_.WriteIntegerValue(QStringLiteral("MaxLengthAlbum"), gCoverMaxAlbumLen);
    settings_.WriteBoolValue(QStringLiteral("MaxLengthArtistEnabled"), gCoverLimitArtist);
    settings_.WriteBoolValue(QStringLiteral("MaxLengthAlbumEnabled"), gCoverLimitAlbum);
    settings_.WriteBoolValue(QStringLiteral("CutWholeWords"), gCoverCutWholeWords);
    settings_.SetSection(QStringLiteral("ShellExtensions"));
    settings_.WriteBoolValue(QStringLiteral("ExploreWithZorvane"), cbExploreWithZorvane->Checked());
}

void TfrmConfig::WriteFormatsToSlots()
{
    if (reading_)
        return;
    const vcl::TEdit* edits[4] = {eImageFormatFront, eImageFormatBack, eImageFormatCD, eImageFormatInlet};
    {
        // The inner block ends the lock before ParseCoverFileTemplates() is called.
        TXStringListLocker lock(gCoverFileTemplates);
        // Slots that exist are overwritten and missing ones appended. With three entries, slots 1
        // and 2 are replaced and the last two names are added as slots 3 and 4. Slot 0 is left
        // alone and has to exist, because in an empty list the first name would land there.
        for (int i = 0; i < 4; ++i) {
            if (i + 1 < gCoverFileTemplates.Count())
                gCoverFileTemplates.Put(i + 1, edits[i]->Text());
            else
                gCoverFileTemplates.Add(edits[i]->Text());
        }
    }
    ParseCoverFileTemplates();
}

// Shared by both length controls and the whole-words box, so it copies all three values whichever
// one changed. They reach the settings store only with the next WriteSettings().
void TfrmConfig::LimitsChanged()
{
    if (reading_)
        return;
    gCoverMaxArtistLen = eMaxLengthForArtist->Value();
    gCoverMaxAlbumLen = eMaxLengthForAlbum->Value();
    gCoverCutWholeWords = cbCutWholeWords->Checked();
}

// Takes effect at the click, without waiting for the dialog to close: the shell verbs are added or
// removed first, then the choice is stored. It leaves "Studio" as the store's current section.
void TfrmConfig::cbExploreWithZorvaneClick()
{
    const bool on = cbExploreWithZorvane->Checked();
    if (on)
        RegisterShellVerbs();
    else
        RemoveShellVerbs();
    settings_.SetSection(QStringLiteral("Studio"));
    settings_.WriteBoolValue(QStringLiteral("ShellExitExploreWithZorvane"), on);
}

void TfrmConfig::Button2Click()
{
    SetModalResult(vcl::mrOk);
    Close();
}

void TfrmConfig::FormClose(vcl::TCloseAction& Action)
{
    WriteSettings();
    // The owner keeps the dialog for the next opening and frees it with itself.
    Action = vcl::caHide;
}

void TfrmConfig::showOnly(vcl::TTabSheet* page)
{
    // The page index counts hidden tabs as well, so it stays valid for the page control whichever
    // tab is showing.
    tabSetup->SetTabVisible(page == tabSetup);
    tabAbout->SetTabVisible(page == tabAbout);
    pgMain->SetActivePageIndex(page->PageIndex());
}

int TfrmConfig::ShowSettingsPage()
{
    showOnly(tabSetup);
    const int result = ShowModal();
    // FormClose() saves as well; saving again here stores the settings even if the modal run ended
    // without that handler.
    WriteSettings();
    return result;
}

int TfrmConfig::ShowAboutPage()
{
    // The tabs' visibility is put back afterwards. Right after construction both are hidden and
    // become so again; once the settings page has been shown, its tab returns to visible.
    // ShowSettingsPage() restores nothing, so its tab stays revealed.
    const bool setupShown = tabSetup->TabVisible();
    const bool aboutShown = tabAbout->TabVisible();
    showOnly(tabAbout);
    const int result = ShowModal();
    WriteSettings();
    tabSetup->SetTabVisible(setupShown);
    tabAbout->SetTabVisible(aboutShown);
    return result;
}
