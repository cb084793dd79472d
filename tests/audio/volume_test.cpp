// Volume arithmetic of the engine, with and without the system wave volume.

#include "foundation/system/wave_out_volume.h"
#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

using EngineVolume = EngineFixture;

int WaveLeft()
{
    int left = 0;
    int right = 0;
    GetWaveOutVolume(left, right);
    return left;
}

// Asks BASS for the volume of the deck's output channel instead of asking the engine, so the tests
// see what really reached the channel. The null arguments skip the attributes not wanted.
int DeckVolume(TAudioDevice* deck)
{
    bass::DWORD volume = 0;
    bass::BASS_ChannelGetAttributes(deck->GetOutputChannel(), nullptr, &volume, nullptr);
    return static_cast<int>(volume);
}

TEST_F(EngineVolume, WithWaveVolumeTheSystemVolumeCarriesItAndDecksStayFull)
{
    engine->SetVolume(37);
    // 37 % of 65535 is 24247.95, which rounds to 24248.
    EXPECT_EQ(WaveLeft(), 24248);
    EXPECT_EQ(DeckVolume(engine->GetDeck(1)), 100);
}

TEST_F(EngineVolume, AWaveVolumeIsReadBackAsPoints)
{
    // 6553 of 65535 is 9.999 points. It must be rounded to 10, where cutting off the fraction
    // would give 9.
    SetWaveOutVolumeMono(6553);
    engine->ReadWaveVolume(false);
    EXPECT_EQ(engine->GetVolume(), 10);
}

TEST_F(EngineVolume, ALowWaveVolumeIsRaisedToTenWhenAsked)
{
    // 3000 is about 4.6 points and so below ten. Ten points are 6553.5, rounded up to 6554.
    SetWaveOutVolumeMono(3000);
    engine->ReadWaveVolume(true);
    EXPECT_EQ(WaveLeft(), 6554);
}

TEST_F(EngineVolume, WithoutWaveVolumeTheDecksCarryIt)
{
    engine->SetUseWaveVolume(false);
    // Set to full beforehand, so that any write of the system volume by SetVolume would show at
    // the end.
    SetWaveOutVolumeMono(65535);
    engine->SetVolume(37);
    EXPECT_EQ(DeckVolume(engine->GetDeck(1)), 37);
    EXPECT_EQ(WaveLeft(), 65535);
}

struct DeckVolumeCase {
    const char* name;
    bool waveVolume;
    bool muted;
    int expected;
};

class EngineDeckVolume : public EngineFixture, public ::testing::WithParamInterface<DeckVolumeCase> {};

TEST_P(EngineDeckVolume, IsWhatTheDecksGet)
{
    engine->SetUseWaveVolume(GetParam().waveVolume);
    engine->SetVolume(37);
    // Mute comes last and wins in both modes: the decks get 0 whether they stood at 100 or at 37.
    engine->SetMute(GetParam().muted);
    EXPECT_EQ(engine->GetDeckVolume(), GetParam().expected);
    EXPECT_EQ(DeckVolume(engine->GetDeck(0)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineDeckVolume,
                         ::testing::Values(DeckVolumeCase {"wave", true, false, 100},
                                           DeckVolumeCase {"own", false, false, 37},
                                           DeckVolumeCase {"mutedWave", true, true, 0},
                                           DeckVolumeCase {"mutedOwn", false, true, 0}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(EngineVolume, StepsStopAtTheEnds)
{
    engine->SetUseWaveVolume(false);
    engine->SetVolume(95);
    // 95 + 10 would be 105 and 5 - 10 would be -5; both are held at the ends of 0 to 100.
    engine->VolumeUp(10);
    EXPECT_EQ(engine->GetVolume(), 100);
    engine->SetVolume(5);
    engine->VolumeDown(10);
    EXPECT_EQ(engine->GetVolume(), 0);
}

}  // namespace
}  // namespace zv::test
