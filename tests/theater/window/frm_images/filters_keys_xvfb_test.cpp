// The theater window's filters and keys as a new user meets them, on an X server of its own: the
// test program runs itself again there (Qt on the server), over a library of six albums of
// several years, each folder with a "folder.jpg" of its own solid colour, driven with xdotool.
// Each run checks what the server shows against what the window's model says: typing "blue"
// into the search box leaves the album titled with it, first and alone, and Esc brings every
// album back; a click on "70's" leaves the seventies' albums and draws the entry selected; F1
// shows the quick help's bubbles, F1 again its details, Esc leaves it; typing "b" takes the
// browser to the first album of an artist starting with "b"; the album menu puts the
// right-clicked album's songs into the custom playlist. The server's pictures are kept in the
// build folder (theater-screens/keys-*.png).

#include "theater/window/frm_images/frm_images.h"

#include "audio/bass_setup.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/build_paths.h"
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
#include "theater/views/compilation_renderer.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/playback/commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

// Named: the unity build joins this file with the other window tests.
namespace filters_keys_xvfb {

using zv::test::pumpUntil;

constexpr char kChildVariable[] = "ZV_FILTERS_KEYS_ON_XVFB";
constexpr int kWaitMs = 30000;

struct YearAlbum {
    const char* folder;
    int year;
    QRgb color;
};
constexpr YearAlbum kAlbums[] = {
    {"Amber Artist - Seventies One", 1972, qRgb(220, 140, 20)},
    {"Bright Artist - Eighties", 1985, qRgb(200, 30, 40)},
    {"Coral Band - Kind of Blue", 1959, qRgb(30, 60, 200)},
    {"Green Artist - Seventies Two", 1978, qRgb(40, 170, 60)},
    {"Violet Artist - Nineties", 1994, qRgb(140, 40, 180)},
    {"Teal Artist - Noughties", 2003, qRgb(20, 160, 160)},
};
constexpr int kAllEntry = 0;
constexpr int kSeventiesEntry = 43;
constexpr int kEightiesEntry = 44;

QRgb colorOf(const TAlbum* album)
{
    for (const YearAlbum& spec : kAlbums)
        if (album->Folder.endsWith(QString::fromLatin1(spec.folder)))
            return spec.color;
    return 0;
}

QPoint centreOf(const vcl::TRect& r)
{
    return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// xdotool on this process's server (DISPLAY), as a user's pointer.
bool xdotool(const QStringList& arguments)
{
    return zv::test::RunXdotoolHere(arguments);
}

// The theater on the server over the library, every album in the browser with its colour on
// the screen; what each run needs of it.
class TheaterOnTheServer {
public:
    TheaterOnTheServer()
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/keys-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        for (const YearAlbum& spec : kAlbums) {
            const QString folder = root + QLatin1Char('/') + QString::fromLatin1(spec.folder);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
            zv::test::writeAll(folder + QStringLiteral("/02 Two.wav"), zv::test::toneWav(22050));
            QImage cover(200, 200, QImage::Format_RGB32);
            cover.fill(spec.color);
            cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95);
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        gSettings->WriteSectionBool(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), false);
        // The language's quick-help file, as the installation puts it beside the program.
        QDir().mkpath(gHelpDir);
        QFile::remove(gHelpDir + QStringLiteral("/help2.txt"));
        QFile::copy(zv::test::sourcePath("resources/help/help2.txt"),
                    gHelpDir + QStringLiteral("/help2.txt"));
        QDir().mkpath(zv::test::buildPath("theater-screens"));
    }
    ~TheaterOnTheServer()
    {
        if (window)
            window->FormClose();
        window.reset();
        QDir(root).removeRecursively();
    }

