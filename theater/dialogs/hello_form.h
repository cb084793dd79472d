#pragma once

// TfrmHello, the first-run wizard: six pages on which a new user switches the automatic
// internet searches, track notifications and system-wide hotkeys, picks a colour scheme and
// enters the scrobbling account (pictures from the graphics folder). The choices reach the theater (TTheaterDialogServices), its
// scrobbler, the cover manager, the tray program and the settings when the wizard closes,
// which it does only from its last page. Main thread only.

#include "platform/vcl/forms.h"

#include <QStringList>

#include <array>

class TTheaterDialogServices;

namespace vcl {
class TButton;
class TCheckBox;
class TEdit;
class TImage;
class TLabel;
class TMemo;
class TPanel;
class TRadioButton;
class TShape;
class TSpeedButton;
}  // namespace vcl

class TfrmHello : public vcl::TForm {
public:
    static constexpr int kPageCount = 6;
    static constexpr int kLastFmPage = 4;
    // The colour schemes by the tag of their radio buttons.
    static const std::array<QString, 4> kSchemeNames;

    TfrmHello(vcl::TComponent* owner, TTheaterDialogServices& services);

    // FormShow, the modal run, then FormClose.
    int Execute();

    void FormShow();
    void btnNextClick();
    void btnPreviousClick();
    bool FormCloseQuery();
    void FormClose();
    // True when the last.fm page may be left; otherwise the message shows and the focus goes
    // to the edit that needs filling.
    bool ValidateLastFm();
    void cbLastFmClick();
    void cbNotificationsClick();
    void cbHotkeysClick();
    void btnViewHotkeysClick();
    // The message of "View Hotkeys..." for the chosen scheme.
    QString HotkeysText() const;
    void SchemeChosen(int tag);

    int PageIndex() const;

    // The three language arrays, built-in English until the wizard is shown.
    QStringList gAHelloStrings;
    QStringList gAHotkeyStrings;
    QStringList gAHotkeyKeysText;

    std::array<vcl::TPanel*, kPageCount> Pages {};
    vcl::TShape* shpFrame;
    vcl::TButton* btnPrevious;
    vcl::TButton* btnNext;
    vcl::TButton* btnDone;
    vcl::TMemo* memWelcome;
    vcl::TMemo* memCongratulations;
    vcl::TSpeedButton* sbAlbumArt;
    vcl::TSpeedButton* sbLyrics;
    vcl::TSpeedButton* sbArtistInfos;
    vcl::TCheckBox* cbNotifications;
    vcl::TCheckBox* cbHotkeys;
    vcl::TRadioButton* rbZorvaneScheme;
    vcl::TRadioButton* rbWinampScheme;
    vcl::TButton* btnViewHotkeys;
    std::array<vcl::TImage*, 4> imgSchemes {};
    std::array<vcl::TRadioButton*, 4> rbSchemes {};
    vcl::TImage* imgLastFm;
    vcl::TCheckBox* cbLastFm;
    vcl::TLabel* lblUser;
    vcl::TEdit* eUser;
    vcl::TLabel* lblPassword;
    vcl::TEdit* ePassword;
    vcl::TCheckBox* cbUsePlayer;
    vcl::TLabel* lblError;

private:
    void createPages();
    void showPage(int index);
    void showLastFmEdits();
    void storeNotifications();

    TTheaterDialogServices& services_;
};
