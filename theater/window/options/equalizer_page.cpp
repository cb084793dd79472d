/*
 * Lays out the equalizer controls, fills them from the settings and forwards what the user does to
 * TEqualizerOptions. The page only reads the settings record; TEqualizerOptions writes it, so both
 * must be given the same one or a reset would show old positions. The loading_ flag tells a bar
 * moved by ShowSettings from one moved by the user.
 */
#include "theater/window/options/equalizer_page.h"

#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/options/page_controls.h"

using vcl::Bounds;

namespace {

// The index is the band number handed to the engine, so the order must stay that of the bands.
constexpr std::array<const char*, kEqualizerBands> kBandNames
    = {"80Hz", "160Hz", "300Hz", "600Hz", "1kHz", "3kHz", "6kHz", "10kHz", "12kHz", "14kHz"};

}  // namespace

TEqualizerPage::TEqualizerPage(vcl::TWinControl* parent, TEqualizerOptions& options,
                               const TEffectsSettings& settings)
    : options_(options), settings_(settings)
{
    cbEqualizer = MakeOptionControl<vcl::TCheckBox>(parent, "cbEqualizer", Bounds(8, 8, 120, 22),
                                                    QStringLiteral("Equalizer"));
    for (int band = 0; band < kEqualizerBands; ++band) {
        // Bars are 36 wide and 44 apart: band 0 starts at 8, band 9 at 8 + 9 * 44 = 404.
        const int left = 8 + band * 44;
        const QByteArray name = "tbEQ" + QByteArray::number(band + 1);
        auto* bar = MakeOptionControl<vcl::TTrackBar>(parent, name.constData(), Bounds(left, 36, 36, 150));
        bar->SetOrientation(vcl::TTrackBarOrientation::trVertical);
        bar->SetRange(0, kEqualizerMaxPosition);
        bar->Tag = band;
        // The flag is read at the time of the change, so a position set by ShowSettings is neither
        // stored nor sent again.
        bar->OnChange = [this, bar](vcl::TComponent*) {
            if (!loading_)
                options_.tbEQChange(bar->Tag, bar->Position());
        };
        MakeOptionControl<vcl::TLabel>(parent, "", Bounds(left - 2, 190, 42, 18),
                                       QString::fromLatin1(kBandNames[size_t(band)]));
        tbEQ[size_t(band)] = bar;
    }
    btnEqualizerReset = MakeOptionControl<vcl::TButton>(parent, "btnEqualizerReset", Bounds(8, 214, 80, 26),
                                                        QStringLiteral("Reset"));
    auto* gain = MakeOptionControl<vcl::TGroupBox>(parent, "gbAutoGain", Bounds(8, 248, 440, 74),
                                                   QStringLiteral("Automatic Gain"));
    cbAmplifyAlbums = MakeOptionControl<vcl::TCheckBox>(gain, "cbAmplifyAlbums", Bounds(12, 20, 400, 22),
                                                        QStringLiteral("Artist Playlist (left side)"));
    cbAmplifyAlbums->Tag = 1;
    cbAmplifyPlaylists = MakeOptionControl<vcl::TCheckBox>(
        gain, "cbAmplifyPlaylists", Bounds(12, 44, 400, 22), QStringLiteral("Custom Playlist (right side)"));
    cbAmplifyPlaylists->Tag = 0;

    // Runs before the click handlers below are assigned, so filling the boxes for the first time
    // cannot call them.
    ShowSettings();
    cbEqualizer->OnClick = [this](vcl::TComponent*) {
        // The bars follow the box even when options_ ignores the click because the first show is
        // not done.
        for (vcl::TTrackBar* bar : tbEQ)
            bar->SetEnabled(cbEqualizer->Checked());
        options_.cbEqualizerClick(cbEqualizer->Checked());
    };
    btnEqualizerReset->OnClick = [this](vcl::TComponent*) {
        options_.btnEqualizerResetClick();
        // Reads back what the reset has just stored. If the reset was ignored, the bars return to
        // the stored positions.
        ShowSettings();
    };
    for (vcl::TCheckBox* box : {cbAmplifyAlbums, cbAmplifyPlaylists})
        box->OnClick = [this, box](vcl::TComponent*) { options_.cbAmplifyClick(box->Tag, box->Checked()); };
}

void TEqualizerPage::ShowSettings()
{
    loading_ = true;
    cbEqualizer->SetChecked(settings_.UseEqualizer);
    for (int band = 0; band < kEqualizerBands; ++band) {
        tbEQ[size_t(band)]->SetPosition(settings_.EQ[size_t(band)]);
        tbEQ[size_t(band)]->SetEnabled(settings_.UseEqualizer);
    }
    cbAmplifyAlbums->SetChecked(settings_.AmplifyAlbums);
    cbAmplifyPlaylists->SetChecked(settings_.AmplifyPlaylists);
    loading_ = false;
}
