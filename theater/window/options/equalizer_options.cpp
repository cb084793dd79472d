/*
 * Turns bar positions into gains and passes each accepted change first to the settings record,
 * then to the engine. A change that comes before FirstShowDone reaches neither, so the stored
 * values stay intact until ApplyToEngine sends them.
 */
#include "theater/window/options/equalizer_options.h"

#include <algorithm>

namespace {

constexpr int kMiddle = kEqualizerMaxPosition / 2;

}  // namespace

int EqualizerGainOfPosition(int position)
{
    // Position 0 gives 15, 20 gives -5, and 40 is first cut to 30 and gives -15.
    return kMiddle - std::clamp(position, 0, kEqualizerMaxPosition);
}

TEqualizerOptions::TEqualizerOptions(TEqualizerEngine& engine, TEffectsSettings& settings)
    : engine_(engine), settings_(settings)
{}

void TEqualizerOptions::ApplyToEngine()
{
    engine_.SetEqualizerEnabled(settings_.UseEqualizer);
    for (int band = 0; band < kEqualizerBands; ++band)
        engine_.SetEqualizerBand(band, float(EqualizerGainOfPosition(settings_.EQ[std::size_t(band)])));
    // Automatic gain is only switched on here; a deck whose box is unchecked gets no call.
    if (settings_.AmplifyAlbums)
        engine_.SetAutoGain(1, true);
    if (settings_.AmplifyPlaylists)
        engine_.SetAutoGain(0, true);
}

void TEqualizerOptions::tbEQChange(int band, int position)
{
    if (!engine_.FirstShowDone() || band < 0 || band >= kEqualizerBands)
        return;
    settings_.EQ[std::size_t(band)] = std::clamp(position, 0, kEqualizerMaxPosition);
    // The raw position will do, since the conversion clamps it just as the line above does.
    engine_.SetEqualizerBand(band, float(EqualizerGainOfPosition(position)));
}

void TEqualizerOptions::cbEqualizerClick(bool on)
{
    if (!engine_.FirstShowDone())
        return;
    settings_.UseEqualizer = on;
    engine_.SetEqualizerEnabled(on);
}

void TEqualizerOptions::btnEqualizerResetClick()
{
    if (!engine_.FirstShowDone())
        return;
    for (int band = 0; band < kEqualizerBands; ++band) {
        settings_.EQ[std::size_t(band)] = kMiddle;
        engine_.SetEqualizerBand(band, 0.0f);
    }
}

void TEqualizerOptions::cbAmplifyClick(int deck, bool on)
{
    // Other deck numbers must stop here, because the choice below would take them for the playlist
    // deck.
    if (!engine_.FirstShowDone() || (deck != 0 && deck != 1))
        return;
    (deck == 1 ? settings_.AmplifyAlbums : settings_.AmplifyPlaylists) = on;
    engine_.SetAutoGain(deck, on);
}
