/*
 * Writes audio settings to a settings store, loads them, and checks the values that reach the
 * engine and the global silent-output flag. LoadAudioManagerSettings fills the engine it is given,
 * while LoadAudioOutputSettings returns the buffer size and sets gSilentOutput as a side effect.
 * Each test uses a store path of its own, so that values written by one do not show up in another.
 */
#include "audio/audio_settings.h"

#include "audio/bass_setup.h"
#include "foundation/system/settings_store.h"
#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

using EngineSettings = EngineFixture;


TEST_F(EngineSettings, MissingKeysGiveTheTheaterDefaults)
{
    // Nothing is written under this path, so each value read below is the loader's default.
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneAudioDefaults"));
    LoadAudioManagerSettings(settings, *engine);
    EXPECT_TRUE(engine->GetUseWaveVolume());
    EXPECT_TRUE(engine->UseTrackFadeOverUser);
    EXPECT_TRUE(engine->UseTrackFadeOverAuto);
    EXPECT_EQ(engine->FadeOverDurationAuto.load(), 5000);
    EXPECT_EQ(engine->FadeOverDurationUser, 800);
    EXPECT_EQ(engine->GapDetectVolume, 30);
    EXPECT_EQ(engine->GapDetectionStart, 4000);
    EXPECT_EQ(engine->SilenceDetectStart.load(), 2000);
    EXPECT_FALSE(engine->SkipSilence.load());
    EXPECT_TRUE(engine->GetSingleBuffer());
    EXPECT_EQ(LoadAudioOutputSettings(settings), 1500);
    EXPECT_FALSE(gSilentOutput.load());
}

struct ClampCase {
    const char* key;
    int stored;
    int loaded;
};

class EngineSettingsClamp : public EngineFixture, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(EngineSettingsClamp, ValuesOutsideTheirRangeAreClamped)
{
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneAudioClamp"));
    // Replaces the default of true, so the Volume cases are loaded with wave volume off.
    settings.WriteSectionBool(QStringLiteral("AudioManager"), QStringLiteral("UseWaveVolume"), false);
    settings.WriteSectionInteger(QStringLiteral("AudioManager"), QString::fromLatin1(GetParam().key),
                                 GetParam().stored);
    LoadAudioManagerSettings(settings, *engine);
    const QString key = QString::fromLatin1(GetParam().key);
    // Any key other than the first three falls through to GapDetectionStart, so a case with a new
    // key needs a branch here.
    const int loaded = key == QStringLiteral("Volume")  ? engine->GetVolume()
        : key == QStringLiteral("FadeOverDurationAuto") ? engine->FadeOverDurationAuto.load()
        : key == QStringLiteral("FadeOverDurationUser") ? engine->FadeOverDurationUser
                                                        : engine->GapDetectionStart;
    EXPECT_EQ(loaded, GetParam().loaded);
}

// The pairs show both limits of a range, such as 10 to 100 for Volume, where 5 becomes 10 and 120
// becomes 100. Keys repeat, so the stored number is added to keep the test names unique, as in
// Volume_5 and Volume_120.
INSTANTIATE_TEST_SUITE_P(Cases, EngineSettingsClamp,
                         ::testing::Values(ClampCase {"Volume", 5, 10}, ClampCase {"Volume", 120, 100},
                                           ClampCase {"FadeOverDurationAuto", 50, 100},
                                           ClampCase {"FadeOverDurationAuto", 30000, 20000},
                                           ClampCase {"FadeOverDurationUser", 99, 100},
                                           ClampCase {"GapDetectionStart", 100, 200},
                                           ClampCase {"GapDetectionStart", 12000, 10000}),
                         [](const auto& param) {
                             return std::string(param.param.key) + "_" + std::to_string(param.param.stored);
                         });

TEST_F(EngineSettings, SilentOutputIsReadForTheEngineStart)
{
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneAudioSilent"));
    settings.WriteSectionBool(QStringLiteral("AudioManager"), QStringLiteral("SilentOutput"), true);
    settings.WriteSectionInteger(QStringLiteral("AudioManager"), QStringLiteral("BufferSize"), 900);
    EXPECT_EQ(LoadAudioOutputSettings(settings), 900);
    EXPECT_TRUE(gSilentOutput.load());
    // The flag is global and outlives the test; left on, it would break the default test, which
    // expects false after loading, if the loader did not reset it, and would reach later engine
    // starts.
    gSilentOutput.store(false);
}

}  // namespace
}  // namespace zv::test
