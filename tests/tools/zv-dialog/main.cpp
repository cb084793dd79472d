// zv-dialog [--home DIR] DIALOG [ARGUMENT]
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
// Every call a dialog makes of the theater is printed as it happens: "call NAME ARGUMENTS";
// the library manager's notifications as "notify FOLDER CODE" (code 4 loads the stored start
// directories into the scanner again, as the theater does). At the end the album cache is
// saved when the library changed. Exit code 2 for wrong arguments.

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "library/groups/multi_album_organizer.h"
#include "library/model/album.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "online/services/scrobbler.h"
#include "platform/vcl/graphics.h"
#include "theater/dialogs/edit_text_form.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/dialogs/hello_form.h"
#include "theater/dialogs/power_selection.h"
#include "theater/dialogs/theater_dialog_services.h"

#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"

#include <QApplication>

#include <cstdio>

namespace {

void print(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// The theater's side: each call printed.
class PrintingServices : public TTheaterDialogServices {
public:
    void ShowAllLibraryAlbums() override { print(QStringLiteral("call ShowAllLibraryAlbums")); }
    void SetFolderFilter(const QString& folder, bool replace) override
    {
        print(QStringLiteral("call SetFolderFilter %1 %2")
                  .arg(folder, replace ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void SelectSchemeByName(const QString& name) override
    {
        print(QStringLiteral("call SelectSchemeByName ") + name);
    }
    void SetLyricsAutoSearch(bool on) override
    {
        print(QStringLiteral("call SetLyricsAutoSearch ")
              + (on ? QStringLiteral("true") : QStringLiteral("false")));
    }
    void FillLastFmControls() override { print(QStringLiteral("call FillLastFmControls")); }
    void FillHotkeySchemes() override { print(QStringLiteral("call FillHotkeySchemes")); }
    vcl::TRect TheaterBoundsRect() const override { return vcl::Bounds(0, 0, 1024, 768); }
    vcl::TPoint TheaterClientSize() const override { return {1024, 740}; }
    int BottomPanelHeight() const override { return 40; }
    TScrobbler& Scrobbler() override { return scrobbler_; }
    // The dialogs are shown without an album browser.
    TAlbumListIterator* AlbumBrowserIterator() override { return nullptr; }

private:
    TScrobbler scrobbler_;
};

int libraryManager(PrintingServices& services, const QString& folder)
{
    TfrmFolderBrowser browser(nullptr, *gFileManager, *gMultiAlbumOrganizer, services);
    browser.ManageFolders(folder, [](const QString& path, int code) {
        print(QStringLiteral("notify %1 %2").arg(path).arg(code));
        if (code == 4 && gSettings)
            gFileManager->LoadStartDirectories(*gSettings);
    });
    return 0;
}

int showDialog(const QString& name, const QString& argument)
{
    zv::test::LibraryHost library;
    library.Scan({}, TAlbumDiskCache::DefaultPath());
    gFileManager->LoadStartDirectories(*gSettings);
    gMultiAlbumOrganizer->LoadSettings(*gSettings);
    PrintingServices services;
    services.Scrobbler().LoadSettings();
    if (name == QLatin1String("library-manager"))
        return libraryManager(services, argument);
    if (name == QLatin1String("first-run")) {
        TfrmHello hello(nullptr, services);
        hello.Execute();
        return libraryManager(services, argument);
    }
    if (name == QLatin1String("edit-text")) {
        TfrmEditText editor(nullptr);
        QString text = QStringLiteral("FIRST LINE\r\n\r\n  SECOND LINE, I THINK");
        if (editor.EditText(text, nullptr, -1, -1))
            print(QStringLiteral("saved ") + text);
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
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QString home;
    if (arguments.size() >= 2 && arguments[0] == QLatin1String("--home")) {
        home = arguments[1];
        arguments = arguments.mid(2);
    }
    static const QStringList dialogs {QStringLiteral("library-manager"), QStringLiteral("first-run"),
                                      QStringLiteral("edit-text"), QStringLiteral("power-selection")};
    if (arguments.isEmpty() || arguments.size() > 2 || !dialogs.contains(arguments[0])) {
        std::fprintf(stderr, "usage: zv-dialog [--home DIR] %s [ARGUMENT]\n",
                     qPrintable(dialogs.join(QLatin1Char('|'))));
        return 2;
    }
    if (home.isEmpty())
        zv::test::TempEnv::setUp();
    else
        zv::test::TempEnv::setUpAt(home);
    int result = 1;
    {
        QApplication app(argc, argv);
        if (zv::test::InitTheaterEnvironment())
            result = showDialog(arguments[0], arguments.value(1));
        else
            std::fputs("a theater already runs in this home folder\n", stderr);
        FreeGlobals();
    }
    zv::test::TempEnv::tearDown();
    return result;
}
