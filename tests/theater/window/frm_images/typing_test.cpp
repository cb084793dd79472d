// What a user types into the theater, offscreen through the real window over three albums: the
// album search box takes the keys that type even when a shortcut has them, Ctrl+A selects its
// text, a word of an album's title finds that album (not its songs), typing on while a search
// runs refines it, and the keys the menus show (Alt+F4, F11, F12) do what the menus say.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/scan/album_disk_cache.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/timer.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/scanned_window.h"
#include "theater/views/album_browser.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/input/sizing.h"
#include "theater/window/keys/hotkey_scheme.h"
#include "theater/window/menus/menus.h"

#include "drawing/elem.h"
#include "drawing/elems.h"

#include <QDir>
#include <QFile>
#include <QScreen>

#include <gtest/gtest.h>

// Named: the unity build joins this file with the other window tests.
namespace frm_images_typing {

using zv::test::pumpUntil;

class FrmImagesTypingTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/typing-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        // The third album's songs name the first two albums' words: a search that falls back to
        // the song titles shows it too.
        const struct {
            const char* folder;
            const char* song;
        } albums[] = {
            {"Amber - Copper Tides", "01 Low Water.wav"},
            {"Blue - Pink Rosebud", "01 Petals.wav"},
            {"Coral - Northern Lights", "01 Copper Rose.wav"},
        };
        for (const auto& album : albums) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(album.folder);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QLatin1Char('/') + QLatin1String(album.song),
                               zv::test::toneWav(22050));
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        gSettings->WriteSectionBool(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), false);
        // The shipped in-window scheme's letter key.
        scheme = JoinPath(ShortcutSchemeFolder(gAppDir), QStringLiteral("TypingTest.txt"));
        zv::test::writeAll(scheme, "track info=I\nnext track=Right\n");
        gSettings->WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"),
                                      QStringLiteral("TypingTest"));
    }
    void TearDown() override
    {
        window.reset();
        gSettings->WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"), QString());
        QFile::remove(scheme);
        QDir(root).removeRecursively();
    }

    void open()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 3));
        window->SetBounds(0, 0, 790, 590);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    TTheaterFilters& filters() const { return *window->Parts().Filters(); }
    QWidget* widget() const { return window->Widget(); }

    // A key pressed and released with the modifiers held meanwhile.
    void press(int qtKey, std::initializer_list<int> held = {})
    {
        for (int modifier : held)
            input.SetKeyDown(modifier, true);
        pump.KeyDown(widget(), qtKey);
        pump.KeyUp(widget(), qtKey);
        for (int modifier : held)
            input.SetKeyDown(modifier, false);
    }
    void type(const QString& text)
    {
        for (QChar c : text)
            if (c.isUpper())
                press(Qt::Key_A + (c.unicode() - u'A'), {vcl::VK_SHIFT});
            else if (c.isLower())
                press(Qt::Key_A + (c.unicode() - u'a'));
            else
                press(c.unicode());
    }
    void clickSearchBox()
    {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const TElem* box = gElemManager->FindElemById(kHelpSearchBox);
        ASSERT_NE(box, nullptr);
        pump.Click(
            &window->Surface(),
            vcl::TPoint((box->Rect.Left + box->Rect.Right) / 2, (box->Rect.Top + box->Rect.Bottom) / 2));
        ASSERT_TRUE(filters().SearchBoxEnabled());
    }
    // The delayed search fires at once.
    void runDelayedSearch()
    {
        ASSERT_TRUE(filters().tmDelayedSearch->Enabled()) << "no search waits";
        filters().tmDelayedSearchTimer();
    }
    QString firstTitle() const
    {
        const TAlbum* album = window->GetCurrentAlbumIterator()->CurrentAlbum();
        return album ? album->Title : QString();
    }
    QStringList shownTitles() const
    {
        QStringList titles;
        for (const TAlbum* album : window->AlbumBrowser()->VisibleAlbums)
            titles << album->Title;
        return titles;
    }

    vcl::ScriptedPrompt prompt;  // answers the first-run wizard when a slow run meets it
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    QString root;
    QString scheme;
    std::unique_ptr<TFrmImages> window;
};