    // Shown, its library scanned, the years the tags would give, every album's colour on the
    // server, and the first-run wizard answered by `prompt`. The wizard comes a second after the
    // start, whatever the run has done by then: a run that went on before it came would meet it
    // later, modal over the window, answered by nobody once its steps use the real prompt.
    void open(const vcl::ScriptedPrompt& prompt)
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }, 60000));
        window->SetBounds(0, 0, 1240, 960);
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            for (const YearAlbum& spec : kAlbums)
                if (all.GetAlbum(i)->Folder.endsWith(QString::fromLatin1(spec.folder)))
                    all.GetAlbum(i)->Year = spec.year;
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        ASSERT_TRUE(pumpUntil(
            [this] { return shownSet() == albumsWhere([](const TAlbum*) { return true; }); }, kWaitMs));
        ASSERT_EQ(shown().size(), std::size(kAlbums));
        ASSERT_TRUE(pumpUntil([this] { return serverShowsTheCovers(); }, kWaitMs))
            << "the server does not show the albums' colours";
        ASSERT_TRUE(pumpUntil([&prompt] { return AskedForTheWizard(prompt); }, kWaitMs))
            << "the first-run wizard did not come";
        ASSERT_TRUE(focus());
    }

    bool focus() const
    {
        return xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                        QString::number(window->Widget()->winId())});
    }
    bool key(const QString& name) const { return xdotool({QStringLiteral("key"), name}); }

    QWidget& surface() const { return window->Surface(); }
    const std::vector<TAlbum*>& shown() const { return window->AlbumBrowser()->VisibleAlbums; }
    std::set<TAlbum*> shownSet() const { return std::set<TAlbum*>(shown().begin(), shown().end()); }
    template <typename Pred>
    std::set<TAlbum*> albumsWhere(Pred pred) const
    {
        std::set<TAlbum*> result;
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            if (pred(all.GetAlbum(i)))
                result.insert(all.GetAlbum(i));
        return result;
    }

    // The server's picture of the theater's surface.
    QImage serverPicture() const
    {
        const QPoint at = surface().mapToGlobal(QPoint(0, 0));
        return surface()
            .screen()
            ->grabWindow(0, at.x(), at.y(), surface().width(), surface().height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    QRgb serverPixel(QPoint inside) const
    {
        const QPoint at = surface().mapToGlobal(inside);
        return surface().screen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) | 0xFF000000u;
    }
    // Every album the browser shows has its colour on the server at its cover's middle.
    bool serverShowsTheCovers() const
    {
        if (shown().empty())
            return false;
        for (const TAlbum* album : shown())
            if (!zv::test::NearColor(serverPixel(centreOf(window->AlbumBrowser()->CoverRectOf(album))),
                                     colorOf(album), 24))
                return false;
        return true;
    }
    // The server shows what the window drew last.
    bool serverShowsTheDrawing() const
    {
        const QImage drawn = window->Surface().Front().convertToFormat(QImage::Format_RGB32);
        return serverPicture() == drawn.copy(0, 0, surface().width(), surface().height());
    }
    void keepServerPicture(const char* name) const
    {
        serverPicture().save(zv::test::buildPath("theater-screens/") + QLatin1String(name)
                             + QStringLiteral(".png"));
    }

    // The painted element of the help id, in surface coordinates (-1, -1: none).
    QPoint elemAt(int helpId) const
    {
        const TElem* elem = gElemManager ? gElemManager->FindElemById(helpId) : nullptr;
        return elem ? centreOf(elem->Rect) : QPoint(-1, -1);
    }
    bool click(QPoint inside, int button = 1) const
    {
        const QPoint at = surface().mapToGlobal(inside);
        return inside.x() >= 0
            && xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                        QString::number(at.y())})
            && xdotool({QStringLiteral("click"), QString::number(button)});
    }

    QString root;
    std::unique_ptr<TFrmImages> window;
};

bool startOnTheServer()
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const bool environment = zv::test::InitTheaterEnvironment();
    EXPECT_TRUE(environment);
    gSilentOutput = true;
    return environment && QGuiApplication::platformName() == QStringLiteral("xcb");
}

