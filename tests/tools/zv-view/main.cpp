// zv-view --view NAME [--size WxH] [--home DIR] [--shots DIR] FOLDER
//
// Shows one view of the theater on its own, in a window of the test host, over the albums of
// FOLDER: the folder is scanned with the library's scanner and merged as the theater window
// merges it, with the album cache, settings and data folders under DIR of --home (kept between
// runs; without it a temporary tree that goes at exit). The views: "card" (the album
// information card of the first album), "songs" (the songs of every album with stars,
// times, lyrics and speaker columns) and "playbar" (the play bar at the bottom, playing the
// folder's first song; --layout 1 or 2 picks its layout, --mini shows the mini player's bar) and
// "panels" (the playlist panel and the artist panel side by side, their settings and tabs kept
// in DIR; tests/tools/zv-view/panels_view.h), "browser" (the album browser over the albums
// sorted by artist, without the mirror: a rest
// on a cover previews its songs, the resize handle above it changes its rows; what it adds to
// the playlist is printed as "playlist add "TITLE" songs=N", a preview as "preview "TITLE"
// from INDEX"; the artist panel's compilation is stood in for: "custom playlist add "TITLE"" for
// an album row's button, "custom playlist add|remove song "TITLE"" for a song's playlist button
// and "seek back|forward "TITLE"" for the wheel over the playing row). --size is the window's
// client size (default 800x600).
//
// Standard input takes commands, one a line; standard output answers:
//   shot NAME   writes NAME-painted.png (the front picture) and NAME-shown.png (the X server's
//               pixels of the window) to the --shots folder (default: the current one);
//               answers "shot NAME same" or "shot NAME differ"
//   elems       one line per element the view registered: "elem L,T,R,B value=0xV param=0xP
//               id=I menu=NAME click=0|1 repeat=MS" (value and param in hexadecimal); then
//               "elems end"
//   state       "state " and the view's state (for "songs": top=T rows=R count=C; for
//               "browser": the first album, its index, whether a scroll loop runs, the
//               covers, the playlist, the previewed slot (-1: none), the song-list and caption
//               row switches, the song-list height, the resize handle's top and the
//               stand-in compilation's albums and songs)
//   await KEY VALUE
//               answers "awaited KEY VALUE" once the view's state (above) holds KEY=VALUE, as
//               soon as the program has handled what was pending (a timer may bring it)
//   popup       the items of the pop-up menu on the screen: "popup L,T,R,B CAPTION" each, in
//               the surface's coordinates, then "popup end"; answered once a menu shows
//   quit        ends the program (so does the end of standard input or closing the window)
// The browser view also takes "filter rating N", "filter year Y1 Y2", "sort N", "search TEXT",
// "back" and "forward", which change its filters and order and step through its navigation
// history in DIR's "NavHistory.mpc" (tests/tools/zv-view/browser_history.h).
// Once the window shows: "ready X Y W H", the screen rectangle of the view's surface. Every
// call the view makes of the window is printed as it happens: "call NAME ARGUMENTS".
// Exit code 2 for wrong arguments, 1 when the window could not be shown.

#include "foundation/process/environment.h"
#include "library/scan/album_disk_cache.h"
#include "tests/support/build_paths.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/view_host.h"
#include "tests/tools/zv-view/commands.h"
#include "tests/tools/zv-view/panels_view.h"
#include "tests/tools/zv-view/play_bar_view.h"
#include "tests/tools/zv-view/shown_views.h"
#include "tests/tools/zv-view/theater_objects.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSize>

#include <cstdio>
#include <optional>

namespace {

struct Options {
    QString view;
    QSize size {800, 600};
    QString home;
    QString shots;
    QString folder;
    int layout = 2;
    bool mini = false;
};

// Read before the application object exists, as the home folder must be set by then.
std::optional<Options> parseArguments(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const bool hasValue = i + 1 < argc;
        if (arg == QLatin1String("--view") && hasValue) {
            options.view = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == QLatin1String("--size") && hasValue) {
            const QStringList parts = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char('x'));
            bool wide = false;
            bool high = false;
            options.size = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
            if (!wide || !high || options.size.width() < 1 || options.size.height() < 1)
                return std::nullopt;
        } else if (arg == QLatin1String("--home") && hasValue) {
            options.home = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (arg == QLatin1String("--shots") && hasValue) {
            options.shots = QFileInfo(QString::fromLocal8Bit(argv[++i])).absoluteFilePath();
        } else if (arg == QLatin1String("--layout") && hasValue) {
            options.layout = QString::fromLocal8Bit(argv[++i]).toInt();
            if (options.layout != 1 && options.layout != 2)
                return std::nullopt;
        } else if (arg == QLatin1String("--mini")) {
            options.mini = true;
        } else if (arg.startsWith(QLatin1String("--")) || !options.folder.isEmpty()) {
            return std::nullopt;
        } else {
            options.folder = QDir::cleanPath(QFileInfo(arg).absoluteFilePath());
        }
    }
    const bool ownMode = options.view == QLatin1String("playbar") || options.view == QLatin1String("panels");
    if (options.view.isEmpty() || options.folder.isEmpty()
        || (!ownMode && !zv::view::IsKnownView(options.view)))
        return std::nullopt;
    return options;
}

int showView(const Options& options)
{
    zv::test::LibraryHost library;
    library.Scan({options.folder}, TAlbumDiskCache::DefaultPath());
    zv::test::ViewHost host(options.size);
    library.SetWindow(&host);
    host.SetLibrary(&library);
    host.OnCall = [](const QString& call) { zv::view::Print(QStringLiteral("call ") + call); };
    TheaterObjects theater(host.Form(), zv::test::sourcePath("resources/skins"),
                           [&host] { host.RedrawScreen(TTheaterViewServices::kRedrawNormal); });
    host.Picture = theater.MainPicture();
    std::unique_ptr<zv::view::ShownView> view;
    if (options.view == QLatin1String("playbar"))
        view = zv::view::MakePlayBarView(host, library.Albums(), options.layout, options.mini);
    else if (options.view == QLatin1String("panels"))
        view = zv::view::MakePanelsView(host, library.Albums());
    else
        view = zv::view::MakeView(options.view, host, library.Albums());
    const int result
        = zv::view::Run(host, *view, options.shots.isEmpty() ? QDir::currentPath() : options.shots);
    host.SetLibrary(nullptr);
    library.SetWindow(nullptr);
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = parseArguments(argc, argv);
    if (!options) {
        std::fprintf(
            stderr,
            "usage: zv-view --view %s|playbar|panels [--layout 1|2] [--mini] [--size WxH] [--home DIR] "
            "[--shots DIR] "
            "FOLDER\n",
            qPrintable(zv::view::KnownViews().join(QLatin1Char('|'))));
        return 2;
    }
    if (options->home.isEmpty())
        zv::test::TempEnv::setUp();
    else
        zv::test::TempEnv::setUpAt(options->home);
    int result = 1;
    {
        QApplication app(argc, argv);
        if (zv::test::InitTheaterEnvironment())
            result = showView(*options);
        else
            std::fputs("a theater already runs in this home folder\n", stderr);
        FreeGlobals();
    }
    zv::test::TempEnv::tearDown();
    return result;
}