// The box has the keys: "Pink" keeps its "i" although "I" is the "track info" shortcut; Ctrl+A
// selects the text and the next letter replaces it, Backspace after Ctrl+A empties the box.
TEST_F(FrmImagesTypingTest, TheSearchBoxTakesEveryLetterAndCtrlASelectsItsText)
{
    open();
    clickSearchBox();
    type(QStringLiteral("Pink"));
    EXPECT_EQ(filters().SearchBoxText(), QStringLiteral("Pink"));

    press(Qt::Key_A, {vcl::VK_CONTROL});
    EXPECT_TRUE(filters().SearchBoxTextSelected());
    type(QStringLiteral("rose"));
    EXPECT_EQ(filters().SearchBoxText(), QStringLiteral("rose"));
    EXPECT_FALSE(filters().SearchBoxTextSelected());

    press(Qt::Key_A, {vcl::VK_CONTROL});
    press(Qt::Key_Backspace);
    EXPECT_EQ(filters().SearchBoxText(), QString());
}

// A word of an album's title scores that album: it comes first and the search stays off the song
// titles (which would bring the third album). Typing on while the search runs refines it.
TEST_F(FrmImagesTypingTest, AWordOfATitleFindsItsAlbumAndTypingOnRefinesTheSearch)
{
    open();
    clickSearchBox();
    type(QStringLiteral("Copper"));
    runDelayedSearch();
    ASSERT_TRUE(filters().IsSearchActive());
    EXPECT_FALSE(filters().SearchPlus) << "the title scored no hit";
    EXPECT_EQ(firstTitle(), QStringLiteral("Copper Tides"));
    EXPECT_TRUE(pumpUntil([&] { return shownTitles() == QStringList {QStringLiteral("Copper Tides")}; }))
        << shownTitles().join(QStringLiteral(", ")).toStdString();

    // The box still has the keys: the new text runs the search again half a second later.
    press(Qt::Key_A, {vcl::VK_CONTROL});
    type(QStringLiteral("rose"));
    EXPECT_EQ(filters().SearchBoxText(), QStringLiteral("rose"));
    runDelayedSearch();
    EXPECT_EQ(filters().GetSearchText(), QStringLiteral("rose"));
    EXPECT_FALSE(filters().SearchPlus);
    EXPECT_EQ(firstTitle(), QStringLiteral("Pink Rosebud"));
    EXPECT_TRUE(pumpUntil([&] { return shownTitles() == QStringList {QStringLiteral("Pink Rosebud")}; }))
        << shownTitles().join(QStringLiteral(", ")).toStdString();
}

// A word of a title in lower case finds its album, first word or last word alike: both score far
// above the search's threshold, so the search stays off the song titles and the browser shows
// the album's cover. Only a word that no title holds goes to the song titles, and then the
// browser shows the songs over the covers.
TEST_F(FrmImagesTypingTest, ALowerCaseWordOfATitleShowsTheAlbumNotItsSongs)
{
    open();
    const struct {
        const char* typed;
        const char* album;
        bool songs;
    } cases[] = {{"pink", "Pink Rosebud", false},
                 {"tides", "Copper Tides", false},
                 {"northern", "Northern Lights", false},
                 {"petals", "Pink Rosebud", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        if (filters().IsSearchActive())
            filters().EndSearch(true, true, true);
        clickSearchBox();
        press(Qt::Key_A, {vcl::VK_CONTROL});
        type(QLatin1String(c.typed));
        runDelayedSearch();
        ASSERT_TRUE(filters().IsSearchActive());
        EXPECT_EQ(filters().SearchPlus, c.songs);
        EXPECT_EQ(firstTitle(), QLatin1String(c.album));
        EXPECT_TRUE(pumpUntil([&] { return shownTitles() == QStringList {QLatin1String(c.album)}; }))
            << shownTitles().join(QStringLiteral(", ")).toStdString();
        const TAlbum* album = window->GetCurrentAlbumIterator()->CurrentAlbum();
        ASSERT_NE(album, nullptr);
        EXPECT_EQ(window->AlbumBrowser()->ShowsTracksFor(album), c.songs);
    }
}

// Alt+F4 is the exit item's key: the window closes the normal way (the close stores its bounds)
// and the library manager, F4's, does not open.
TEST_F(FrmImagesTypingTest, AltF4ClosesTheWindowTheNormalWay)
{
    open();
    window->SetBounds(3, 4, 700, 500);
    gSettings->WriteSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiLeft"), -12345);
    bool managerOpened = false;
    prompt.ModalAnswers.push_back([&](vcl::TForm&) {
        managerOpened = true;
        return vcl::mrOk;
    });
    input.SetKeyDown(vcl::VK_MENU, true);
    pump.KeyDown(widget(), Qt::Key_Alt);
    pump.KeyDown(widget(), Qt::Key_F4);
    // Alt let go first: the release of F4 comes without it.
    input.SetKeyDown(vcl::VK_MENU, false);
    pump.KeyUp(widget(), Qt::Key_Alt);
    pump.KeyUp(widget(), Qt::Key_F4);
    EXPECT_TRUE(pumpUntil([&] { return !window->Visible(); }));
    EXPECT_EQ(gSettings->ReadSectionInteger(QStringLiteral("DisplayModes"), QStringLiteral("MaxiLeft"), 0),
              3);
    EXPECT_FALSE(managerOpened);
}

// F11 and F12, shown in the View menu: F11 toggles the real full screen, F12 hides the theater
// in the tray.
TEST_F(FrmImagesTypingTest, F11AndF12DoWhatTheViewMenuSays)
{
    open();
    ASSERT_FALSE(window->Parts().Sizing().RealFullscreen);
    press(Qt::Key_F11);
    EXPECT_TRUE(window->Parts().Sizing().RealFullscreen);
    press(Qt::Key_F11);
    EXPECT_FALSE(window->Parts().Sizing().RealFullscreen);
    press(Qt::Key_F12);
    EXPECT_TRUE(pumpUntil([&] { return !window->Visible(); })) << "F12 did not hide the theater";
}

}  // namespace frm_images_typing

