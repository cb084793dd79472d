// The studio window's album lookup on the display it is started on (the Xvfb test's), driven
// by xdotool: started on a folder of generated songs with partial tags, a click on "Search
// Brainz Album", with the services reached through the test's loopback fake as the proxy.
// Checks: every row is matched to the release, the rows without a title show the release's
// titles, and the screen shows the matched rows' background where the list painted them; a
// screenshot is kept. Then "Save All" is clicked and the probe ends once the saves are done
// (the test reads the files back with an independent reader).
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
#include "platform/vcl/page_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/tool_bars.h"
#include "studio/editing/tag_saver.h"
#include "studio/rows/cell_draw.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_rows.h"
#include "studio/window/studio_identification.h"
#include "studio/window/studio_window.h"
#include "tests/support/event_pump.h"
#include "tests/support/screen_probe.h"

#include <QApplication>
#include <QDir>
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

using namespace zv::test;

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
    check(pumpUntil([&] { return window->cFileView->Folder() == folder && !window->FillPending(); },
                    kScreenProbeWaitMs),
          QStringLiteral("the folder is shown with its tags"));
    TStudioIdentification& ident = window->Identification();
    check(clickOn(ident.btnBrainzAutoQuery->Widget()), QStringLiteral("clicked \"Search Brainz Album\""));
    const int rows = window->cFileView->Count();
    check(pumpUntil([&] { return rows > 0 && matchedRows(*window) == rows; }, kScreenProbeWaitMs),
          QStringLiteral("every row is matched (%1 of %2)").arg(matchedRows(*window)).arg(rows));
    const auto showsTitles = [&] {
        bool all = rows > 0;
        for (int i = 0; i < rows; ++i) {
            const TFileRow& row = *window->RowAt(i);
            all = all
                && row.Texts[kColTitle] == QStringLiteral("Song %1").arg(row.FileName().left(2).toInt());
        }
        return all;
    };
    check(showsTitles(), QStringLiteral("every row shows its track's title"));

    // The screen shows the matched background in the first row's artist cell, once the list
    // has repainted the matched rows.
    QTreeView* view = window->cFileView->ReportView();
    const QRect cell = view->visualRect(view->model()->index(0, kColArtist));
    const QPoint inCell = view->viewport()->mapToGlobal(QPoint(cell.right() - 2, cell.center().y()));
    const QColor matched(0xD0, 0xFF, 0xD0);
    QColor shown;
    pumpUntil(
        [&] {
            settleScreen();
            shown = QGuiApplication::primaryScreen()
                        ->grabWindow(0, inCell.x(), inCell.y(), 1, 1)
                        .toImage()
                        .pixelColor(0, 0);
            return shown == matched;
        },
        kScreenProbeWaitMs);
    check(FileCellStyle(*window->RowAt(0), kColArtist, {}).Background
                  == std::optional<vcl::TColor>(kMatchedBackground)
              && shown == matched,
          QStringLiteral("the first row's artist cell shows the matched background, screen %1")
              .arg(shown.name()));
    screenshot(screens, QStringLiteral("ident-lookup"));
    // The lower panel on "Batch Identification", for the record.
    ident.tabLower->SetActivePageIndex(3);
    check(pumpUntil([&] { return ident.pnlBatchIdentification->Widget()->isVisible(); }, 5000),
          QStringLiteral("the lower panel shows the batch identification"));
    window->Widget()->repaint();
    QGuiApplication::sync();
    screenshot(screens, QStringLiteral("ident-lower-batch"));
    ident.tabLower->SetActivePageIndex(0);

    // Nothing reached a file until now; "Save All" writes the proposed values. It is offered
    // once rows are selected: a click on the first row, then Ctrl+A.
    const QRect first = view->visualRect(view->model()->index(0, kColArtist));
    const QPoint firstAt = view->viewport()->mapToGlobal(first.center());
    // Ctrl+A goes to the list once the click has given it the focus.
    check(activate(window->Widget()) && clickAt(firstAt)
              && pumpUntil([&] { return view->hasFocus(); }, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
              && pumpUntil([&] { return int(window->cFileView->SelectedIndexes().size()) == rows; },
                           kScreenProbeWaitMs),
          QStringLiteral("every row is selected"));
    check(showsTitles(), QStringLiteral("every row still shows its track's title"));
    // The status timer offers it for the selection on its next tick.
    QWidget* saveAll = window->btnSaveAll->Widget();
    check(pumpUntil([&] { return saveAll->isVisible() && saveAll->isEnabled(); }, 10000) && clickOn(saveAll),
          QStringLiteral("clicked \"Save All\""));
    // Done when no save waits and every row's tag holds what the row shows.
    const auto unsaved = [&] {
        int rowsLeft = 0;
        for (int i = 0; i < window->cFileView->Count(); ++i)
            rowsLeft += TStudioRows::RowFieldDiffers(*window->RowAt(i), -1, false) ? 1 : 0;
        return rowsLeft;
    };
    check(
        pumpUntil([&] { return window->Saver().PendingCount() == 0 && unsaved() == 0; }, kScreenProbeWaitMs),
        QStringLiteral("the saves are done (%1 rows unsaved)").arg(unsaved()));
    window.reset();
    gHttpCache.reset();
    return zv::test::ProbeFailures() == 0 ? 0 : 1;
}
