// An album dragged out of the real theater window on an X server of its own: the test program
// runs itself again there (Qt on the server) with the theater over a small library; once the
// server shows the album's cover where the window drew it, the window's process reports the
// cover's place. A plain drop target (zv-drag-probe "uris") then shows beside it, and the
// pointer (xdotool) presses on the cover, moves to the target and lets go: the target gets
// exactly the album's files, in the album's order, as text/uri-list.

#include "theater/window/frm_images/frm_images.h"

#include "audio/bass_setup.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/ci_gate.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/tool_conversation.h"
#include "tests/support/wav_writer.h"
#include "tests/support/xvfb.h"
#include "theater/views/album_browser.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {
namespace drag_out {

// Set in the process on the server: the library's folder.
constexpr char kLibraryVariable[] = "ZV_DRAG_OUT_LIBRARY";
constexpr int kAnswerMs = 60000;
// The dragged album's songs, in its order, and one more album beside it.
const QStringList kSongs {QStringLiteral("01 First Song.wav"), QStringLiteral("02 Zwei & Drei.wav"),
                          QStringLiteral("03 #3 (live).wav")};
const QString kAlbumFolder = QStringLiteral("Band - Record");
const QString kOtherFolder = QStringLiteral("Other - Album");

void print(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// In the process on the server: the theater over the library, the cover's place reported once
// the server shows it as the window drew it; the window serves the drag until the input closes.
void theaterOnTheServer(const QString& library)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_TRUE(zv::test::InitTheaterEnvironment());
    gSilentOutput = true;
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    QFile::remove(TAlbumDiskCache::DefaultPath());
    gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
    gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), library);

    TFrmImages window(QStringList {QStringLiteral("/Theater")});
    window.Show();
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.FirstShowDone(); }, kAnswerMs));
    const int scans = window.ScanMerge()->FinishedCount();
    ASSERT_NE(gFileManager->ScanFolder(library, true), nullptr);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return window.ScanMerge()->FinishedCount() > scans; }, kAnswerMs));
    TAlbumBrowser& browser = *window.AlbumBrowser();
    const auto dragged = [&]() -> TAlbum* {
        for (TAlbum* album : browser.VisibleAlbums)
            if (album->Folder.endsWith(kAlbumFolder))
                return album;
        return nullptr;
    };
    ASSERT_TRUE(zv::test::pumpUntil([&] { return dragged() != nullptr; }, kAnswerMs)) << "the album shows";

    // A press goes to the window only while the program is the active one.
    window.Widget()->activateWindow();
    ASSERT_TRUE(zv::test::pumpUntil([] { return vcl::Input().ApplicationActive(); }, kAnswerMs));

    // The cover's middle, where the server shows what the window drew there.
    const vcl::TOwnerDrawSurface& surface = window.Surface();
    QPoint inside;
    QRgb drawn = 0;
    QRgb shown = 0;
    const bool same = zv::test::pumpUntil(
        [&] {
            const vcl::TRect cover = browser.CoverRectOf(dragged());
            inside = QPoint((cover.Left + cover.Right) / 2, (cover.Top + cover.Bottom) / 2);
            if (cover.Width() <= 0 || !surface.isVisible())
                return false;
            const QPoint at = surface.mapToGlobal(inside);
            drawn = surface.Front().pixel(inside) | 0xFF000000u;
            shown = surface.screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) | 0xFF000000u;
            return drawn == shown;
        },
        kAnswerMs);
    ASSERT_TRUE(same) << "the server shows " << std::hex << shown << " where the window drew " << drawn;
    const QPoint at = surface.mapToGlobal(inside);
    print(QStringLiteral("cover %1 %2").arg(at.x()).arg(at.y()));

    bool ended = false;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            ended = true;
            input.setEnabled(false);
        }
    });
    zv::test::pumpUntil([&] { return ended; }, 10 * kAnswerMs);
    window.FormClose();
}

