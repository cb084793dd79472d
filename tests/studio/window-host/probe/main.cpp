// The studio window on the display it is started on (the Xvfb test's), driven by xdotool as a
// user would: started on a folder of 1,000 generated MP3 files, a second folder typed into the
// address box and Enter, F5, a click on the "Artist" caption, Back, the picture pane's bar dragged
// on "Rename/Move" and the tabs changed with their keys; a screenshot after each step.
// Checks: the pixels on the screen are the file list's own, the tag edits stand over their
// list columns, the rows and their tags are the generated ones, the Artist order, the previous
// folder after Back; closed, the settings hold the folder, layout and columns, and "*last*"
// returns to the folder.
//
//   zv-studio-probe <folder of 1,000 files> <second folder> <screenshot folder>
//
// Prints "fail: ..." for each failed check and ends with status 1 then, else 0.

#include "foundation/gui/shell_list.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/mask_edit.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/two_pane_splitter.h"
#include "studio/rows/file_row.h"
#include "studio/rows/studio_tabs.h"
#include "studio/window/studio_window.h"
#include "tests/support/event_pump.h"
#include "tests/support/screen_probe.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>

#include <cstdio>
#include <memory>
#include <tuple>

namespace {

using namespace zv::test;

// A fill of 1,000 files in a sanitizer build under load.
constexpr int kFillWaitMs = 120000;

// The generated file's title and artist, from the number in its name ("01 - Song 12.mp3").
std::pair<QString, QString> generatedTags(const QString& fileName)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Song (\\d+)\\.mp3$")).match(fileName);
    const int i = m.captured(1).toInt();
    QString artist = QStringLiteral("Artist %1").arg(i % 97);
    if (i % 3)
        artist += QStringLiteral(" Ünïcödé");
    return {QStringLiteral("Song title number %1").arg(i), artist};
}

