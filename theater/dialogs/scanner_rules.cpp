/*
 * Builds the group box that edits a multi-album organizer's rules and keeps its controls in step
 * with each other. The constructor creates, names and wires the controls but takes no rules from
 * the organizer, so LoadFromOrganizer has to run before the box shows real settings. After that,
 * edits of the rules pass through changed(), which enables the buttons and refreshes the derived
 * texts, while btnApplyClick copies the controls into the organizer. Reset loads the organizer
 * again; Default alters the organizer itself first. The loading_ flag keeps a load's own control
 * changes from counting as edits.
 */
#include "theater/dialogs/scanner_rules.h"

#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "platform/vcl/page_controls.h"
#include "platform/vcl/placed_control.h"
#include "platform/vcl/range_controls.h"

#include <cmath>

namespace {

// Thresholds are kept as whole hundredths; rounding keeps 0.29 at 29 where truncating the
// product (28.999...) would show, and then store, 28.
int percentOf(double threshold)
{
    return int(std::lround(threshold * 100));
}

}  // namespace

// Belongs to no organizer, so neither Reset nor Default changes it; both just show its present
// value again.
bool gUseWM9ForScanning = false;

// Keeps a reference to the organizer, not a copy, so the organizer must outlive this box.
TScannerRules::TScannerRules(vcl::TComponent* owner, TMultiAlbumSettings& organizer)
    : TGroupBox(owner), organizer_(organizer)
{
    Name = QStringLiteral("grpScannerRules");
    SetCaption(QStringLiteral("Scanner Rules"));
    pcRules = placed(this, new vcl::TPageControl(this), 8, 20, 400, 200);
    cbUseWM9
        = placed(this, new vcl::TCheckBox(this), 418, 20, 174, 20, QStringLiteral("Use WM9 for scanning"));
    cbUseWM9->SetChecked(gUseWM9ForScanning);
    // Takes effect on the click itself. It bypasses changed(), so it neither waits for "Apply" nor
    // enables the buttons.
    cbUseWM9->OnClick = [this](vcl::TComponent*) { gUseWM9ForScanning = cbUseWM9->Checked(); };
    tsFuzzy = new vcl::TTabSheet(pcRules);
    tsFuzzy->SetCaption(QStringLiteral("Fuzzy Compare"));
    tsMultiAlbum = new vcl::TTabSheet(pcRules);
    tsMultiAlbum->SetCaption(QStringLiteral("Multi-Album-Folders"));
    tsVarious = new vcl::TTabSheet(pcRules);
    tsVarious->SetCaption(QStringLiteral("Various Artists"));

    cbAlbumFuzzy = placed(tsFuzzy, new vcl::TCheckBox(this), 8, 8, 250, 20,
                          QStringLiteral("Use fuzzy compare for album names:"));
    tbAlbumFuzzy = placed(tsFuzzy, new vcl::TTrackBar(this), 8, 30, 200, 24);
    // Positions are whole percents, so 60 to 95 stand for thresholds 0.60 to 0.95.
    tbAlbumFuzzy->SetRange(60, 95);
    lblAlbumPercent = placed(tsFuzzy, new vcl::TLabel(this), 215, 32, 40, 20);
    // The sample texts exist only for the comparison on screen; loading and applying leave them
    // alone.
    eAlbum1 = placed(tsFuzzy, new vcl::TEdit(this), 8, 58, 150, 22, QStringLiteral("Sounds of Science"));
    lblAlbumResult = placed(tsFuzzy, new vcl::TLabel(this), 165, 60, 24, 20);
    eAlbum2
        = placed(tsFuzzy, new vcl::TEdit(this), 195, 58, 150, 22, QStringLiteral("The Sounds of Science"));
    cbArtistFuzzy = placed(tsFuzzy, new vcl::TCheckBox(this), 8, 88, 250, 20,
                           QStringLiteral("Use fuzzy compare for artist names:"));
    tbArtistFuzzy = placed(tsFuzzy, new vcl::TTrackBar(this), 8, 110, 200, 24);
    tbArtistFuzzy->SetRange(60, 95);
    lblArtistPercent = placed(tsFuzzy, new vcl::TLabel(this), 215, 112, 40, 20);
    eArtist1 = placed(tsFuzzy, new vcl::TEdit(this), 8, 138, 150, 22, QStringLiteral("Figurine"));
    lblArtistResult = placed(tsFuzzy, new vcl::TLabel(this), 165, 140, 24, 20);
    eArtist2 = placed(tsFuzzy, new vcl::TEdit(this), 195, 138, 150, 22, QStringLiteral("The Figurines"));

    rbOneAlbumPerFolder
        = placed(tsMultiAlbum, new vcl::TRadioButton(this), 8, 8, 380, 20,
                 QStringLiteral("Always create only one album with all files from one folder"));
    rbAlbumPerName = placed(tsMultiAlbum, new vcl::TRadioButton(this), 8, 30, 380, 20,
                            QStringLiteral("Create a new album for each song with a different album name"));
    // A starting choice only: LoadFromOrganizer sets all three radio buttons from the organizer.
    rbAlbumPerName->SetChecked(true);
    rbRules = placed(tsMultiAlbum, new vcl::TRadioButton(this), 8, 52, 380, 20,
                     QStringLiteral("Create one or more albums based on the following rules:"));
    // These two conditions belong to rbRules; changed() disables their four controls while another
    // radio button is chosen.
    cbMinFiles = placed(tsMultiAlbum, new vcl::TCheckBox(this), 24, 76, 70, 20, QStringLiteral("at least"));
    seMinFiles = placed(tsMultiAlbum, new vcl::TSpinEdit(this), 96, 74, 50, 22);
    seMinFiles->SetRange(2, 10);
    placed(tsMultiAlbum, new vcl::TLabel(this), 152, 76, 230, 20,
           QStringLiteral("songs with the same album name"))
        ->Name
        = QStringLiteral("lblMinFiles");
    cbMinPlaytime
        = placed(tsMultiAlbum, new vcl::TCheckBox(this), 24, 102, 70, 20, QStringLiteral("or more than"));
    seMinPlaytime = placed(tsMultiAlbum, new vcl::TSpinEdit(this), 96, 100, 50, 22);
    seMinPlaytime->SetRange(6, 60);
    placed(tsMultiAlbum, new vcl::TLabel(this), 152, 102, 230, 20,
           QStringLiteral("minutes of total play time"))
        ->Name
        = QStringLiteral("lblMinPlaytime");

    placed(tsVarious, new vcl::TLabel(this), 8, 10, 180, 20,
           QStringLiteral("Use 'Various Artists' if less than"))
        ->Name
        = QStringLiteral("lblVariousArtists");
    seVariousArtists = placed(tsVarious, new vcl::TSpinEdit(this), 190, 8, 50, 22);
    // The number counts tenths: 3 out of 10 songs is stored as 0.3, and the range covers 0.2 to
    // 0.9.
    seVariousArtists->SetRange(2, 9);
    placed(tsVarious, new vcl::TLabel(this), 246, 10, 120, 20, QStringLiteral("out of 10 songs"))->Name
        = QStringLiteral("lblVariousOutOf");

    btnApply = placed(this, new vcl::TButton(this), 8, 226, 80, 25, QStringLiteral("Apply"));
    btnReset = placed(this, new vcl::TButton(this), 94, 226, 80, 25, QStringLiteral("Reset"));
    btnDefault = placed(this, new vcl::TButton(this), 180, 226, 80, 25, QStringLiteral("Default"));
    btnApply->OnClick = [this](vcl::TComponent*) { btnApplyClick(); };
    btnReset->OnClick = [this](vcl::TComponent*) { btnResetClick(); };
    btnDefault->OnClick = [this](vcl::TComponent*) { btnDefaultClick(); };

    // The names are the language file's keys.
    const std::pair<vcl::TComponent*, QString> names[]
        = {{cbUseWM9, QStringLiteral("cbUseWM9")},
           {pcRules, QStringLiteral("pcRules")},
           {tsFuzzy, QStringLiteral("tsFuzzy")},
           {tsMultiAlbum, QStringLiteral("tsMultiAlbum")},
           {tsVarious, QStringLiteral("tsVarious")},
           {rbOneAlbumPerFolder, QStringLiteral("rbOneAlbumPerFolder")},
           {rbAlbumPerName, QStringLiteral("rbAlbumPerName")},
           {rbRules, QStringLiteral("rbRules")},
           {cbMinFiles, QStringLiteral("cbMinFiles")},
           {seMinFiles, QStringLiteral("seMinFiles")},
           {cbMinPlaytime, QStringLiteral("cbMinPlaytime")},
           {seMinPlaytime, QStringLiteral("seMinPlaytime")},
           {cbAlbumFuzzy, QStringLiteral("cbAlbumFuzzy")},
           {tbAlbumFuzzy, QStringLiteral("tbAlbumFuzzy")},
           {lblAlbumPercent, QStringLiteral("lblAlbumPercent")},
           {cbArtistFuzzy, QStringLiteral("cbArtistFuzzy")},
           {tbArtistFuzzy, QStringLiteral("tbArtistFuzzy")},
           {lblArtistPercent, QStringLiteral("lblArtistPercent")},
           {eArtist1, QStringLiteral("eArtist1")},
           {eArtist2, QStringLiteral("eArtist2")},
           {lblArtistResult, QStringLiteral("lblArtistResult")},
           {eAlbum1, QStringLiteral("eAlbum1")},
           {eAlbum2, QStringLiteral("eAlbum2")},
           {lblAlbumResult, QStringLiteral("lblAlbumResult")},
           {seVariousArtists, QStringLiteral("seVariousArtists")},
           {btnApply, QStringLiteral("btnApply")},
           {btnReset, QStringLiteral("btnReset")},
           {btnDefault, QStringLiteral("btnDefault")}};
    for (const auto& [component, name] : names)
        component->Name = name;

    // One handler can serve all these controls because changed() works from their present state
    // and needs no sender. It is attached after they all exist: changed() reads radio buttons,
    // sliders and sample texts, so a call from a half-built box would use pointers that are not
    // set yet.
    const vcl::TNotifyEvent change = [this](vcl::TComponent*) { changed(); };
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*> {rbOneAlbumPerFolder, rbAlbumPerName, rbRules, cbMinFiles,
                                                cbMinPlaytime, cbAlbumFuzzy, cbArtistFuzzy})
        control->OnClick = change;
    seMinFiles->OnChange = change;
    seMinPlaytime->OnChange = change;
    seVariousArtists->OnChange = change;
    tbAlbumFuzzy->OnChange = change;
    tbArtistFuzzy->OnChange = change;
    // Editing a sample refreshes the comparison through the same handler. It also enables "Apply"
    // and "Reset", although the texts themselves are not stored.
    for (vcl::TEdit* edit : {eArtist1, eArtist2, eAlbum1, eAlbum2})
        edit->OnChange = change;
}