TEST(DragOutOfTheTheaterOnXvfb, ACoverDraggedOutArrivesAsItsAlbumsFilesInOrder)
{
    if (qEnvironmentVariableIsSet(kLibraryVariable)) {
        theaterOnTheServer(qEnvironmentVariable(kLibraryVariable));
        return;
    }
    zv::test::Xvfb server(QSize(1280, 1024));
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    QTemporaryDir library;
    ASSERT_TRUE(library.isValid());
    QStringList files;
    QDir().mkpath(library.filePath(kAlbumFolder));
    for (const QString& song : kSongs) {
        files << library.filePath(kAlbumFolder + QLatin1Char('/') + song);
        zv::test::writeAll(files.last(), zv::test::toneWav(22050));
    }
    QDir().mkpath(library.filePath(kOtherFolder));
    zv::test::writeAll(library.filePath(kOtherFolder + QStringLiteral("/01 One.wav")),
                       zv::test::toneWav(22050));

    // The window's process: this test again, on the server.
    qputenv(kLibraryVariable, library.path().toUtf8());
    zv::test::ToolConversation theater(
        "theater_window_tests", server.display(),
        {QStringLiteral(
            "--gtest_filter=DragOutOfTheTheaterOnXvfb.ACoverDraggedOutArrivesAsItsAlbumsFilesInOrder")},
        kAnswerMs);
    qunsetenv(kLibraryVariable);
    const std::optional<QString> reported = theater.waitFor(QStringLiteral("cover "));
    ASSERT_TRUE(reported.has_value()) << "the theater did not show the cover";
    const QStringList place = reported->split(QLatin1Char(' '));
    const QPoint cover(place.value(1).toInt(), place.value(2).toInt());

    // The drop target shows over the theater at (300, 0), 400 x 300, away from the cover.
    zv::test::ToolConversation target("zv-drag-probe", server.display(), {QStringLiteral("uris")}, kAnswerMs);
    ASSERT_TRUE(target.waitFor(QStringLiteral("ready")));
    ASSERT_FALSE(server.visibleWindowNamed(QStringLiteral("zv drop target"), kAnswerMs).isEmpty());
    const QPoint drop(500, 150);
    ASSERT_FALSE(QRect(300, 0, 400, 300).adjusted(-10, -10, 10, 10).contains(cover))
        << "the cover lies under the target at " << cover.x() << "," << cover.y();

    const auto move = [&](const QPoint& to) {
        return server.xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(to.x()),
                               QString::number(to.y())});
    };
    ASSERT_TRUE(move(cover));
    ASSERT_TRUE(server.xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}));
    bool ok = true;
    for (int step = 1; ok && step <= 10; ++step)
        ok = move(cover + (drop - cover) * step / 10);
    // The window may see the press and the moves only once the pointer is at the drop point, and
    // begins the drag at a move past the drag distance from there; the source then drops the
    // moves while it waits for the target's answer to a point. So the pointer goes off by more
    // than that distance and back until the target has weighed the drop point (its client
    // coordinates).
    const QString weighed = QStringLiteral("over %1 %2").arg(drop.x() - 300).arg(drop.y());
    bool over = false;
    for (int attempt = 0; ok && !over && attempt < 40; ++attempt) {
        const std::size_t from = target.lines().size();
        ok = move(drop + QPoint(40, 40)) && move(drop);
        over = ok && target.waitFor(weighed, from, 500).has_value();
    }
    const auto printed = [&] {
        QStringList all {QStringLiteral("theater:")};
        all << QStringList(theater.lines().begin(), theater.lines().end()) << QStringLiteral("target:")
            << QStringList(target.lines().begin(), target.lines().end());
        return all.join(QLatin1Char('\n')).toStdString();
    };
    ASSERT_TRUE(over) << "the target never weighed the drag\n" << printed();
    ASSERT_TRUE(server.xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}));
    EXPECT_EQ(target.waitFor(QStringLiteral("dropped")),
              QStringLiteral("dropped ") + files.join(QLatin1Char('|')));
    EXPECT_EQ(theater.finish(), 0) << "the window's process failed";
    const bool passed = std::any_of(theater.lines().begin(), theater.lines().end(), [](const QString& line) {
        return line.startsWith(QStringLiteral("[  PASSED  ] 1 test"));
    });
    EXPECT_TRUE(passed);
}

}  // namespace drag_out
}  // namespace
