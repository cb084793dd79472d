// The studio window's album lookup on the display it is started on (the Xvfb test's), driven
// by xdotool: started on a folder of generated songs with partial tags, a click on "Search
// Brainz Album", with the services reached through the test's loopback fake as the proxy.
// Checks: every row is matched to the release, the rows without a title show the release's
// titles, and the screen shows the matched rows' background where the list painted them; a
// screenshot is kept.
//
//   zv-studio-ident-probe <folder> <proxy port> <screenshot folder>
//
// Prints "fail: ..." for each failed check and ends with status 1 then, else 0.

#include "foundation/gui/shell_list.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "online/http/http_cache.h"
#include "online/http/proxy_info.h"
#include "online/http/web_access.h"
#include "platform/vcl/tool_bars.h"
#include "studio/rows/cell_draw.h"
#include "studio/rows/file_row.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"
#include "tests/support/event_pump.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTreeView>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

int gIdentProbeFailures = 0;

void check(bool ok, const QString& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "fail", what.toUtf8().constData());
    std::fflush(stdout);
    gIdentProbeFailures += ok ? 0 : 1;
}

bool pumpUntil(const std::function<bool()>& done, int limitMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        zv::test::waitForEvents(20);
    return done();
}

bool xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForStarted(10000))
        return false;
    pumpUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 30000);
    return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

int matchedRows(const TfZorvane& window)
{
    int matched = 0;
    for (int i = 0; i < window.cFileView->Count(); ++i)
        matched += window.RowAt(i)->HasBits(kLookupMatchedBit) ? 1 : 0;
    return matched;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zv-studio-ident-probe <folder> <proxy port> <screenshot folder>\n");
        return 2;
    }
    const QString folder = args[1];
    const QString screens = args[3];
    QDir().mkpath(screens);
    // The services through the test's fake as the proxy, a reply cache of the probe's own.
    SetConnectivityProbe([] { return true; });
    SetImagesDriveFreeSpaceProbe([] { return qint64 {1} << 40; });
    gInternetPaused = false;
    gAppState = 1;
    gProxyInfo = std::make_unique<TProxyInfo>();
    gProxyInfo->Enabled = true;
    gProxyInfo->Address = QStringLiteral("127.0.0.1");
    gProxyInfo->Port = args[2];
    gHttpCache
        = std::make_unique<TkxHTTPCache>(QDir::temp().filePath(QStringLiteral("zv-ident-probe-cache")));
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StudioIdentProbe"));

    auto window = std::make_unique<TfZorvane>(settings, QStringList {QStringLiteral("/Studio"), folder});
    window->SetBounds(0, 0, 1000, 700);
    window->Show();
    check(pumpUntil([&] { return window->cFileView->Folder() == folder && !window->FillPending(); }),
          QStringLiteral("the folder is shown with its tags"));
    TStudioIdentification& ident = window->Identification();
    QWidget* button = ident.btnBrainzAutoQuery->Widget();
    const QPoint at = button->mapToGlobal(button->rect().center());
    check(xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                   QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")}),
          QStringLiteral("clicked \"Search Brainz Album\""));
    const int rows = window->cFileView->Count();
    check(pumpUntil([&] { return rows > 0 && matchedRows(*window) == rows; }),
          QStringLiteral("every row is matched (%1 of %2)").arg(matchedRows(*window)).arg(rows));
    bool titles = rows > 0;
    for (int i = 0; i < rows; ++i) {
        const TFileRow& row = *window->RowAt(i);
        titles
            = titles && row.Texts[kColTitle] == QStringLiteral("Song %1").arg(row.FileName().left(2).toInt());
    }
    check(titles, QStringLiteral("every row shows its track's title"));

    // The screen shows the matched background in the first row's artist cell.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        zv::test::waitForEvents(20);
    QTreeView* view = window->cFileView->ReportView();
    const QRect cell = view->visualRect(view->model()->index(0, kColArtist));
    const QPoint inCell = view->viewport()->mapToGlobal(QPoint(cell.right() - 2, cell.center().y()));
    const QColor shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, inCell.x(), inCell.y(), 1, 1)
                             .toImage()
                             .pixelColor(0, 0);
    const QColor matched(0xD0, 0xFF, 0xD0);
    check(FileCellStyle(*window->RowAt(0), kColArtist, {}).Background
                  == std::optional<vcl::TColor>(kMatchedBackground)
              && shown == matched,
          QStringLiteral("the first row's artist cell shows the matched background, screen %1")
              .arg(shown.name()));
    QGuiApplication::primaryScreen()->grabWindow(0).save(screens + QStringLiteral("/ident-lookup.png"));
    window.reset();
    gHttpCache.reset();
    return gIdentProbeFailures == 0 ? 0 : 1;
}
