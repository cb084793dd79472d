// The theater window's exit animation, offscreen through the real window on the stepped sound
// device and the fake clock: the close fades the playing song out over 800 ms (not the 500 ms
// of the sequence's first fade), the window's opacity falls to nothing and the close ends when
// the animation's time has passed; with the option off the window closes at once.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "platform/bass/bass.h"
#include "platform/bass/output/stepped_output.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/window_system.h"
#include "tests/support/temp_env.h"
#include "theater/views/album_browser.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace exit_animation_window_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 2;
constexpr int kRate = 44100;
constexpr int kBlock = 441;  // 10 ms of the device

class FrmImagesExitAnimationTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = false;
        // An earlier window of this process left its output open.
        bass::BASS_Free();
        bass::UseSteppedOutput(true);
        ASSERT_TRUE(bass::BASS_Init(bass::BASS_DEVICE_NOSOUND, kRate, 0, nullptr, nullptr));
        ASSERT_TRUE(bass::BASS_SetConfig(bass::BASS_CONFIG_UPDATEPERIOD, 0));
        root = zv::test::TempEnv::root() + QStringLiteral("/exit-music");
        QDir(root).removeRecursively();
        zv::test::WriteNumberedLibrary(root, 0);
        for (int i = 0; i < kAlbums; ++i) {
            const QString folder = root + QStringLiteral("/Artist %1 - Album %1").arg(i);
            QDir().mkpath(folder);
            // Long enough to play on through the close.
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(20 * kRate));
        }
    }
    void TearDown() override
    {
        window.reset();
        clock.reset();
        gSettings->WriteSectionBool(QStringLiteral("AlbumAnim"), QStringLiteral("ExitAnim"), false);
        bass::BASS_Free();
        bass::UseSteppedOutput(false);
        QDir(root).removeRecursively();
    }

    void openPlaying(bool exitAnim, int durationMs)
    {
        gSettings->WriteSectionBool(QStringLiteral("AlbumAnim"), QStringLiteral("ExitAnim"), exitAnim);
        gSettings->WriteSectionInteger(QStringLiteral("AlbumAnim"), QStringLiteral("ExitAnimDuration"),
                                       durationMs);
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        window->PreviewAlbum(nullptr, window->AlbumBrowser()->VisibleAlbums.front(), -1);
        window->Play();
        ASSERT_TRUE(stepUntil([] { return gAudioManager.load()->IsPlaying(); }, 10 * kRate));
        // The song sounds at its full level before the close.
        ASSERT_GT(peakOf(playMs(100)), 0.05f);
    }
    template <typename Pred>
    bool stepUntil(Pred done, int limitFrames)
    {
        for (int frames = 0; frames < limitFrames && !done(); frames += kBlock) {
            bass::BASS_Update();
            bass::StepOutput(kBlock);
            QCoreApplication::processEvents();
        }
        return done();
    }
    // What the device plays over the next milliseconds (left side).
    std::vector<float> playMs(int ms)
    {
        std::vector<float> left;
        for (int frames = 0; frames < ms * kRate / 1000; frames += kBlock) {
            bass::BASS_Update();
            const std::vector<float> part = bass::StepOutput(kBlock);
            for (std::size_t i = 0; i < part.size(); i += 2)
                left.push_back(part[i]);
        }
        return left;
    }
    static float peakOf(const std::vector<float>& samples)
    {
        float peak = 0;
        for (const float s : samples)
            peak = std::max(peak, std::abs(s));
        return peak;
    }

    QString root;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

TEST_F(FrmImagesExitAnimationTest, TheCloseFadesTheSongOverEightHundredMillisecondsAndTheWindowOut)
{
    openPlaying(true, 800);
    const float full = peakOf(playMs(50));
    clock.emplace(100000);
    window->FormClose();
    // The close waited for the animation's time, and no longer than one step beyond it.
    EXPECT_GE(clock->Peek() - 100000, 803);
    EXPECT_LE(clock->Peek() - 100000, 803 + 20);
    EXPECT_NEAR(vcl::WindowOpacity(*window->Widget()), 0.0, 0.01);

    // The song falls over 800 ms of what the device plays: past the 500 ms a plain close would
    // take it still sounds, lower than before; after 800 ms it is silent.
    std::vector<float> peaks;
    for (int slice = 0; slice < 10; ++slice)
        peaks.push_back(peakOf(playMs(100)));
    SCOPED_TRACE(testing::PrintToString(peaks));
    EXPECT_LT(peaks[1], full);
    for (int slice = 1; slice < 8; ++slice)
        EXPECT_LE(peaks[std::size_t(slice)], peaks[std::size_t(slice - 1)] + 0.01f) << slice;
    EXPECT_GT(peaks[5], 0.02f) << "still sounding after 500 ms";
    EXPECT_LT(peaks[5], full * 0.6f);
    EXPECT_LT(peaks[8], 0.01f) << "silent after 800 ms";
    EXPECT_LT(peaks[9], 0.01f);
}

// A longer exit animation makes the close wait longer, while the song's fade stays at 800 ms;
// with the option off the close takes no time and the window keeps its opacity.
TEST_F(FrmImagesExitAnimationTest, TheDurationSetsTheClosesWaitAndTheOptionOffClosesAtOnce)
{
    struct Row {
        const char* name;
        bool exitAnim;
        int duration;
        int waitMs;
        double opacity;
    };
    const Row rows[] = {
        {"2000 ms", true, 2000, 2003, 0.0},
        {"off", false, 800, 0, 1.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        openPlaying(row.exitAnim, row.duration);
        clock.emplace(100000);
        window->FormClose();
        EXPECT_GE(clock->Peek() - 100000, row.waitMs);
        EXPECT_LE(clock->Peek() - 100000, row.waitMs + 20);
        EXPECT_NEAR(vcl::WindowOpacity(*window->Widget()), row.opacity, 0.01);
        playMs(900);
        EXPECT_LT(peakOf(playMs(100)), 0.01f) << "the song faded out at the close";
        window.reset();
        clock.reset();
    }
}

}  // namespace exit_animation_window_test
