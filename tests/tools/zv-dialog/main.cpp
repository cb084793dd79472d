// zv-dialog [--home DIR] [--slow-scan MS] [--shots DIR] DIALOG [ARGUMENT]
//
// Shows one of the theater's dialogs on its own, with the theater's environment (theater
// mode), its album cache loaded into the library and a folder scanner whose results are
// merged as the theater window merges them; settings and data folders live under DIR of
// --home (kept between runs; without it a temporary tree that goes at exit). The dialogs:
//   library-manager [FOLDER]  the library manager, on FOLDER when given
//   first-run                 the first-run wizard, then the library manager (as the theater
//                             opens it on an empty library)
//   edit-text                 the lyrics editor on a short text; prints the saved text
//   power-selection           the artists of the library
//   splash                    the splash window for three seconds; prints where it stands
//   about                     the about box
//   options                   the empty host of the theater's option pages, until closed
//   to-go FOLDER...           the to-go window with a job per album folder, until closed;
//                             "explore FOLDER" for its file-manager calls and, at its close,
//                             the jobs left ("togo ...", tests/tools/zv-dialog/to_go_tool.h)
//   drop                      the dropped-picture dialog on a drawn picture; with "Ok" the
//                             picture is saved under the home folder as the name typed and
//                             the path printed ("saved PATH", or "not saved")
//   batch [FOLDER]            the batch cover and lyrics update, FOLDER scanned into the library
//                             first (batch_dialog.h)
// Every call a dialog makes of the theater is printed as it happens: "call NAME ARGUMENTS";
// the library manager's notifications as "notify FOLDER CODE" (code 4 loads the stored start
// directories into the scanner again, as the theater does). At the end the album cache is
// saved when the library changed; after the library manager the stored start directories
// ("stored FOLDER") and the albums of the saved cache ("cached N albums") are printed. Exit code 2 for wrong arguments.
// --slow-scan MS waits MS milliseconds before each file the scanner reads, so that a scan can
// be watched. --slow-copy MS waits MS milliseconds before each step of a to-go copy. --shots DIR lets a test drive the wizard and the library manager on an X server
// (remote.h): "ready NAME X Y W H" tells when one is on the screen, and commands on standard
// input answer its state and write its pictures to DIR.

#include "foundation/gui/program_cursors.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/std_controls.h"
#include "theater/dialogs/about_form.h"
#include "theater/dialogs/drop_form.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/options_host.h"
#include "theater/dialogs/power_selection.h"
#include "theater/dialogs/splash_form.h"
#include "theater/dialogs/theater_dialog_services.h"

#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/tools/zv-dialog/batch_dialog.h"
#include "tests/tools/zv-dialog/remote.h"
#include "tests/tools/zv-dialog/to_go_tool.h"
#include "theater/window/base/texts.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

using zv::dialog::Print;