bool filled(const TfZorvane& window, const QString& folder)
{
    return window.cFileView->Folder() == folder && !window.FillPending();
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: zv-studio-probe <folder> <second folder> <screenshot folder>\n");
        return 2;
    }
    const QString folder = args[1];
    const QString second = args[2];
    const QString screens = args[3];
    QDir().mkpath(screens);
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StudioProbe"));

    auto window = std::make_unique<TfZorvane>(settings, QStringList {QStringLiteral("/Studio"), folder});
    window->SetBounds(0, 0, 1000, 700);
    window->Show();
    check(pumpUntil([&] { return filled(*window, folder); }, kFillWaitMs),
          QStringLiteral("the folder is shown with its tags"));
    check(window->cFileView->Count() == 1000,
          QStringLiteral("1,000 rows, got %1").arg(window->cFileView->Count()));
    if (const TFileRow* first = window->RowAt(0)) {
        const auto [title, artist] = generatedTags(first->FullPath);
        check(first->Texts[kColTitle] == title && first->Texts[kColArtist] == artist,
              QStringLiteral("the first row shows \"%1\" by \"%2\", got \"%3\" by \"%4\"")
                  .arg(title, artist, first->Texts[kColTitle], first->Texts[kColArtist]));
    }
    screenshot(screens, QStringLiteral("0-start"));

    // What the server shows of the file list is what the list painted.
    QWidget* viewport = window->cFileView->ReportView()->viewport();
    check(
        showsOwnPixels(viewport),
        QStringLiteral("the screen shows the list's own pixels (%1 differ)").arg(differingPixels(viewport)));

    // The tag edits stand over their columns: each edit's left on the screen against the left
    // the list's header gives its column, and the screen shows the artist edit's own pixels.
    QHeaderView* columns = window->cFileView->ReportView()->header();
    const auto columnLeft = [&](int column) {
        return columns->mapToGlobal(QPoint(columns->sectionViewportPosition(column), 0)).x();
    };
    const std::tuple<vcl::TControl*, int, int> edits[] = {
        {window->eTrack, kColTrack, 2}, {window->eTitle, kColTitle, 2}, {window->eArtist, kColArtist, 2},
        {window->eAlbum, kColAlbum, 2}, {window->eYear, kColYear, 2},   {window->cbMyGenres, kColGenre, 0}};
    for (const auto& [edit, column, inset] : edits) {
        const int left = edit->Widget()->mapToGlobal(QPoint()).x();
        check(edit->Widget()->isVisible() && left == columnLeft(column) + inset,
              QStringLiteral("%1 stands over column %2 (%3 against %4)")
                  .arg(edit->Name)
                  .arg(column)
                  .arg(left)
                  .arg(columnLeft(column) + inset));
    }
    check(showsOwnPixels(window->eArtist->Widget()),
          QStringLiteral("the screen shows the artist edit's own pixels"));

    // A folder typed into the address box, Enter. The keys go to the box once the click has
    // given it the focus, and Enter once the box holds every typed key.
    QWidget* address = window->ddAddress->Widget();
    const auto addressHasFocus
        = [address] { return address->hasFocus() || address->isAncestorOf(QApplication::focusWidget()); };
    check(activate(window->Widget()) && clickOn(address) && pumpUntil(addressHasFocus, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")})
              && xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("2"), second})
              && pumpUntil([&] { return window->ddAddress->Text() == second; }, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("key"), QStringLiteral("Return")}),
          QStringLiteral("xdotool typed the folder: \"%1\"").arg(window->ddAddress->Text()));
    check(pumpUntil([&] { return filled(*window, second); }, kFillWaitMs),
          QStringLiteral("Enter shows the typed folder"));
    screenshot(screens, QStringLiteral("1-address"));

    // F5: Refresh All forgets the tags kept of the folders left and lists the folder again.
    const int secondRows = window->cFileView->Count();
    check(window->TagReader().CachedCount() == 1000, QStringLiteral("the first folder's tags are kept"));
    check(pressKeys(window->Widget(), {QStringLiteral("F5")}), QStringLiteral("xdotool pressed F5"));
    check(pumpUntil([&] { return window->TagReader().CachedCount() == 0 && filled(*window, second); },
                    kFillWaitMs)
              && window->cFileView->Count() == secondRows,
          QStringLiteral("F5 lists the folder again with fresh tags"));
    screenshot(screens, QStringLiteral("2-refresh"));

    // A click on the "Artist" caption sorts by artist.
    QHeaderView* header = window->cFileView->ReportView()->header();
    const int x = header->sectionViewportPosition(kColArtist) + header->sectionSize(kColArtist) / 2;
    check(clickAt(header->mapToGlobal(QPoint(x, header->height() / 2))),
          QStringLiteral("clicked \"Artist\""));
    check(pumpUntil([&] { return window->cFileView->SortColumn() == kColArtist + 1; }, kScreenProbeWaitMs),
          QStringLiteral("the list is sorted by artist"));
    bool ordered = true;
    for (int i = 1; i < window->cFileView->Count(); ++i)
        ordered = ordered
            && window->RowAt(i - 1)->Texts[kColArtist].trimmed().toLower()
                <= window->RowAt(i)->Texts[kColArtist].trimmed().toLower();
    check(ordered, QStringLiteral("the rows are in Artist order"));
    screenshot(screens, QStringLiteral("3-artist"));

    // Back returns to the first folder.
    check(clickOn(window->btnBackward->Widget()), QStringLiteral("clicked Back"));
    check(pumpUntil([&] { return filled(*window, folder); }, kFillWaitMs),
          QStringLiteral("Back shows the previous folder"));
    screenshot(screens, QStringLiteral("4-back"));

    // Each tab keeps its own panes: on "Rename/Move" (F8) the bar beside the picture pane is
    // dragged 120 pixels left; "Edit Tags" (F7) keeps its own bar; back on F8 it stands where it
    // was dropped. On "Explore" (F6) the lower panel keeps its bar whole.
    // The bar stands where the splitter's position says once the tab's panes are laid out.
    QWidget* bar = window->spFiles->Splitter()->handle(1);
    const auto barLaidOut = [&] {
        settleScreen();
        return bar->isVisible() && bar->x() == window->spFiles->Position();
    };
    const auto showTab = [&](const char* key, int tab) {
        check(pressKeys(window->Widget(), {QLatin1String(key)})
                  && pumpUntil([&] { return window->Tab() == tab; }, kScreenProbeWaitMs)
                  && (tab == kTabExplore || pumpUntil(barLaidOut, kScreenProbeWaitMs)),
              QStringLiteral("%1 shows tab %2").arg(QLatin1String(key)).arg(tab));
        settleScreen();
    };
    const int editTagsFiles = window->spFiles->Position();
    showTab("F8", kTabRenameMove);
    // The drag as a person makes it: each step is let through and seen before the next (the
    // press taken, the bar following each move), so that no step is lost or merged.
    const QPoint grip = bar->mapToGlobal(QPoint(bar->width() / 2, bar->height() / 2));
    const int grabbed = window->spFiles->Position();
    const int dropped = grabbed - 120;
    const auto moveTo = [&](int dx) {
        return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(grip.x() + dx),
                        QString::number(grip.y())});
    };
    const auto buttons = [](Qt::MouseButtons down) {
        return pumpUntil([down] { return QGuiApplication::mouseButtons() == down; }, kScreenProbeWaitMs);
    };
    check(moveTo(0) && xdotool({QStringLiteral("mousedown"), QStringLiteral("1")}) && buttons(Qt::LeftButton)
              && moveTo(-60)
              && pumpUntil([&] { return window->spFiles->Position() == grabbed - 60; }, kScreenProbeWaitMs)
              && moveTo(-120)
              && pumpUntil([&] { return window->spFiles->Position() == dropped; }, kScreenProbeWaitMs)
              && xdotool({QStringLiteral("mouseup"), QStringLiteral("1")}) && buttons(Qt::NoButton)
              && window->spFiles->Position() == dropped,
          QStringLiteral("the picture pane's bar is dragged to %1, stands at %2")
              .arg(dropped)
              .arg(window->spFiles->Position()));
    showTab("F7", kTabEditTags);
    check(window->spFiles->Position() == editTagsFiles,
          QStringLiteral("\"Edit Tags\" keeps its bar at %1, got %2")
              .arg(editTagsFiles)
              .arg(window->spFiles->Position()));
    showTab("F8", kTabRenameMove);
    check(window->spFiles->Position() == dropped,
          QStringLiteral("\"Rename/Move\" gets its bar back at %1, got %2")
              .arg(dropped)
              .arg(window->spFiles->Position()));
    screenshot(screens, QStringLiteral("5-rename-panes"));
    showTab("F6", kTabExplore);
    QWidget* lower = window->pnlLowerPanel->Widget();
    QWidget* toggle = window->btnCloseInternetPanel->Widget();
    const QRect toggleInPanel(toggle->mapTo(lower, QPoint(0, 0)), toggle->size());
    check(lower->rect().contains(toggleInPanel) && showsOwnPixels(lower),
          QStringLiteral("on \"Explore\" the lower panel (%1 px high) shows its toggle whole (%2 px)")
              .arg(lower->height())
              .arg(toggle->height()));
    screenshot(screens, QStringLiteral("6-explore"));
    showTab("F7", kTabEditTags);

    const int artistWidth = window->cFileView->ColumnWidth(kColArtist);
    window->Close();
    window.reset();
    const TStudioWindowSettings saved = ReadStudioWindowSettings(settings);
    check(saved.LastSelected == folder, QStringLiteral("\"Last\" holds the folder shown"));
    check(saved.Width == 1000 && saved.Height == 700, QStringLiteral("\"Layout\" holds the window's size"));
    check(saved.Columns[kTabEditTags][kColArtist] == artistWidth,
          QStringLiteral("\"Columns\" holds the widths"));
    check(saved.ImagePanelPos[kTabRenameMove] == dropped
              && saved.ImagePanelPos[kTabEditTags] == editTagsFiles,
          QStringLiteral("\"Panels\" holds each tab's picture pane bar"));

    window = std::make_unique<TfZorvane>(settings, QStringList {QStringLiteral("*last*")});
    window->Show();
    check(pumpUntil([&] { return filled(*window, folder); }, kFillWaitMs),
          QStringLiteral("\"*last*\" returns to the folder"));
    bar = window->spFiles->Splitter()->handle(1);
    showTab("F8", kTabRenameMove);
    check(window->spFiles->Position() == dropped,
          QStringLiteral("the next start's \"Rename/Move\" has its bar at %1, got %2")
              .arg(dropped)
              .arg(window->spFiles->Position()));
    window.reset();
    return zv::test::ProbeFailures() == 0 ? 0 : 1;
}
