/*
 * Drives TEqualizerOptions by calling its handlers directly and checks two places after each step:
 * the engine double, which stores what it was sent, and the TEffectsSettings that the options
 * object shares by reference. Handlers pass changes on only once the engine reports its first show
 * as done; ApplyToEngine sends the stored state regardless of that flag.
 */
#include "theater/window/options/equalizer_options.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

// The equalizer bars, switch and reset and the automatic gain boxes on a recording engine.

namespace {

class TRecordingEqualizerEngine : public TEqualizerEngine {
public:
    bool Shown = true;
    bool Enabled = false;
    std::array<float, kEqualizerBands> Bands {};
    // A map rather than an array, so a deck that was never sent is absent and differs from one
    // sent false.
    std::map<int, bool> AutoGain;
    int Calls = 0;

    bool FirstShowDone() const override { return Shown; }
    void SetEqualizerBand(int band, float gainDb) override
    {
        ++Calls;
        Bands[std::size_t(band)] = gainDb;
    }
    void SetEqualizerEnabled(bool on) override
    {
        ++Calls;
        Enabled = on;
    }
    void SetAutoGain(int deck, bool on) override
    {
        ++Calls;
        AutoGain[deck] = on;
    }
};

TEST(EqualizerOptions, ABarsPositionGivesItsBandsGain)
{
    struct Case {
        int position;
        int gain;
    };
    // The gain is 15 minus the position, with positions held to 0..30: 7 gives 8, -4 counts as 0
    // and gives 15, 99 counts as 30 and gives -15.
    const Case cases[] = {{0, 15}, {30, -15}, {15, 0}, {7, 8}, {-4, 15}, {99, -15}};
    for (const Case& c : cases)
        EXPECT_EQ(EqualizerGainOfPosition(c.position), c.gain) << c.position;

    TRecordingEqualizerEngine engine;
    TEffectsSettings settings;
    TEqualizerOptions options(engine, settings);
    options.tbEQChange(0, 0);
    options.tbEQChange(9, 30);
    EXPECT_EQ(engine.Bands[0], 15.0f);
    EXPECT_EQ(engine.Bands[9], -15.0f);
    EXPECT_EQ(settings.EQ[0], 0);
    EXPECT_EQ(settings.EQ[9], 30);

    options.btnEqualizerResetClick();
    for (int band = 0; band < kEqualizerBands; ++band) {
        EXPECT_EQ(engine.Bands[std::size_t(band)], 0.0f) << band;
        EXPECT_EQ(settings.EQ[std::size_t(band)], 15) << band;
    }
}

TEST(EqualizerOptions, TheFirstShowSendsTheStoredStateOnceAndNothingComesBefore)
{
    TRecordingEqualizerEngine engine;
    engine.Shown = false;
    TEffectsSettings settings;
    settings.UseEqualizer = true;
    settings.EQ = {0, 3, 6, 9, 12, 15, 18, 21, 24, 30};
    settings.AmplifyAlbums = true;
    TEqualizerOptions options(engine, settings);

    // Loading the controls before the first show reaches neither the engine nor the settings.
    options.tbEQChange(2, 30);
    options.cbEqualizerClick(false);
    options.cbAmplifyClick(0, true);
    EXPECT_EQ(engine.Calls, 0);
    EXPECT_EQ(settings.EQ[2], 6);

    // Shown is still false here, yet the state goes out. Position 3 becomes 12 dB, and deck 0,
    // whose box is off, gets no call at all.
    options.ApplyToEngine();
    EXPECT_TRUE(engine.Enabled);
    EXPECT_EQ(engine.Bands[1], 12.0f);
    EXPECT_EQ(engine.Bands[9], -15.0f);
    EXPECT_EQ(engine.AutoGain, (std::map<int, bool> {{1, true}}));

    engine.Shown = true;
    options.cbAmplifyClick(0, true);
    options.cbEqualizerClick(false);
    EXPECT_EQ(engine.AutoGain, (std::map<int, bool> {{0, true}, {1, true}}));
    EXPECT_TRUE(settings.AmplifyPlaylists);
    EXPECT_FALSE(engine.Enabled);
    EXPECT_FALSE(settings.UseEqualizer);
}

}  // namespace
