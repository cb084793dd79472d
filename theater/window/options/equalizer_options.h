#pragma once

// The equalizer and automatic-gain controls of the "Audio" options: ten vertical bars (0 at the
// top gives +15 dB, 30 at the bottom -15 dB), the equalizer switch, its reset, and the
// automatic gain of the album deck (1) and the playlist deck (0). They keep the settings' "FX"
// values and hand every change to the engine; nothing reaches the engine before the window's
// first show is done, when ApplyToEngine sends all of it once. Window thread only.

#include "theater/window/base/settings.h"

// The settings' "FX" values.
using TEffectsSettings = decltype(TTheaterSettings::FX);

// What the controls reach of the engine (TAudioManager and its decks).
class TEqualizerEngine {
public:
    virtual ~TEqualizerEngine() = default;
    virtual bool FirstShowDone() const = 0;
    virtual void SetEqualizerBand(int band, float gainDb) = 0;
    virtual void SetEqualizerEnabled(bool on) = 0;
    virtual void SetAutoGain(int deck, bool on) = 0;  // TAudioDevice.SetAutoGain of the deck
};

inline constexpr int kEqualizerMaxPosition = 30;

// 15 - position, the position kept to 0..30.
int EqualizerGainOfPosition(int position);

class TEqualizerOptions {
public:
    TEqualizerOptions(TEqualizerEngine& engine, TEffectsSettings& settings);

    // At the first show, after the settings were read: the switch, every band and the
    // automatic gain of each deck whose box is checked.
    void ApplyToEngine();

    void tbEQChange(int band, int position);
    void cbEqualizerClick(bool on);
    void btnEqualizerResetClick();  // every band 0 dB, every bar in the middle
    // deck: the box's tag (1 the album deck, 0 the playlist deck).
    void cbAmplifyClick(int deck, bool on);

private:
    TEqualizerEngine& engine_;
    TEffectsSettings& settings_;
};