// A click on the search box, "blue" typed: half a second after the last letter the browser
// shows the album titled with it, first and alone, and the server shows that drawing. Esc ends
// the search: every album again, each colour on the server at its cover.
void searchOnTheServer()
{
    ASSERT_TRUE(startOnTheServer());
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard
    TheaterOnTheServer t;
    t.open(prompt);
    TTheaterFilters& filters = *t.window->Parts().Filters();
    const std::set<TAlbum*> blue = t.albumsWhere([](const TAlbum* album) {
        return album->Title.contains(QStringLiteral("blue"), Qt::CaseInsensitive)
            || album->Artist.contains(QStringLiteral("blue"), Qt::CaseInsensitive);
    });
    ASSERT_EQ(blue.size(), 1u);

    ASSERT_TRUE(t.click(t.elemAt(kHelpSearchBox))) << "xdotool is needed";
    ASSERT_TRUE(pumpUntil([&] { return filters.SearchBoxEnabled(); }, kWaitMs)) << "the box took no focus";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("blue")}));
    // The found album first and alone, its songs drawn over its cover (the search looks in the
    // song titles too), and the server showing that drawing.
    ASSERT_TRUE(pumpUntil(
        [&] { return filters.IsSearchActive() && t.shownSet() == blue && t.serverShowsTheDrawing(); },
        kWaitMs))
        << "the search for \"blue\" did not show its album: the box holds \""
        << filters.SearchBoxText().toStdString() << "\", searching " << filters.IsSearchActive() << ", "
        << t.shown().size() << " albums shown, the first " << t.shown().front()->Title.toStdString();
    EXPECT_EQ(filters.SearchBoxText(), QStringLiteral("blue")) << "the box holds what was typed";
    EXPECT_EQ(t.window->GetCurrentAlbumIterator()->CurrentAlbum(), *blue.begin());
    t.keepServerPicture("keys-search-blue");

    ASSERT_TRUE(t.key(QStringLiteral("Escape")));
    EXPECT_TRUE(pumpUntil(
        [&] {
            return !filters.IsSearchActive() && t.shown().size() == std::size(kAlbums)
                && t.serverShowsTheCovers();
        },
        kWaitMs))
        << "Esc did not end the search";
    EXPECT_TRUE(filters.SearchBoxText().isEmpty());
}

// A click on "70's": the browser shows exactly the albums of the seventies the model holds,
// their colours on the server, and the server draws the entry selected (its background is
// the highlight, where the "80's" entry keeps the row's).
void decadeOnTheServer()
{
    ASSERT_TRUE(startOnTheServer());
    vcl::ScriptedPrompt prompt;
    TheaterOnTheServer t;
    t.open(prompt);
    const auto background = [&](int entry) {
        const TElem* elem = gElemManager->FindElemById(kHelpFirstFilterEntry + entry);
        return elem ? t.serverPixel(QPoint(elem->Rect.Left + 2, elem->Rect.Top + 2)) : QRgb(0);
    };
    ASSERT_NE(gElemManager->FindElemById(kHelpFirstFilterEntry + kSeventiesEntry), nullptr)
        << "the filter row shows no 70's entry";
    ASSERT_NE(gElemManager->FindElemById(kHelpFirstFilterEntry + kEightiesEntry), nullptr);
    EXPECT_EQ(background(kSeventiesEntry), background(kEightiesEntry)) << "neither entry is selected yet";

    const std::set<TAlbum*> seventies
        = t.albumsWhere([](const TAlbum* album) { return album->Year >= 1970 && album->Year <= 1979; });
    ASSERT_EQ(seventies.size(), 2u);
    ASSERT_TRUE(t.click(t.elemAt(kHelpFirstFilterEntry + kSeventiesEntry))) << "xdotool is needed";
    ASSERT_TRUE(pumpUntil([&] { return t.shownSet() == seventies && t.serverShowsTheCovers(); }, kWaitMs))
        << "the browser does not show the seventies alone";
    EXPECT_TRUE(t.window->Parts().Filters()->IsFilterEntryActive(kSeventiesEntry));
    EXPECT_FALSE(t.window->Parts().Filters()->IsFilterEntryActive(kAllEntry));
    EXPECT_TRUE(pumpUntil([&] { return t.serverShowsTheDrawing(); }, kWaitMs));
    EXPECT_GT(qGray(background(kSeventiesEntry)), qGray(background(kEightiesEntry)) + 4)
        << "the 70's entry is not drawn selected";
    t.keepServerPicture("keys-seventies");
}

