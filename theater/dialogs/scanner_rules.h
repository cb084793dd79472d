#pragma once

// The library manager's "Scanner Rules" group: the rules by which the scanner turns folders
// into albums, shown from a multi-album organizer and written back only with "Apply". Two
// sample pairs of names show at once whether the sliders' thresholds make them equal.
// Main thread only.

#include "platform/vcl/std_controls.h"

class TMultiAlbumSettings;

namespace vcl {
class TPageControl;
class TTabSheet;
class TTrackBar;
}  // namespace vcl

// "Use WM9 for scanning": a program-wide switch the check box sets. No scan consults it: the
// scanner reads WMA files with its own reader. Main thread only.
extern bool gUseWM9ForScanning;

class TScannerRules : public vcl::TGroupBox {
public:
    TScannerRules(vcl::TComponent* owner, TMultiAlbumSettings& organizer);

    // Fills the controls from the organizer; "Apply" and "Reset" disabled.
    void LoadFromOrganizer();
    // Writes the controls into the organizer.
    void btnApplyClick();
    void btnResetClick() { LoadFromOrganizer(); }
    // The organizer's defaults, then the controls again.
    void btnDefaultClick();

    vcl::TCheckBox* cbUseWM9;
    vcl::TPageControl* pcRules;
    vcl::TTabSheet* tsFuzzy;
    vcl::TTabSheet* tsMultiAlbum;
    vcl::TTabSheet* tsVarious;
    vcl::TRadioButton* rbOneAlbumPerFolder;
    vcl::TRadioButton* rbAlbumPerName;
    vcl::TRadioButton* rbRules;
    vcl::TCheckBox* cbMinFiles;
    vcl::TSpinEdit* seMinFiles;
    vcl::TCheckBox* cbMinPlaytime;
    vcl::TSpinEdit* seMinPlaytime;
    vcl::TCheckBox* cbAlbumFuzzy;
    vcl::TTrackBar* tbAlbumFuzzy;
    vcl::TLabel* lblAlbumPercent;
    vcl::TCheckBox* cbArtistFuzzy;
    vcl::TTrackBar* tbArtistFuzzy;
    vcl::TLabel* lblArtistPercent;
    vcl::TEdit* eArtist1;
    vcl::TEdit* eArtist2;
    vcl::TLabel* lblArtistResult;
    vcl::TEdit* eAlbum1;
    vcl::TEdit* eAlbum2;
    vcl::TLabel* lblAlbumResult;
    vcl::TSpinEdit* seVariousArtists;
    vcl::TButton* btnApply;
    vcl::TButton* btnReset;
    vcl::TButton* btnDefault;

private:
    // Any change: "Apply" and "Reset" enabled, percentages, hints, samples and the rule
    // controls' enabling brought up to date.
    void changed();
    void showPercentages();
    void compareSamples();

    TMultiAlbumSettings& organizer_;
    bool loading_ = false;
};