void TScannerRules::LoadFromOrganizer()
{
    // Without the flag, a handler could run in the middle of the load, when some controls show the
    // organizer's values and others still the old ones.
    loading_ = true;
    cbUseWM9->SetChecked(gUseWM9ForScanning);
    // Two flags become three radio buttons. Enabled false selects one album per folder whatever
    // MaximumAlbumCreation says; with Enabled true, MaximumAlbumCreation decides between an album
    // per name and the rules. Exactly one of the three conditions holds for each pair of values.
    rbOneAlbumPerFolder->SetChecked(!organizer_.Enabled);
    rbAlbumPerName->SetChecked(organizer_.Enabled && organizer_.MaximumAlbumCreation);
    rbRules->SetChecked(organizer_.Enabled && !organizer_.MaximumAlbumCreation);
    cbMinFiles->SetChecked(organizer_.MinResultFileCountEnabled);
    seMinFiles->SetValue(organizer_.MinResultFileCount);
    cbMinPlaytime->SetChecked(organizer_.MinResultPlaytimeEnabled);
    seMinPlaytime->SetValue(organizer_.MinResultPlaytime);
    cbAlbumFuzzy->SetChecked(organizer_.AlbumClosenessEnabled);
    tbAlbumFuzzy->SetPosition(percentOf(organizer_.AlbumCloseness));
    cbArtistFuzzy->SetChecked(organizer_.ArtistClosenessEnabled);
    tbArtistFuzzy->SetPosition(percentOf(organizer_.ArtistCloseness));
    // Rounded like the percentages, since a product just below a whole number would otherwise lose
    // one.
    seVariousArtists->SetValue(int(std::lround(organizer_.VariousArtistsThreshold * 10)));
    // The flag must be cleared before changed(), which returns at once while it is set. That
    // single call updates labels, samples and enabling for the loaded values. It also enables both
    // buttons, so they have to be disabled after it.
    loading_ = false;
    changed();
    btnApply->SetEnabled(false);
    btnReset->SetEnabled(false);
}