// F1 shows the overview's bubbles over the dimmed screen, F1 again the details, Esc leaves: the
// server shows each as the window drew it, and the drawing is the overlay the quick help laid.
// Then "b" typed: the browser's current album is the first of the shown order whose artist starts
// with "b", its colour on the server at its cover.
void keysOnTheServer()
{
    ASSERT_TRUE(startOnTheServer());
    vcl::ScriptedPrompt prompt;
    TheaterOnTheServer t;
    t.open(prompt);
    TQuickHelpOverlay& help = *t.window->Parts().QuickHelp();
    const auto showsHelp = [&](bool page2) {
        return help.Mode && help.Page2 == page2 && !help.Bubbles.empty() && t.serverShowsTheDrawing()
            && t.window->Surface().Front().convertToFormat(QImage::Format_RGB32)
            == help.HelpOverlay.convertToFormat(QImage::Format_RGB32);
    };
    ASSERT_TRUE(t.key(QStringLiteral("F1"))) << "xdotool is needed";
    EXPECT_TRUE(pumpUntil([&] { return showsHelp(false); }, kWaitMs)) << "F1 did not show the bubbles";
    t.keepServerPicture("keys-help-overview");
    ASSERT_TRUE(t.key(QStringLiteral("F1")));
    EXPECT_TRUE(pumpUntil([&] { return showsHelp(true); }, kWaitMs)) << "F1 again did not show the details";
    t.keepServerPicture("keys-help-details");
    ASSERT_TRUE(t.key(QStringLiteral("Escape")));
    EXPECT_TRUE(pumpUntil([&] { return !help.Mode && t.serverShowsTheDrawing() && t.serverShowsTheCovers(); },
                          kWaitMs))
        << "Esc did not leave the quick help";

    TAlbumListIterator& browser = *t.window->GetCurrentAlbumIterator();
    TAlbum* wanted = nullptr;
    const TAlbumList& all = *t.window->ShownAlbums().Members;
    for (int i = 0; i < all.Count() && !wanted; ++i)
        if (all.GetAlbum(i)->Artist.startsWith(u'b', Qt::CaseInsensitive))
            wanted = all.GetAlbum(i);
    ASSERT_NE(wanted, nullptr);
    ASSERT_NE(browser.CurrentAlbum(), wanted);
    ASSERT_TRUE(t.key(QStringLiteral("b")));
    EXPECT_TRUE(pumpUntil(
        [&] {
            return browser.CurrentAlbum() == wanted
                && zv::test::NearColor(t.serverPixel(centreOf(t.window->AlbumBrowser()->CoverRectOf(wanted))),
                                       colorOf(wanted), 24);
        },
        kWaitMs))
        << "typing \"b\" did not take the browser to " << wanted->Artist.toStdString();
    t.keepServerPicture("keys-typed-b");
}

// Chooses the item with that caption in the next menu the window pops up, as a user does: the
// pointer onto the item once the menu's window is exposed, and the click only once the menu has
// drawn that item as the one under the pointer, which shows that the menu stands at its place
// and takes the pointer's events. A click sent at the menu's first paint went astray now and
// then on a loaded machine, and the run then hung in a loop that waited for the user. The menu
// runs that loop of its own, so each step starts from the menu's events and xdotool runs without
// being waited for. Whatever still waits for the user after limitMs is closed, so that a lost
// step fails the run with the steps the menu went through instead of holding it to its limit.
class MenuItemChooser : public QObject {
public:
    MenuItemChooser(QString caption, int limitMs) : caption_(std::move(caption))
    {
        // Whatever still waits for the user at the limit (the menu, or a window an item opened)
        // holds the run in its loop: it is closed, so that the run goes on to fail.
        limit_.setSingleShot(true);
        QObject::connect(&limit_, &QTimer::timeout, [this] {
            closedAtLimit = true;
            QWidget* waiting = QApplication::activePopupWidget();
            if (!waiting)
                waiting = QApplication::activeModalWidget();
            step(QStringLiteral("limit reached, open: %1")
                     .arg(waiting ? QString::fromLatin1(waiting->metaObject()->className()) + QLatin1Char(' ')
                                  + waiting->windowTitle()
                                  : QStringLiteral("nothing")));
            if (waiting)
                waiting->close();
        });
        limit_.start(limitMs);
        qApp->installEventFilter(this);
    }
    ~MenuItemChooser() override { qApp->removeEventFilter(this); }

