#include "theater/window/options/audio_page.h"

#include "audio/audio_device.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/std_controls.h"
#include "tests/audio/engine_fixture.h"

#include <gtest/gtest.h>

#include <QRadioButton>

// The "Audio" page on the engine itself, playing on the stepped device: switching between
// gapless playback and cross-fading while a song plays goes on at the same second.

namespace {

using zv::test::AsSong;

class AudioPageOnTheEngine : public zv::test::EngineFixture {
protected:
    int playingSecond() { return engine->GetCurrentDeck()->GetPositionSeconds(); }
};

TEST_F(AudioPageOnTheEngine, SwitchingGaplessAndCrossFadeWhileASongPlaysGoesOnAtTheSameSecond)
{
    vcl::TForm sheet(nullptr);
    TAudioManagerOptions options(*engine, [] { return true; });
    TAudioSettings settings;
    TAudioPage page(&sheet, options, settings, nullptr);
    engine->SetSingleBuffer(true);
    ASSERT_TRUE(engine->PlaySong(
        1, AsSong(Song(zv::test::WriteToneWav(QStringLiteral("switch.wav"), 20 * 44100))), 0, false, -1));
    Step(5 * 44100 + 22050);
    ASSERT_EQ(playingSecond(), 5);

    page.rbSFXCrossfade->Button()->click();
    EXPECT_FALSE(engine->GetSingleBuffer());
    EXPECT_EQ(playingSecond(), 5);
    EXPECT_EQ(engine->GetCurrentDeck()->GetState(), TAudioDevice::kPlaying);

    Step(2 * 44100);
    const int second = playingSecond();
    EXPECT_GE(second, 6);
    page.rbSFXGapless->Button()->click();
    EXPECT_TRUE(engine->GetSingleBuffer());
    EXPECT_EQ(playingSecond(), second);
    EXPECT_EQ(engine->GetCurrentDeck()->GetState(), TAudioDevice::kPlaying);
}

// Apply hands the length to the engine and the settings keep what the engine kept.
TEST_F(AudioPageOnTheEngine, ApplyKeepsTheBufferLengthTheEngineTook)
{
    vcl::TForm sheet(nullptr);
    TAudioManagerOptions options(*engine, [] { return true; });
    TAudioSettings settings;
    int writes = 0;
    TAudioPage page(&sheet, options, settings, [&] { ++writes; });
    page.spAudioBufferSize->SetValue(2700);
    page.btnAudioBufferSizeApply->Click();
    EXPECT_EQ(engine->GetBufferLength(), 2700);
    EXPECT_EQ(settings.BufferSize, 2700);
    EXPECT_EQ(writes, 1);
}

}  // namespace
