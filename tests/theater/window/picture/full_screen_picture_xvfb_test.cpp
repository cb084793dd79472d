// The full-screen picture view on an X server of its own, stepped with the pointer as a user
// steps it: the test program runs itself again there (Qt on the server) with the real window,
// plays an album with two pictures, opens the view and clicks its right arrow with xdotool; a
// screenshot of the server then shows the second picture where the view shows its picture.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "covers/manager/main_picture.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xdotool_moves.h"
#include "tests/support/xvfb.h"
#include "tests/theater/window/wizard_asked.h"
#include "theater/views/album_browser.h"
#include "theater/window/base/screen_layout.h"
#include "theater/window/picture/painter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other window tests.
namespace picture_view_on_xvfb {

constexpr char kChildVariable[] = "ZV_PICTURE_VIEW_ON_XVFB";
constexpr int kLimitMs = 60000;
constexpr QRgb kCoverColor = qRgb(220, 140, 20);
constexpr QRgb kSecondColor = qRgb(40, 200, 200);

bool xdotool(const QStringList& arguments)
{
    return zv::test::RunXdotoolHere(arguments);
}

TEST(FullScreenPictureOnXvfb, AClickOnTheRightArrowShowsTheSecondPicture)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) {
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 3 * kLimitMs);
        return;
    }
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/picture-view-music");
    QDir(root).removeRecursively();
    QFile::remove(TAlbumDiskCache::DefaultPath());
    const QString folder = root + QStringLiteral("/Amber - First");
    QDir().mkpath(folder);
    zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(60 * 8000, {8000, 1, 8}));
    // Two pictures of their own colours and sizes (files of one size count as one picture).
    QImage cover(200, 200, QImage::Format_RGB32);
    cover.fill(kCoverColor);
    ASSERT_TRUE(cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95));
    QImage second(340, 340, QImage::Format_RGB32);
    second.fill(kSecondColor);
    ASSERT_TRUE(second.save(folder + QStringLiteral("/cd.jpg"), "JPG", 95));
    gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);

    // The run is this account's first start: the script answers the first-run wizard, which
    // would otherwise take the clicks meant for the window.
    vcl::ScriptedPrompt wizard;
    auto window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
    window->Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->FirstShowDone(); }, kLimitMs));
    ASSERT_TRUE(zv::test::pumpUntil(
        [&] { return window->Widget()->windowHandle() && window->Widget()->windowHandle()->isExposed(); },
        kLimitMs));
    const int before = window->ScanMerge()->FinishedCount();
    ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, kLimitMs));
    ASSERT_TRUE(
        zv::test::pumpUntil([&] { return !window->AlbumBrowser()->VisibleAlbums.empty(); }, kLimitMs));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return AskedForTheWizard(wizard); }, kLimitMs));

    TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
    window->PreviewAlbum(nullptr, album, -1);
    window->Play();
    ASSERT_TRUE(zv::test::pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, kLimitMs));
    TMainPicture& main = *window->MainPicture();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return main.GetMainPictureCount() == 2; }, kLimitMs));
    TMainPicturePainter& painter = *window->Parts().MainPicturePainter();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return painter.ToggleFullscreenPic(); }, kLimitMs));
    const int first = painter.FullScreen.Index();
    const QString secondFile = painter.FullScreen.Files().value(1 - first);
    const QRgb expected
        = QFileInfo(secondFile).fileName() == QStringLiteral("cd.jpg") ? kSecondColor : kCoverColor;

    // The right arrow, clicked with the server's pointer in the focused window.
    const QRect picture = painter.FullScreen.PictureRect();
    const int reach = TMainPicturePainter::kFullScreenArrowSize / 2;
    const QPoint arrow = window->Surface().mapToGlobal(
        QPoint(window->ClientWidth() - kTheaterMargin - reach, picture.center().y()));
    ASSERT_TRUE(xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                         QString::number(window->Widget()->winId())}));
    ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(arrow.x()),
                         QString::number(arrow.y())}));
    ASSERT_TRUE(xdotool({QStringLiteral("click"), QStringLiteral("1")}));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return painter.FullScreen.Index() == 1 - first; }, kLimitMs));
    EXPECT_TRUE(painter.IsFullScreenPic()) << "the click on the arrow closed the view";

    // What the server shows: the second picture in the middle of the screen's window.
    const QPoint centre = window->Surface().mapToGlobal(painter.FullScreen.PictureRect().center());
    QScreen* screen = window->Widget()->windowHandle()->screen();
    QImage shot;
    const bool shows = zv::test::pumpUntil(
        [&] {
            shot = screen->grabWindow(0).toImage();
            return zv::test::NearColor(shot.pixel(centre), expected, 24);
        },
        kLimitMs);
    if (!shows)
        shot.save(zv::test::TempEnv::root() + QStringLiteral("/picture-view.png"));
    EXPECT_TRUE(shows) << std::hex << shot.pixel(centre) << " for " << expected;
    window->FormClose();
    window.reset();
    QDir(root).removeRecursively();
}

}  // namespace picture_view_on_xvfb
