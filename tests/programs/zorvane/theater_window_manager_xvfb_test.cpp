// A new user's theater on a desktop with a window manager (openbox, on an X server of its own),
// run from an installation as scripts/run.sh leaves one: the first-run wizard, the empty-library
// message and the library manager lead to three albums; a click on the album search box and
// "pink" typed there hide the album whose artist only begins alike ("Pinup"); Alt+F4, which the window
// manager turns into a close request, ends the theater with status 0 and its settings written.
// A second user, with a home of their own, then starts the same installation and finds it sound.
// Screenshots go to the build folder (theater-screens/theater-wm-*.png).

#include "foundation/process/instance_lookup.h"
#include "foundation/system/settings_store.h"
#include "tests/programs/zorvane/theater_on_xvfb.h"
#include "tests/support/build_install.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace theater_window_manager_xvfb {

using zv::test::pumpUntil;

const QRgb kPink = qRgb(240, 80, 200);
const QRgb kBlue = qRgb(40, 70, 230);
const QRgb kGrey = qRgb(150, 150, 150);

// "Pinup" holds "pin" but not "pink": a search that lost or doubled a letter shows another row.
const struct {
    const char* folder;
    QRgb color;
} kAlbums[] = {
    {"Pink Singer - Roses", kPink},
    {"Pinup Band - Sky", kBlue},
    {"Grey Band - Stone", kGrey},
};

class TheaterUnderWindowManager : public zv::test::TheaterOnXvfb {
protected:
    void SetUp() override
    {
        TheaterOnXvfb::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        startWindowManager();
        if (IsSkipped() || HasFatalFailure())
            return;
        install();
    }
    void TearDown() override
    {
        TheaterOnXvfb::TearDown();
        // The tray the installed theater started has no tray host here: it ends with the theater.
        pumpUntil([] { return FindTrayWindow() == 0; });
    }

    // The programs installed into a prefix of the test's (cmake --install), then the installer's
    // work done by this user; the theater runs from there.
    void install()
    {
        const QString prefix = zv::test::TempEnv::root() + QStringLiteral("/installed");
        const QString failed = zv::test::installBuild(prefix, env);
        ASSERT_TRUE(failed.isEmpty()) << failed.toStdString();
        program = prefix + QStringLiteral("/lib/zorvane/Zorvane");
    }

    void makeMusic()
    {
        music = zv::test::TempEnv::root() + QStringLiteral("/music");
        for (const auto& album : kAlbums) {
            const QString folder = music + QLatin1Char('/') + QString::fromLatin1(album.folder);
            ASSERT_TRUE(QDir().mkpath(folder));
            zv::test::writeAll(folder + QStringLiteral("/01 Song.wav"), zv::test::toneWav(44100));
            QImage cover(300, 300, QImage::Format_RGB32);
            cover.fill(album.color);
            ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
        }
    }

    // Which of the albums' colours show in the lower half of the window.
    std::vector<bool> shownColors(const QString& id, const QString& name)
    {
        std::vector<QRgb> colors;
        for (const auto& album : kAlbums)
            colors.push_back(album.color);
        std::vector<bool> shown;
        for (const std::optional<QPoint>& place : colorPlaces(screenshot(name), geometry(id), colors))
            shown.push_back(place.has_value());
        return shown;
    }

    // The first line below the window's middle where nearly every pixel differs from the
    // browser's background: the top of the filter row.
    std::optional<int> filterRowTop(const QImage& screen, const QRect& frame)
    {
        const int left = frame.left() + frame.width() / 8, right = frame.right() - frame.width() / 8;
        const int middle = frame.top() + frame.height() / 2;
        const QRgb main = screen.pixel(frame.left() + frame.width() * 3 / 4, middle);
        for (int y = middle; y < frame.bottom(); ++y) {
            int differing = 0;
            for (int x = left; x < right; ++x)
                differing += zv::test::NearColor(screen.pixel(x, y), main, 12) ? 0 : 1;
            if (differing * 10 > (right - left) * 9)
                return y;
        }
        return std::nullopt;
    }

    QString music;
};

