#pragma once

// TfrmConfig: the studio's options dialog ("Configuration"), a page control of which only the
// Settings page or the About page shows at a time.
//
// Settings: the "explore with Zorvane" entry of the file manager's context menu for folders
// (registered or removed the moment the box is clicked), the folder-rename pattern, and the
// cover-image names and limits (a group kept hidden): the four templates are slots 1 to 4 of
// gCoverFileTemplates ("01Front - %A - %B" ... "04Inlet - %A - %B" until the user changes
// them), the case and limits the program-wide values BuildCoverFileName reads.
// About: version, mode title and the maker's web site.
//
// The settings are read from the given store at creation and written at every close; the store
// must outlive the dialog. Closing hides the dialog: its owner keeps it for the next opening.
// Main thread only.

#include "foundation/gui/base_form.h"

class TkxIniFile;

namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TGroupBox;
class TImage;
class TLabel;
class TPageControl;
class TRadioButton;
class TSpinEdit;
class TTabSheet;
}  // namespace vcl

class TfrmConfig : public TkxForm {
public:
    TfrmConfig(vcl::TComponent* owner, TkxIniFile& settings);
    ~TfrmConfig() override;

    // The folder-rename pattern as shown (cleaned as a file name, never empty).
    QString RenameFolderFormat() const;

    // "Settings" of the studio's tool bar: only the Settings page, shown modally.
    int ShowSettingsPage();
    // "About": only the About page, shown modally; the pages visible before come back.
    int ShowAboutPage();

    void cbExploreWithZorvaneClick();
    void Button2Click();

    vcl::TPageControl* pgMain;
    vcl::TTabSheet* tabSetup;
    vcl::TTabSheet* tabAbout;
    vcl::TCheckBox* cbExploreWithZorvane;
    vcl::TEdit* eRenameFolderFormat;
    vcl::TGroupBox* grpImageNames;
    vcl::TEdit* eImageFormatFront;
    vcl::TEdit* eImageFormatBack;
    vcl::TEdit* eImageFormatCD;
    vcl::TEdit* eImageFormatInlet;
    vcl::TRadioButton* rbImagenameKeep;
    vcl::TRadioButton* rbImagenameAllLower;
    vcl::TRadioButton* rbImagenameAllUpper;
    vcl::TCheckBox* cbMaxLengthForArtist;
    vcl::TSpinEdit* eMaxLengthForArtist;
    vcl::TCheckBox* cbMaxLengthForAlbum;
    vcl::TSpinEdit* eMaxLengthForAlbum;
    vcl::TCheckBox* cbCutWholeWords;
    vcl::TLabel* lblVersion;
    vcl::TLabel* lblAppName;
    vcl::TLabel* lblWebsite;
    vcl::TImage* imgAboutTray;
    vcl::TButton* Button2;

private:
    void buildSettingsPage();
    void buildAboutPage();
    void ReadSettings();
    void WriteSettings();
    void FormClose(vcl::TCloseAction& Action);
    // The four format edits into template slots 1 to 4.
    void WriteFormatsToSlots();
    void LimitsChanged();
    void showOnly(vcl::TTabSheet* page);

    TkxIniFile& settings_;
    bool reading_ = false;
};