namespace frm_images_typing {

// The layout and the drawing follow the window's real size after every change of the full
// screen: the client area, the picture painted off screen and the picture shown are all of the
// window's size, and back in the window the layout is the one it had there before.
struct DrawnSize {
    QSize client, offscreen, front;
    int bandsTop = 0;
    vcl::TRect mainImage, playBar;
};

DrawnSize drawnSizeOf(TFrmImages& window)
{
    return {QSize(window.ClientWidth(), window.ClientHeight()),
            QSize(window.OffscreenBitmap().Width(), window.OffscreenBitmap().Height()),
            window.Surface().Front().size(),
            window.Layout().BandsTop,
            window.Layout().MainImageRect,
            window.Layout().PlayBarRect};
}

testing::AssertionResult drawnFitsTheWindow(TFrmImages& window, QSize expected, const DrawnSize* layout)
{
    const auto fits = [&] {
        const DrawnSize d = drawnSizeOf(window);
        const bool sizes = d.client == expected && d.offscreen == expected && d.front == expected;
        return sizes
            && (!layout
                || (d.bandsTop == layout->bandsTop && d.mainImage == layout->mainImage
                    && d.playBar == layout->playBar));
    };
    if (pumpUntil(fits))
        return testing::AssertionSuccess();
    const DrawnSize d = drawnSizeOf(window);
    return testing::AssertionFailure()
        << "client " << d.client.width() << "x" << d.client.height() << ", offscreen " << d.offscreen.width()
        << "x" << d.offscreen.height() << ", drawn " << d.front.width() << "x" << d.front.height()
        << ", bands at " << d.bandsTop << "; wanted " << expected.width() << "x" << expected.height();
}

TEST_F(FrmImagesTypingTest, TheLayoutFollowsTheRealSizeInAndOutOfTheFullScreen)
{
    open();
    // The window's frame covers the screen, as a maximised one does: the full screen changes no
    // size the system reports, only the frame the window draws goes.
    const QSize screen = window->Widget()->screen()->geometry().size();
    window->SetBounds(0, 0, screen.width(), screen.height());
    const QSize normal(window->ClientWidth(), window->ClientHeight());
    ASSERT_LT(normal.height(), screen.height()) << "the window draws its own frame";
    ASSERT_TRUE(drawnFitsTheWindow(*window, normal, nullptr));
    const DrawnSize before = drawnSizeOf(*window);

    window->Parts().Menus()->mnMainView->Items()->FindByName(QStringLiteral("mnMainViewFullscreen"))->Click();
    ASSERT_TRUE(window->Parts().Sizing().RealFullscreen);
    EXPECT_TRUE(drawnFitsTheWindow(*window, screen, nullptr)) << "in the full screen";
    EXPECT_GT(window->Layout().BandsTop, before.bandsTop) << "the layout kept the window's height";

    window->Parts().Sizing().ToggleRealFullscreen();  // as a double click on empty space does
    EXPECT_TRUE(drawnFitsTheWindow(*window, normal, &before)) << "back from the full screen";
}

}  // namespace frm_images_typing