TEST_F(TheaterUnderWindowManager, ANewUsersSearchAltF4AndASecondUsersStart)
{
    makeMusic();
    ASSERT_FALSE(HasFatalFailure());
    const QString id = start();
    ASSERT_FALSE(id.isEmpty()) << theater.readAll().toStdString();

    // The wizard with its defaults, the empty-library message, the library manager.
    ASSERT_TRUE(awaitControl(QStringLiteral("push button"), QStringLiteral("Next >>")).has_value())
        << "the first-run wizard did not open";
    for (int page = 1; page <= 5; ++page)
        ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Next >>")))
            << "page " << page;
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Done")));
    ASSERT_FALSE(server.visibleWindowNamed(QStringLiteral("^Music-Library-Management$"), kWaitMs).isEmpty())
        << "the empty-library message did not follow the wizard";
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("OK")));
    const QString libraryManager
        = server.visibleWindowNamed(QStringLiteral("^Manage Music Library$"), kWaitMs);
    ASSERT_FALSE(libraryManager.isEmpty()) << "the library manager did not open";
    const std::optional<QPoint> setPath
        = awaitControl(QStringLiteral("push button"), QStringLiteral("Set Path"));
    ASSERT_TRUE(setPath.has_value());
    ASSERT_TRUE(server.click(*setPath - QPoint(142, 0)));
    ASSERT_TRUE(
        server.xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), music}));
    ASSERT_TRUE(server.click(*setPath));
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Add")));
    ASSERT_TRUE(
        awaitControl(QStringLiteral("label"), QStringLiteral("Albums added: 3 removed: 0 updated: 0 same: 0"))
            .has_value())
        << "the scan did not count the three albums";
    ASSERT_TRUE(clickControl(QStringLiteral("push button"), QStringLiteral("Close")));

    std::vector<bool> shown;
    ASSERT_TRUE(pumpUntil(
        [&] {
            shown = shownColors(id, QStringLiteral("wm-1-albums"));
            return shown == std::vector<bool> {true, true, true};
        },
        kWaitMs))
        << "the three albums' covers do not show";
    const QRect frame = geometry(id);

    // A click on the search box (right of the search button at the filter row's left), "pink".
    const std::optional<int> rowTop = filterRowTop(screenshot(QStringLiteral("wm-2-row")), frame);
    ASSERT_TRUE(rowTop.has_value()) << "no filter row below the browser";
    ASSERT_TRUE(server.click(QPoint(frame.left() + 80, *rowTop + 12)));
    ASSERT_TRUE(server.xdotool(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), QStringLiteral("pink")}));
    bool blueShown = true;
    // The search leaves the pink album (shown with its song list over its cover) and hides the
    // blue one ("Pinup"), which a search for "pin" would keep.
    EXPECT_TRUE(pumpUntil(
        [&] {
            blueShown = colorPlaces(screenshot(QStringLiteral("wm-3-pink")), frame, {kBlue})[0].has_value();
            return !blueShown;
        },
        kWaitMs))
        << "after \"pink\" the blue album still shows";

    // Alt+F4 on the active theater: the window manager asks it to close.
    ASSERT_TRUE(server.xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id}));
    ASSERT_TRUE(server.xdotool({QStringLiteral("key"), QStringLiteral("alt+F4")}));
    ASSERT_TRUE(pumpUntil([&] { return theater.state() == QProcess::NotRunning; }, kWaitMs))
        << "Alt+F4 did not end the theater";
    EXPECT_EQ(theater.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(theater.exitCode(), 0) << theater.readAll().toStdString();
    TkxIniFile settings(gRegistryRoot);
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 0), 1);
    settings.SetSection(QStringLiteral("Start Directories"));
    EXPECT_EQ(settings.ReadStringValue(QStringLiteral("0"), QString()), music);
    EXPECT_GT(settings.ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiRight"), 0), 0);

    // A second user of the same installation: a home, settings and data folders of their own.
    const QString home = zv::test::TempEnv::root() + QStringLiteral("/second-user");
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QString second = start();
    const QByteArray said = theater.readAll();
    EXPECT_FALSE(said.contains("installation is corrupt")) << said.constData();
    EXPECT_FALSE(second.isEmpty()) << said.constData();
    EXPECT_TRUE(awaitControl(QStringLiteral("push button"), QStringLiteral("Next >>")).has_value())
        << "the second user's first start opens the first-run wizard";
    screenshot(QStringLiteral("wm-4-second-user"));
    theater.kill();
    theater.waitForFinished(5000);
}

}  // namespace theater_window_manager_xvfb