// The theater's side: each call printed.
class PrintingServices : public TTheaterDialogServices {
public:
    void ShowAllLibraryAlbums() override { Print(QStringLiteral("call ShowAllLibraryAlbums")); }
    void SetFolderFilter(const QString& folder, bool replace) override
    {
        Print(QStringLiteral("call SetFolderFilter %1 %2")
                  .arg(folder, replace ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void SelectSchemeByName(const QString& name) override
    {
        Print(QStringLiteral("call SelectSchemeByName ") + name);
    }
    void SetLyricsAutoSearch(bool on) override
    {
        Print(QStringLiteral("call SetLyricsAutoSearch ")
              + (on ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void FillLastFmControls() override { Print(QStringLiteral("call FillLastFmControls")); }
    void FillHotkeySchemes() override { Print(QStringLiteral("call FillHotkeySchemes")); }
    vcl::TRect TheaterBoundsRect() const override { return vcl::Bounds(0, 0, 1024, 768); }
    vcl::TPoint TheaterClientSize() const override { return {1024, 740}; }
    int BottomPanelHeight() const override { return 40; }
    TScrobbler& Scrobbler() override { return scrobbler_; }
    // The dialogs are shown without an album browser.
    TAlbumListIterator* AlbumBrowserIterator() override { return nullptr; }
    QStringList ToGoTexts() const override { return gAToGoStrings; }

private:
    TScrobbler scrobbler_;
};

int libraryManager(PrintingServices& services, const QString& folder, zv::dialog::Remote* remote)
{
    TfrmFolderBrowser browser(nullptr, *gFileManager, *gMultiAlbumOrganizer, services);
    if (remote) {
        remote->SetLibraryManager(&browser);
        remote->Watch(&browser, QStringLiteral("library-manager"));
    }
    browser.ManageFolders(folder, [](const QString& path, int code) {
        Print(QStringLiteral("notify %1 %2").arg(path).arg(code));
        if (code == 4 && gSettings)
            gFileManager->LoadStartDirectories(*gSettings);
    });
    if (remote)
        remote->SetLibraryManager(nullptr);
    return 0;
}

// A picture as a drop would bring it: a blue square with a yellow disc.
void drawDroppedPicture(vcl::TBitmap& bitmap)
{
    bitmap.SetSize(160, 160);
    vcl::TCanvas& canvas = bitmap.Canvas();
    canvas.Brush.Color = vcl::clNavy;
    canvas.FillRect(vcl::Rect(0, 0, 160, 160));
    canvas.Brush.Color = vcl::clYellow;
    canvas.Ellipse(vcl::Rect(40, 40, 120, 120));
}

int dropDialog(const QString& home)
{
    TfrmDrop drop(nullptr);
    drop.eFileName->SetText(QStringLiteral("dropped.jpg"));
    if (drop.ShowModal() != vcl::mrOk)
        return 0;
    vcl::TBitmap bitmap;
    drawDroppedPicture(bitmap);
    const QString saved
        = TfrmDrop::SaveDroppedBitmap(bitmap, home + QLatin1Char('/') + drop.eFileName->Text());
    Print(saved.isEmpty() ? QStringLiteral("not saved") : QStringLiteral("saved ") + saved);
    return 0;
}

int splashWindow()
{
    TfSplash splash(nullptr);
    splash.ShowSplash();
    Print(QStringLiteral("splash at %1,%2 size %3x%4")
              .arg(splash.Left())
              .arg(splash.Top())
              .arg(splash.Width())
              .arg(splash.Height()));
    QTimer::singleShot(3000, qApp, &QCoreApplication::quit);
    QApplication::exec();
    return 0;
}

// What the library manager left behind, read anew: the stored start directories and the
// albums of the saved album cache.
void printStoredLibrary()
{
    TFileManager stored(0);
    stored.LoadStartDirectories(*gSettings);
    for (int i = 0; i < stored.GetStartDirectoryCount(); ++i)
        Print(QStringLiteral("stored ") + stored.GetStartDirectory(i));
    zv::test::LibraryHost cache;
    cache.Scan({}, TAlbumDiskCache::DefaultPath());
    Print(QStringLiteral("cached %1 albums").arg(cache.Albums().size()));
}

struct Options {
    QString home;
    int slowScanMs = 0;
    int slowCopyMs = 0;
    QString shots;
};

int showDialog(const QString& name, const QStringList& arguments, const Options& options)
{
    zv::test::LibraryHost library;
    library.Scan({}, TAlbumDiskCache::DefaultPath());
    gFileManager->LoadStartDirectories(*gSettings);
    gMultiAlbumOrganizer->LoadSettings(*gSettings);
    if (options.slowScanMs > 0) {
        gFileManager->SetQueuedScanBeforeFile([ms = options.slowScanMs](TScanInfoShort* status) {
            delete status;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        });
    }
    std::unique_ptr<zv::dialog::Remote> remote;
    if (!options.shots.isEmpty())
        remote = std::make_unique<zv::dialog::Remote>(options.shots);
    PrintingServices services;
    services.Scrobbler().LoadSettings();
    const QString argument = arguments.value(0);
    if (name == QLatin1String("to-go"))
        return zv::dialog::RunToGo(services, arguments, options.slowCopyMs, remote.get());
    if (name == QLatin1String("library-manager"))
        return libraryManager(services, argument, remote.get());
    if (name == QLatin1String("first-run")) {
        TfrmHello hello(nullptr, services);
        if (remote)
            remote->Watch(&hello, QStringLiteral("wizard"));
        hello.Execute();
        return libraryManager(services, argument, remote.get());
    }
    if (name == QLatin1String("edit-text")) {
        TfrmEditText editor(nullptr);
        QString text = QStringLiteral("FIRST LINE\r\n\r\n  SECOND LINE, I THINK");
        if (editor.EditText(text, nullptr, -1, -1))
            Print(QStringLiteral("saved ") + text);
        return 0;
    }
    if (name == QLatin1String("power-selection")) {
        QStringList artists;
        for (TAlbum* album : library.Albums()) {
            if (!artists.contains(album->GetArtistOrFolder()))
                artists.append(album->GetArtistOrFolder());
        }
        artists.sort(Qt::CaseInsensitive);
        TfPowerSelection window(nullptr, services);
        window.ShowPowerSelection(artists);
        return 0;
    }
    if (name == QLatin1String("splash"))
        return splashWindow();
    if (name == QLatin1String("about")) {
        TfrmAbout about(nullptr);
        about.ShowModal();
        return 0;
    }
    if (name == QLatin1String("drop"))
        return dropDialog(options.home);
    if (name == QLatin1String("batch")) {
        if (!argument.isEmpty())
            library.Scan({QDir(argument).absolutePath()});
        return zv::dialog::BatchDialog(services, remote.get());
    }
    if (name == QLatin1String("options")) {
        TfrmThOptions host(nullptr);
        host.SetCaption(QStringLiteral("Options"));
        host.SetClientSize(480, 360);
        host.Show();
        while (host.Showing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    Options options;
    while (arguments.size() >= 2 && arguments[0].startsWith(QLatin1String("--"))) {
        const QString option = arguments[0];
        if (option == QLatin1String("--home"))
            options.home = arguments[1];
        else if (option == QLatin1String("--slow-scan"))
            options.slowScanMs = arguments[1].toInt();
        else if (option == QLatin1String("--slow-copy"))
            options.slowCopyMs = arguments[1].toInt();
        else if (option == QLatin1String("--shots"))
            options.shots = QDir(arguments[1]).absolutePath();
        else
            break;
        arguments = arguments.mid(2);
    }
    static const QStringList libraryDialogs {QStringLiteral("library-manager"), QStringLiteral("first-run")};
    static const QStringList dialogs {QStringLiteral("library-manager"),
                                      QStringLiteral("first-run"),
                                      QStringLiteral("edit-text"),
                                      QStringLiteral("power-selection"),
                                      QStringLiteral("splash"),
                                      QStringLiteral("about"),
                                      QStringLiteral("drop"),
                                      QStringLiteral("options"),
                                      QStringLiteral("batch"),
                                      QStringLiteral("to-go")};
    const bool manyArguments = !arguments.isEmpty() && arguments[0] == QLatin1String("to-go");
    if (arguments.isEmpty() || (arguments.size() > 2 && !manyArguments) || !dialogs.contains(arguments[0])) {
        std::fprintf(
            stderr,
            "usage: zv-dialog [--home DIR] [--slow-scan MS] [--slow-copy MS] [--shots DIR] %s [ARGUMENT]\n"
            "       zv-dialog [OPTIONS] to-go FOLDER...\n",
            qPrintable(dialogs.join(QLatin1Char('|'))));
        return 2;
    }
    if (options.home.isEmpty())
        zv::test::TempEnv::setUp();
    else
        zv::test::TempEnv::setUpAt(options.home);
    int result = 1;
    {
        QApplication app(argc, argv);
        if (zv::test::InitTheaterEnvironment()) {
            LoadProgramCursors();
            options.home
                = options.home.isEmpty() ? zv::test::TempEnv::root() : QDir(options.home).absolutePath();
            result = showDialog(arguments[0], arguments.mid(1), options);
            if (result == 0 && libraryDialogs.contains(arguments[0]))
                printStoredLibrary();
        } else {
            std::fputs("a theater already runs in this home folder\n", stderr);
        }
        FreeGlobals();
    }
    zv::test::TempEnv::tearDown();
    return result;
}
