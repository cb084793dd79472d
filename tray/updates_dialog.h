#pragma once

// TfrmUpdates: the dialog "Zorvane Update Manager" over the tray's TUpdateManager: when it
// last checked, both channels' versions and release notes, the automatic-check settings,
// "Check Now", and "Download", which opens the channel's download page in the browser or
// fetches the installer into the updates folder with progress and cancel, then shows that
// folder. At least as large as it is made, at most the screen less 100 pixels each way. Main
// thread only.

#include "platform/vcl/forms.h"
#include "tray/update_manager.h"

#include <cstdint>

namespace vcl {
class TButton;
class TCheckBox;
class TGroupBox;
class TLabel;
class TMemo;
class TPageControl;
class TProgressBar;
class TSpinEdit;
class TTabSheet;
}  // namespace vcl

class TfrmUpdates : public vcl::TForm {
public:
    TfrmUpdates();
    ~TfrmUpdates() override;

    TUpdateManager& Manager() { return *manager_; }

    // Texts and state from the manager.
    void Refresh();
    // The tray timer's check: true when it found a new update (the dialog is then to be shown).
    bool CheckAutomatically();
    // Centred on the screen, modal.
    void ShowCentredModal();

    // The kind of the active page: 1 "Regular", 2 "Beta".
    int ActiveKind() const;

    vcl::TGroupBox* gbUpdates;
    vcl::TLabel *lblLastCheck, *lblNewUpdate, *lblDays, *lblRegularInfo, *lblBetaInfo, *lblTransfer;
    vcl::TCheckBox *cbAutoCheck, *cbBetaCheck;
    vcl::TSpinEdit* spDays;
    vcl::TButton *btnCheckNow, *btnInstall, *btnClose;
    vcl::TPageControl* ctrlPages;
    vcl::TTabSheet *tsRegular, *tsBeta;
    vcl::TMemo *memRegularNotes, *memBetaNotes;
    vcl::TProgressBar* pbDownload;
    // 0 idle, 1 downloading, 2 cancelling.
    int InstallState() const { return installState_; }

private:
    void createControls();
    void FormShow();
    void FormResize();
    void btnCheckNowClick();
    void btnInstallClick();
    void cbBetaCheckClick();
    void updateInstallEnabled();
    bool progress(std::int64_t received);
    void restoreAfterDownload();

    std::unique_ptr<TUpdateManager> manager_;
    int installState_ = 0;
};