void TScannerRules::btnApplyClick()
{
    // The reverse of the load: the first button gives Enabled false, the second sets both flags,
    // the third sets Enabled alone. With the first one chosen, MaximumAlbumCreation is stored as
    // false too.
    organizer_.Enabled = !rbOneAlbumPerFolder->Checked();
    organizer_.MaximumAlbumCreation = rbAlbumPerName->Checked();
    organizer_.MinResultFileCountEnabled = cbMinFiles->Checked();
    organizer_.MinResultFileCount = seMinFiles->Value();
    organizer_.MinResultPlaytimeEnabled = cbMinPlaytime->Checked();
    organizer_.MinResultPlaytime = seMinPlaytime->Value();
    organizer_.AlbumClosenessEnabled = cbAlbumFuzzy->Checked();
    // The divisor is 100.0 because an integer division would give 0 for every position in the
    // range. Position 85 becomes 0.85, which percentOf turns back into 85.
    organizer_.AlbumCloseness = tbAlbumFuzzy->Position() / 100.0;
    organizer_.ArtistClosenessEnabled = cbArtistFuzzy->Checked();
    organizer_.ArtistCloseness = tbArtistFuzzy->Position() / 100.0;
    organizer_.VariousArtistsThreshold = seVariousArtists->Value() / 10.0;
    // Controls and organizer agree now, so nothing is left to apply or take back until the next
    // change.
    btnApply->SetEnabled(false);
    btnReset->SetEnabled(false);
}

