// The built theater at 1920 x 1080 under a window manager (openbox), started maximised as the
// user left it: F11 takes it to full screen and F11 again brings it back maximised, drawn whole
// at its maximised size: no black band where the window lies and no copy of a smaller layout.
// Screenshots go to the build folder (theater-screens/theater-full-screen-*.png).

#include "foundation/system/settings_store.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace theater_full_screen_xvfb {

using zv::test::pumpUntil;

const QRgb kCover = qRgb(230, 150, 20);

class TheaterFullScreenOnXvfb : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startWindowManager();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString folder = zv::test::TempEnv::root() + QStringLiteral("/music/Amber Artist - Album");
        ASSERT_TRUE(QDir().mkpath(folder));
        zv::test::writeAll(folder + QStringLiteral("/01 Song.wav"), zv::test::toneWav(44100));
        QImage cover(300, 300, QImage::Format_RGB32);
        cover.fill(kCover);
        ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
        makeKnownLibrary(zv::test::TempEnv::root() + QStringLiteral("/music"));
        // The user left the theater maximised.
        TkxIniFile(gRegistryRoot)
            .WriteSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("Maximized"), 1);
    }

    // The window manager's state of the window, as it reports it (_NET_WM_STATE).
    bool inState(const QString& id, const char* state) { return windowProperty(id, kState).contains(state); }

    // The first square of `side` pixels inside the rectangle, on a grid of that step, that is
    // all black on the screen: where the window shows nothing of what it drew.
    static std::optional<QPoint> blackSquare(const QImage& screen, const QRect& rect, int side)
    {
        const QRect inside = rect.intersected(screen.rect());
        for (int top = inside.top(); top + side <= inside.bottom(); top += side)
            for (int left = inside.left(); left + side <= inside.right(); left += side) {
                bool black = true;
                for (int y = top; black && y < top + side; y += 4)
                    for (int x = left; black && x < left + side; x += 4)
                        black = zv::test::NearColor(screen.pixel(x, y), qRgb(0, 0, 0), 8);
                if (black)
                    return QPoint(left, top);
            }
        return std::nullopt;
    }

    static inline const QString kState = QStringLiteral("_NET_WM_STATE");
};

TEST_F(TheaterFullScreenOnXvfb, FullScreenAndBackLeavesTheWindowMaximisedAndDrawnWhole)
{
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();
    ASSERT_TRUE(awaitColors(id, QStringLiteral("full-screen-1-start"), {kCover})[0].has_value())
        << "the album's cover does not show";
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(pumpUntil([&] { return inState(id, "_NET_WM_STATE_MAXIMIZED_VERT"); }, kWaitMs))
        << "the theater left maximised does not start maximised: " << windowProperty(id, kState).constData();
    const QRect maximised = geometry(id);

    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    ASSERT_TRUE(pumpUntil([&] { return inState(id, "_NET_WM_STATE_FULLSCREEN"); }, kWaitMs))
        << windowProperty(id, kState).constData();
    ASSERT_TRUE(pumpUntil([&] { return geometry(id) == QRect(0, 0, 1920, 1080); }, kWaitMs));
    screenshot(QStringLiteral("full-screen-2-full"));

    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("F11")}));
    ASSERT_TRUE(pumpUntil(
        [&] {
            return !inState(id, "_NET_WM_STATE_FULLSCREEN") && inState(id, "_NET_WM_STATE_MAXIMIZED_VERT")
                && inState(id, "_NET_WM_STATE_MAXIMIZED_HORZ");
        },
        kWaitMs))
        << windowProperty(id, kState).constData();
    EXPECT_TRUE(pumpUntil([&] { return geometry(id) == maximised; }, kWaitMs))
        << "back at " << geometry(id).width() << " x " << geometry(id).height() << ", maximised at "
        << maximised.width() << " x " << maximised.height();

    // The repaint after a size change comes half a second after the last one: the window must
    // then show what it drew over all of itself.
    std::optional<QPoint> black;
    QImage shown;
    EXPECT_TRUE(pumpUntil(
        [&] {
            shown = screenshot(QStringLiteral("full-screen-3-back"));
            black = blackSquare(shown, geometry(id), 40);
            return !shown.isNull() && !black.has_value();
        },
        kWaitMs))
        << "the window shows black at " << black.value_or(QPoint()).x() << ", "
        << black.value_or(QPoint()).y();
    // The layout of the whole window: the cover shows once, in the lower half of the window's
    // width as it is now (a stale small layout puts it in the top left corner only).
    const std::optional<QPoint> cover = colorPlaces(shown, geometry(id), {kCover})[0];
    EXPECT_TRUE(cover.has_value()) << "the album's cover does not show in the window's lower half";
    EXPECT_TRUE(quit()) << theater.readAll().toStdString();
}

}  // namespace theater_full_screen_xvfb
