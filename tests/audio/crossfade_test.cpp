// The fades of a song change, measured on the stepped device: the old song on the left
// channel only, the new one on the right only, both at constant level, so each channel shows
// one ramp.

#include <cmath>

#include "tests/audio/engine_fixture.h"

namespace zv::test {
namespace {

constexpr std::int16_t kHalfScale = 16384;  // 0.5 of full scale
constexpr float kFull = 0.5f;

// Frames from the start of out until the channel first holds value exactly; -1 if never.
int FirstFrameAt(const std::vector<float>& out, int side, float value)
{
    for (std::size_t f = 0; 2 * f + 1 < out.size(); ++f) {
        if (out[2 * f + static_cast<std::size_t>(side)] == value)
            return static_cast<int>(f);
    }
    return -1;
}

struct FadeCase {
    const char* name;
    bool singleBuffer;
    bool userChange;
    int oldDeck;  // the new song plays on deck 1
    int fadeOutFrames;  // 0: the old song stops at once
    int fadeInFrames;
};

class EngineCrossFade : public EngineFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(EngineCrossFade, RampsHaveTheirLengthsAndAreStraight)
{
    const FadeCase& c = GetParam();
    engine->SetSingleBuffer(c.singleBuffer);
    engine->UseTrackFadeOverUser = true;
    engine->SetUseTrackFadeOverAuto(true);
    engine->SetFadeOverDurationUser(800);
    engine->SetFadeOverDurationAuto(5000);
    const QString oldSong = ConstantWav(QStringLiteral("fade-old.wav"), 12 * 44100, kHalfScale, 0);
    const QString newSong = ConstantWav(QStringLiteral("fade-new.wav"), 12 * 44100, 0, kHalfScale);
    ASSERT_TRUE(engine->PlaySong(c.oldDeck, AsSong(Song(oldSong)), 0, false, -1));
    Collect(44100);
    engine->UserChange = c.userChange;
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(newSong)), 0, false, -1));
    const int longest = std::max(c.fadeOutFrames, c.fadeInFrames);
    const std::vector<float> out = Collect(longest + 4410);
    // The old song: a straight fall to silence over its fade, or silence at once.
    EXPECT_NEAR(FirstFrameAt(out, 0, 0.0f), c.fadeOutFrames, 2);
    for (int quarter = 1; c.fadeOutFrames > 0 && quarter < 4; ++quarter) {
        const int f = c.fadeOutFrames * quarter / 4;
        EXPECT_NEAR(out[2 * static_cast<std::size_t>(f)], kFull * (1.0f - quarter / 4.0f), 0.005f) << f;
    }
    // The new song: a straight rise from silence to full over its fade.
    EXPECT_NEAR(FirstFrameAt(out, 1, kFull), c.fadeInFrames, 2);
    for (int quarter = 1; c.fadeInFrames > 0 && quarter < 4; ++quarter) {
        const int f = c.fadeInFrames * quarter / 4;
        EXPECT_NEAR(out[2 * static_cast<std::size_t>(f) + 1], kFull * quarter / 4.0f, 0.005f) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, EngineCrossFade,
                         ::testing::Values(FadeCase {"UserCrossFade", false, true, 1, 35280, 35280},
                                           FadeCase {"AutomaticCrossFade", false, false, 1, 220500, 220500},
                                           FadeCase {"SingleBufferFadesInOnly", true, true, 1, 0, 8820},
                                           // A change of deck never cross-fades: the preview deck
                                           // goes in 100 ms (single buffer) or at once.
                                           FadeCase {"PreviewDeckLeftInSingleBuffer", true, true, 2, 4410,
                                                     8820},
                                           FadeCase {"PreviewDeckLeftPerFile", false, true, 2, 0, 0}),
                         [](const auto& param) { return std::string(param.param.name); });


struct ResumeCase {
    const char* name;
    // Else the silent deck runs on, and the resume slides it back up where it is.
    bool pausedAfterTheFade;
};

class EngineResume : public EngineFixture, public ::testing::WithParamInterface<ResumeCase> {};

// The window's pause fades the song out (and pauses the deck); its resume starts the deck
// from silence and slides it back to full.
TEST_P(EngineResume, APauseFadesOutAndTheResumeFadesInFromSilence)
{
    constexpr int kFadeOutFrames = 14553;  // 330 ms
    constexpr int kFadeInFrames = 22050;  // 500 ms
    ASSERT_TRUE(engine->PlaySong(
        1, AsSong(Song(ConstantWav(QStringLiteral("pause-fade.wav"), 12 * 44100, kHalfScale, 0))), 0, false,
        -1));
    Collect(44100);
    engine->FadeOutCurrent(330);
    const std::vector<float> fall = Collect(kFadeOutFrames + 4410);
    EXPECT_NEAR(FirstFrameAt(fall, 0, 0.0f), kFadeOutFrames, 2);
    if (GetParam().pausedAfterTheFade)
        engine->PauseDeck(1, false);
    engine->ResumeWithFadeIn(500);
    const std::vector<float> rise = Collect(kFadeInFrames + 4410);
    EXPECT_NEAR(rise[0], 0.0f, 0.005f);
    EXPECT_NEAR(rise[2 * (kFadeInFrames / 2)], kFull / 2, 0.005f);
    EXPECT_NEAR(FirstFrameAt(rise, 0, kFull), kFadeInFrames, 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineResume,
                         ::testing::Values(ResumeCase {"paused", true},
                                           ResumeCase {"runningSilently", false}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace zv::test