    bool clicked = false;
    bool closedAtLimit = false;
    QStringList seen;  // the menu's visible items
    QStringList steps;  // what the menu went through, for the failure message

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* menu = qobject_cast<QMenu*>(object);
        if (!menu || menu->parentWidget() != nullptr || (menu_ && menu != menu_))
            return false;
        switch (event->type()) {
        case QEvent::Show:
            if (!menu_)
                open(menu);
            break;
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            step(QStringLiteral("mouse %1 at %2,%3").arg(int(event->type())).arg(at.x()).arg(at.y()));
            break;
        }
        case QEvent::Paint:
            if (menu_)
                painted();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Kept for the failure message and printed at once, so that a run ended from outside shows
    // how far its menu came.
    void step(const QString& text)
    {
        steps << text;
        std::fprintf(stderr, "album menu: %s\n", qPrintable(text));
        std::fflush(stderr);
    }
    void open(QMenu* menu)
    {
        menu_ = menu;
        for (QAction* action : menu->actions()) {
            if (!action->isVisible())
                continue;
            seen << QString(action->text()).remove(QLatin1Char('&'));
            if (seen.back() == caption_)
                item_ = action;
        }
        const QRect at = menu->geometry();
        step(QStringLiteral("shown at %1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(at.width()).arg(at.height()));
        QObject::connect(menu, &QMenu::triggered, this,
                         [this](QAction* action) { step(QStringLiteral("chosen: ") + action->text()); });
    }
    // The pointer goes onto the item once the server shows the menu; the click follows the paint
    // that draws the item as the one under the pointer.
    void painted()
    {
        const bool exposed = menu_->windowHandle() && menu_->windowHandle()->isExposed();
        step(QStringLiteral("paint, exposed %1, active \"%2\"")
                 .arg(exposed)
                 .arg(menu_->activeAction() ? menu_->activeAction()->text() : QString()));
        if (!item_ || !exposed || clicked)
            return;
        if (!moved_) {
            const QPoint at = menu_->mapToGlobal(menu_->actionGeometry(item_).center());
            step(QStringLiteral("pointer to %1,%2").arg(at.x()).arg(at.y()));
            moved_ = QProcess::startDetached(
                QStringLiteral("xdotool"),
                {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        } else if (menu_->activeAction() == item_) {
            step(QStringLiteral("click"));
            clicked = QProcess::startDetached(QStringLiteral("xdotool"),
                                              {QStringLiteral("click"), QStringLiteral("1")});
        }
    }

    QString caption_;
    QTimer limit_;
    QMenu* menu_ = nullptr;
    QAction* item_ = nullptr;
    bool moved_ = false;
};

// A right click on an album's cover opens the album menu; its playlist item puts the album's
// songs, in their order, into the custom playlist, which the panel shows.
void albumMenuOnTheServer()
{
    ASSERT_TRUE(startOnTheServer());
    TheaterOnTheServer t;
    {
        vcl::ScriptedPrompt wizard;  // answers the first-run wizard only: the menus are real
        t.open(wizard);
    }
    TAlbum* album = t.shown().front();
    TCompilationRenderer& custom = *t.window->Renderer(TRendererId::Playlist);
    QStringList wanted;
    for (int i = 0; i < album->Songs->Count(); ++i)
        wanted << album->Songs->GetSong(i)->FullPath();
    ASSERT_EQ(wanted.size(), 2);
    const auto queued = [&] {
        QStringList songs;
        const TCompilation* list = custom.GetShownCompilation();
        for (int i = 0; list && i < list->Songs->Count(); ++i)
            songs << list->Songs->GetSong(i)->FullPath();
        return songs;
    };
    ASSERT_TRUE(queued().isEmpty());

    MenuItemChooser chooser(QStringLiteral("Add to Playlist"), kWaitMs);
    ASSERT_TRUE(t.click(centreOf(t.window->AlbumBrowser()->CoverRectOf(album)), 3)) << "xdotool is needed";
    EXPECT_TRUE(pumpUntil([&] { return queued() == wanted; }, kWaitMs))
        << "the playlist holds " << queued().join(QLatin1Char(',')).toStdString() << "; the menu showed "
        << chooser.seen.join(QLatin1Char(',')).toStdString()
        << "; its steps: " << chooser.steps.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(chooser.clicked);
    EXPECT_FALSE(chooser.closedAtLimit) << "the menu was still open after " << kWaitMs << " ms";
    t.keepServerPicture("keys-album-menu-playlist");
}

// The part in the process on the server; this process starts that one.
void runPart(void (*part)())
{
    if (qEnvironmentVariableIsSet(kChildVariable))
        part();
    else
        zv::test::runCurrentTestOnXvfb(kChildVariable, QSize(1280, 1024), 180000);
}

TEST(FiltersAndKeysOnXvfb, TypingBlueIntoTheSearchBoxShowsItsAlbumFirstAndEscEndsTheSearch)
{
    runPart(searchOnTheServer);
}

TEST(FiltersAndKeysOnXvfb, AClickOnSeventiesLeavesTheSeventiesAlbumsAndDrawsTheEntrySelected)
{
    runPart(decadeOnTheServer);
}

TEST(FiltersAndKeysOnXvfb, F1ShowsTheQuickHelpAndItsDetailsAndTypingBJumpsToTheArtist)
{
    runPart(keysOnTheServer);
}

TEST(FiltersAndKeysOnXvfb, TheAlbumMenuPutsTheRightClickedAlbumsSongsIntoTheCustomPlaylist)
{
    runPart(albumMenuOnTheServer);
}

}  // namespace filters_keys_xvfb
