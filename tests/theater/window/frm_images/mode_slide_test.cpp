// The main picture's mode switch on the real window, offscreen on the fake clock: going to the
// artist pictures and back, the new picture is not faded but slid over the box in steps that
// reach the screen one by one over 500 ms, and the box ends showing the new mode's frame.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "audio/bass_setup.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/temp_env.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/picture/box.h"
#include "theater/window/picture/painter.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mode_slide_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 2;
constexpr int kRedrawModeSwitch = 16;

class FrmImagesModeSlideTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/slide-music");
        zv::test::WriteNumberedLibrary(root, 0);
        for (int i = 0; i < kAlbums; ++i) {
            const QString folder = root + QStringLiteral("/Artist %1 - Album %1").arg(i);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"),
                               zv::test::toneWav(60 * 8000, {8000, 1, 8}));
        }
    }
    void TearDown() override
    {
        if (window)
            window->Surface().OnPresent = nullptr;
        clock.reset();
        window.reset();
        gSettings->WriteSectionBool(QStringLiteral("Lyrics"), QStringLiteral("DisplayInfos"), true);
        QDir(root).removeRecursively();
    }
    TMainPictureShared& shared() { return window->Parts().MainPictureBox()->Shared(); }

    QString root;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    std::unique_ptr<TFrmImages> window;
    std::optional<vcl::FakeClock> clock;
};

TEST_F(FrmImagesModeSlideTest, TheNewModesPictureSlidesInOverFiveHundredMilliseconds)
{
    ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
    window->PreviewAlbum(nullptr, window->AlbumBrowser()->VisibleAlbums.front(), -1);
    window->Play();
    ASSERT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    // No artist text comes in over the artist pictures: only the slide presents the box.
    painter.ShowArtistInfo = false;
    ASSERT_TRUE(pumpUntil(
        [&] { return shared().LastMode.load() == 1 && shared().FramesInFlight.load() == 0; }, 30000));
    const vcl::TRect box = window->Layout().MainImageRect;
    clock.emplace(1000000);

    struct Present {
        std::int64_t at;
        QImage boxPixels;
    };
    std::vector<Present> presents;
    window->Surface().OnPresent = [&](const QImage& front, const vcl::TRect& rect) {
        if (rect.Left == box.Left && rect.Top == box.Top && rect.Right == box.Right
            && rect.Bottom == box.Bottom)
            presents.push_back({clock->Peek(), front.copy(box.ToQRect())});
    };
    for (const int mode : {2, 1}) {
        SCOPED_TRACE(mode);
        presents.clear();
        ASSERT_TRUE(painter.SetMode(mode));
        window->RedrawScreen(kRedrawModeSwitch, nullptr);
        // A step every 20 ms, each on the screen before the next, for the slide's 500 ms: the
        // slide paces itself on the test's clock, which nothing else moves meanwhile. It runs
        // whole between two looks of the wait, in the window's thread.
        ASSERT_TRUE(pumpUntil([&] {
            return shared().LastMode.load() == mode && shared().FramesInFlight.load() == 0
                && presents.size() >= 3;
        })) << presents.size()
            << " presents of the box";
        std::string times;
        for (const Present& p : presents)
            times += std::to_string(p.at - presents.front().at) + " ";
        SCOPED_TRACE(times);
        EXPECT_GE(presents.size(), 500u / 20 - 1);
        for (std::size_t i = 1; i < presents.size(); ++i) {
            EXPECT_GE(presents[i].at, presents[i - 1].at);
            EXPECT_LE(presents[i].at - presents[i - 1].at, 20);
        }
        EXPECT_GE(presents.back().at - presents.front().at, 500 - 20);
        EXPECT_LE(presents.back().at - presents.front().at, 500);
        // The steps show different pictures as the new one moves in; the last is the new frame.
        EXPECT_TRUE(std::any_of(presents.begin(), presents.end() - 1,
                                [&](const Present& p) { return p.boxPixels != presents.back().boxPixels; }));
        EXPECT_EQ(presents.back().boxPixels, window->Offscreen.Image().copy(box.ToQRect()));
    }
}

}  // namespace mode_slide_test
