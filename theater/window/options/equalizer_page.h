#pragma once

// The "Audio" options page's equalizer controls: the switch, ten vertical bars (80 Hz to
// 14 kHz; the top is +15 dB), the reset and the automatic gain of each deck. The bars show the
// settings' "FX" values; what a control does is TEqualizerOptions' (options/equalizer_options.h).
// Window thread only.

#include "theater/window/options/equalizer_options.h"

#include <array>

namespace vcl {
class TButton;
class TCheckBox;
class TTrackBar;
class TWinControl;
}  // namespace vcl

class TEqualizerPage {
public:
    // The controls are made on `parent` (owned by it).
    TEqualizerPage(vcl::TWinControl* parent, TEqualizerOptions& options, const TEffectsSettings& settings);

    vcl::TCheckBox* cbEqualizer;
    std::array<vcl::TTrackBar*, kEqualizerBands> tbEQ {};  // tbEQ1 .. tbEQ10, tags 0 .. 9
    vcl::TButton* btnEqualizerReset;
    vcl::TCheckBox* cbAmplifyAlbums;  // tag 1: the album deck
    vcl::TCheckBox* cbAmplifyPlaylists;  // tag 0: the playlist deck

    // The controls from the settings, without reaching the engine.
    void ShowSettings();

private:
    TEqualizerOptions& options_;
    const TEffectsSettings& settings_;
    bool loading_ = false;
};