void TScannerRules::btnDefaultClick()
{
    // The defaults go straight into the organizer without waiting for "Apply". The load that
    // follows disables both buttons, and a later "Reset" returns to these defaults, not to the
    // rules in force before the click.
    organizer_.SetDefaults();
    LoadFromOrganizer();
}

void TScannerRules::changed()
{
    if (loading_)
        return;
    btnApply->SetEnabled(true);
    btnReset->SetEnabled(true);
    // Only the two conditions follow the third radio button; the sliders and the various-artists
    // number stay enabled whichever is chosen.
    const bool rules = rbRules->Checked();
    for (vcl::TControl* control :
         std::initializer_list<vcl::TControl*> {cbMinFiles, seMinFiles, cbMinPlaytime, seMinPlaytime})
        control->SetEnabled(rules);
    showPercentages();
    compareSamples();
}

void TScannerRules::showPercentages()
{
    for (auto [slider, label] :
         {std::pair {tbAlbumFuzzy, lblAlbumPercent}, std::pair {tbArtistFuzzy, lblArtistPercent}}) {
        // Position 80 reads "80%" on the label and 0.800000 in the hint, the threshold that
        // btnApplyClick would store.
        label->SetCaption(QString::number(slider->Position()) + QLatin1Char('%'));
        slider->SetHint(QString::asprintf("%f", slider->Position() / 100.0));
    }
}

void TScannerRules::compareSamples()
{
    // Both comparisons take their threshold from the slider and not from the organizer, so the
    // effect of a position shows before it is applied. The fuzzy check boxes are not consulted:
    // the samples are compared by threshold even while a box is clear.
    const bool artists
        = SimilarArtistNames(eArtist1->Text(), eArtist2->Text(), 30, 9, tbArtistFuzzy->Position() / 100.0);
    const bool albums
        = SimilarNormalizedTexts(eAlbum1->Text(), eAlbum2->Text(), 30, tbAlbumFuzzy->Position() / 100.0);
    lblArtistResult->SetCaption(artists ? QStringLiteral("=") : QStringLiteral("<>"));
    lblAlbumResult->SetCaption(albums ? QStringLiteral("=") : QStringLiteral("<>"));
}
