// The theater window's filter bars driven by real mouse events on its surface, offscreen, over
// a library of five albums of several years and genres, each folder with a "folder.jpg" of its
// own solid colour: a click on a painted filter entry leaves what the model says it accepts and
// the browser shows their colours; the navigation strip steps back and forward through what was
// recorded; the bars open after resting on them and close after leaving them, on the fake
// clock. Pictures of the bars in each state are written to the build folder.

#include "theater/window/frm_images/frm_images.h"

#include "audio/bass_setup.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/files/chart_manager.h"
#include "library/filters/rating_filter.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_info.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "platform/vcl/virtual_keys.h"
#include "platform/xdg/file_manager.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/near_color.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/dialogs/options_host.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_history.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/base/texts.h"
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/quick_help_overlay.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/options/filters_page.h"
#include "theater/window/options/panel.h"
#include "theater/window/playback/commands.h"
#include "theater/window/upkeep/album_list_upkeep.h"
#include "theater/window/upkeep/background_timers.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

// Named: the unity build joins this file with the other window tests.
namespace frm_images_bars {

using zv::test::pumpUntil;

struct YearAlbum {
    const char* folder;
    int year;
    const char* genre;
    QRgb color;
};
constexpr YearAlbum kAlbums[] = {
    {"Blue Artist - Blue Train", 1957, "Jazz", qRgb(30, 60, 200)},
    {"Amber Artist - Seventies One", 1972, "Rock", qRgb(220, 140, 20)},
    {"Green Artist - Seventies Two", 1978, "Rock", qRgb(40, 170, 60)},
    {"Red Artist - Eighties", 1985, "Pop", qRgb(200, 30, 40)},
    {"Violet Artist - Nineties", 1994, "Pop", qRgb(140, 40, 180)},
};
// Entry indexes of the filter row and the navigation strip's help ids.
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

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

class FrmImagesBarsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/bars-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        for (const YearAlbum& spec : kAlbums) {
            const QString name = QString::fromLatin1(spec.folder);
            const QString folder = root + QLatin1Char('/') + name;
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
            QImage cover(200, 200, QImage::Format_RGB32);
            cover.fill(spec.color);
            cover.save(folder + QStringLiteral("/folder.jpg"), "JPG", 95);
        }
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        gSettings->WriteSectionBool(QStringLiteral("DisplayModes"), QStringLiteral("RealFullscreen"), false);
        forgetBarStates();
    }
    void TearDown() override
    {
        window.reset();
        forgetBarStates();
        QDir(root).removeRecursively();
    }
    // The window stores its bars' states at the close and the store lasts the whole process:
    // each test starts from the bars' first states.
    static void forgetBarStates()
    {
        for (const char* key : {"BarStates", "FolderLevelStates"})
            gSettings->WriteSectionString(QStringLiteral("FilterBars"), QLatin1String(key), QString());
    }

    // A new window, shown, its library scanned and every album in the row. The window lies inside
    // the offscreen screen (800 x 600), which answers no window for a point outside it.
    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        window->SetBounds(0, 0, 790, 590);
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
        ASSERT_TRUE(
            pumpUntil([this] { return shown().size() == std::size(kAlbums) && coversShowTheirColors(); }));
        // The years and genres the tags would give.
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            for (const YearAlbum& spec : kAlbums)
                if (all.GetAlbum(i)->Folder.endsWith(QString::fromLatin1(spec.folder))) {
                    all.GetAlbum(i)->Year = spec.year;
                    all.GetAlbum(i)->Genre = QString::fromLatin1(spec.genre);
                }
        window->Parts().Filters()->RebuildGenreList();
    }

    // open(), the filters page leaving the row the decades and "All", so that they fit the
    // narrow window.
    void openWithDecades()
    {
        open();
        window->Parts().Bars()->EntryVisible.fill(false);
        for (int code : {0, 13, 14, 15, 16})
            window->Parts().Bars()->EntryVisible[std::size_t(code)] = true;
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }

    const std::vector<TAlbum*>& shown() const { return window->AlbumBrowser()->VisibleAlbums; }
    QWidget* surface() const { return &window->Surface(); }

    // The library's albums whose year the model holds in the range.
    std::set<TAlbum*> albumsOf(int first, int last) const
    {
        std::set<TAlbum*> result;
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            if (all.GetAlbum(i)->Year >= first && all.GetAlbum(i)->Year <= last)
                result.insert(all.GetAlbum(i));
        return result;
    }
    bool showsExactly(const std::set<TAlbum*>& albums) const
    {
        return std::set<TAlbum*>(shown().begin(), shown().end()) == albums && coversShowTheirColors();
    }
    bool coversShowTheirColors() const
    {
        if (shown().empty())
            return false;
        for (const TAlbum* album : shown()) {
            const vcl::TPoint c = centreOf(window->AlbumBrowser()->CoverRectOf(album));
            if (!zv::test::NearColor(window->Surface().Front().pixel(c.x(), c.y()), colorOf(album), 24))
                return false;
        }
        return true;
    }

    // The painted element of the help id; its rectangle's middle.
    vcl::TPoint elemAt(int helpId) const
    {
        const TElem* elem = gElemManager->FindElemById(helpId);
        EXPECT_NE(elem, nullptr) << helpId;
        return elem ? centreOf(elem->Rect) : vcl::TPoint(-1, -1);
    }
    void clickElem(int helpId)
    {
        pump.Click(surface(), elemAt(helpId));
        pumpUntil([] { return false; }, 50);
    }
    void saveBars(const char* name)
    {
        const TTheaterLayout& l = window->Layout();
        const QRect bars(0, l.BarsTop - l.BarHeight - 12, window->ClientWidth(),
                         l.BandsTop + l.BarHeight - (l.BarsTop - l.BarHeight - 12) + 2);
        window->Surface().Front().copy(bars).save(zv::test::buildPath("theater-screens/")
                                                  + QString::fromLatin1(name) + QStringLiteral(".png"));
    }

    // The painted element whose hint is the text; its middle.
    vcl::TPoint elemWithHint(const QString& hint) const
    {
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Hint == hint)
                return centreOf(elem->Rect);
        ADD_FAILURE() << "no element " << hint.toStdString();
        return vcl::TPoint(-1, -1);
    }
    // A right click at the point that opens the menu there and chooses the item in it.
    void chooseAt(const vcl::TPoint& at, const QString& menu, const QString& item)
    {
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(item);
        pump.Click(surface(), at, vcl::mbRight);
        // The menu, then what its item asked.
        ASSERT_GT(prompt.Asked().size(), asked);
        const vcl::ScriptedPrompt::Question& question = prompt.Asked()[asked];
        EXPECT_EQ(question.kind, QStringLiteral("popup"));
        EXPECT_EQ(question.text, menu);
        EXPECT_EQ(question.point, vcl::TPoint(surface()->mapToGlobal(at))) << "at the entry";
        // The next right click is a click of its own, not the one that closed this menu.
        window->Parts().Popup().LastPopupClose -= TTheaterMouse::kPopupCloseSwallowMs;
    }
    // The albums of the genre, as the model holds it.
    std::set<TAlbum*> albumsOfGenre(const QString& genre) const
    {
        std::set<TAlbum*> result;
        const TAlbumList& all = *window->ShownAlbums().Members;
        for (int i = 0; i < all.Count(); ++i)
            if (all.GetAlbum(i)->Genre == genre)
                result.insert(all.GetAlbum(i));
        return result;
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;
    QString root;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesBarsTest, PaintedFilterEntriesNarrowTheBrowserAndTheNavigationStripStepsThroughThem)
{
    openWithDecades();
    QDir().mkpath(zv::test::buildPath("theater-screens"));
    saveBars("bars-all");
    const std::set<TAlbum*> seventies = albumsOf(1970, 1979);
    ASSERT_EQ(seventies.size(), 2u);

    clickElem(kHelpFirstFilterEntry + kSeventiesEntry);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    saveBars("bars-seventies");

    // Ctrl adds the eighties.
    input.SetKeyDown(vcl::VK_CONTROL, true);
    clickElem(kHelpFirstFilterEntry + kEightiesEntry);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    const std::set<TAlbum*> both = albumsOf(1970, 1989);
    ASSERT_EQ(both.size(), 3u);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(both); }));

    // Back to the seventies, forward to both, then "All".
    clickElem(kHelpNavBack);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    clickElem(kHelpNavForward);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(both); }));
    clickElem(kHelpFirstFilterEntry + kAllEntry);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(0, 9999)); }));
    EXPECT_TRUE(window->Parts().Filters()->IsFilterEntryActive(kAllEntry));
}

// A right click on the navigation strip's caption offers "Remove": the step the caption names
// leaves the history and the browser shows the step before it; stepping back and forward again
// passes the removed step by.
TEST_F(FrmImagesBarsTest, TheNavigationCaptionsRemoveDropsTheStepItNames)
{
    openWithDecades();
    const std::set<TAlbum*> seventies = albumsOf(1970, 1979);
    clickElem(kHelpFirstFilterEntry + kSeventiesEntry);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    input.SetKeyDown(vcl::VK_CONTROL, true);
    clickElem(kHelpFirstFilterEntry + kEightiesEntry);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(1970, 1989)); }));

    // The caption box, not the shuffle button of the same help id beside the arrows.
    const auto caption = [] {
        const TElem* widest = nullptr;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id == kHelpNavCaption && elem->OnMouseDown
                && (!widest || elem->Rect.Width() > widest->Rect.Width()))
                widest = elem;
        return widest;
    };
    ASSERT_NE(caption(), nullptr);
    const QString removed = caption()->Hint;
    chooseAt(centreOf(caption()->Rect), QStringLiteral("mnNavHistoryItem"),
             QStringLiteral("mnNavHistoryItemRemove"));
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    ASSERT_NE(caption(), nullptr);
    EXPECT_NE(caption()->Hint, removed);
    EXPECT_EQ(gElemManager->FindElemById(kHelpNavForward), nullptr) << "the removed step is no step forward";

    clickElem(kHelpNavBack);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(0, 9999)); }));
    clickElem(kHelpNavForward);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_EQ(gElemManager->FindElemById(kHelpNavForward), nullptr);
}

// A new user's filter row has an entry for each decade up to this one: the albums of the 2010's
// and of the 2020's before the last three years are each a click away.
TEST_F(FrmImagesBarsTest, TheDecadesAfterTheTwoThousandsHaveEntriesOfTheirOwn)
{
    open();
    const TAlbumList& all = *window->ShownAlbums().Members;
    for (int i = 0; i < all.Count(); ++i) {
        if (all.GetAlbum(i)->Folder.endsWith(QStringLiteral("Eighties")))
            all.GetAlbum(i)->Year = 2015;
        if (all.GetAlbum(i)->Folder.endsWith(QStringLiteral("Nineties")))
            all.GetAlbum(i)->Year = 2021;
    }
    window->Parts().Filters()->Cache.FilterChanged(nullptr);
    // Shown from the start: "10's" and "20's" have the codes 21 and 22.
    EXPECT_TRUE(window->Parts().Bars()->EntryVisible[21]);
    EXPECT_TRUE(window->Parts().Bars()->EntryVisible[22]);
    // The row left the decades from the 2000's on, so that they fit the narrow window.
    window->Parts().Bars()->EntryVisible.fill(false);
    for (int code : {0, 17, 21, 22, 20})
        window->Parts().Bars()->EntryVisible[std::size_t(code)] = true;
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    const struct {
        const char* hint;
        int first, last;
    } decades[] = {{"Show Albums from the 2010's", 2010, 2019}, {"Show Albums from the 2020's", 2020, 2029}};
    for (const auto& decade : decades) {
        SCOPED_TRACE(decade.hint);
        const std::set<TAlbum*> albums = albumsOf(decade.first, decade.last);
        ASSERT_EQ(albums.size(), 1u);
        // The entry's caption, not its "+" (which adds the decade to the one shown).
        const TElem* caption = nullptr;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Hint == QLatin1String(decade.hint) && elem->GetValue() < kCombineEntryBase)
                caption = elem;
        ASSERT_NE(caption, nullptr);
        pump.Click(surface(), centreOf(caption->Rect));
        EXPECT_TRUE(pumpUntil([&] { return showsExactly(albums); }));
    }
}

// A right click on a filter entry opens the filter menu on that entry: "Shuffle" shows its filter
// alone and plays the artist playlist at random, the second item with the best songs only;
// "Settings..." opens the options at the filters page.
TEST_F(FrmImagesBarsTest, ARightClickOnAFilterEntryShufflesItsFilterAloneOrOpensItsSettings)
{
    openWithDecades();
    // The seventies and the eighties together, so that a shuffle has other filters to clear.
    clickElem(kHelpFirstFilterEntry + kSeventiesEntry);
    input.SetKeyDown(vcl::VK_CONTROL, true);
    clickElem(kHelpFirstFilterEntry + kEightiesEntry);
    input.SetKeyDown(vcl::VK_CONTROL, false);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(1970, 1989)); }));
    TCompilationRenderer* artist = window->Renderer(TRendererId::Preview);
    ASSERT_NE(artist, nullptr);
    ASSERT_FALSE(artist->RandomPlay);
    // Every song of the artist playlist, rated or not.
    TFilterRating& songs = *artist->GetRatingFilter(false);
    songs.Enabled = false;
    songs.IncludeUnrated = true;

    const auto choose = [&](int entry, const char* item) {
        // The entry's caption: an inactive entry shows its "+" button first, under the same id.
        const TElem* elem = gElemManager->FindElemById(kHelpFirstFilterEntry + entry);
        ASSERT_NE(elem, nullptr);
        vcl::TPoint at = centreOf(elem->Rect);
        if (elem->GetValue() != entry)
            at = vcl::TPoint(elem->Rect.Right + 2, at.y());
        prompt.PopupAnswers.push_back(QLatin1String(item));
        pump.Click(surface(), at, vcl::mbRight);
        ASSERT_FALSE(prompt.Asked().empty());
        EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("popup"));
        EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnFilters"));
        // The next right click is a click of its own, not the one that closed this menu.
        window->Parts().Popup().LastPopupClose -= TTheaterMouse::kPopupCloseSwallowMs;
    };

    choose(kEightiesEntry, "mnFilterShuffle");
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(1980, 1989)); }));
    EXPECT_FALSE(window->Parts().Filters()->IsFilterEntryActive(kSeventiesEntry));
    EXPECT_TRUE(artist->RandomPlay);
    EXPECT_FALSE(songs.Enabled);

    artist->RandomPlay = false;
    choose(kSeventiesEntry, "mnFilterShuffleBest");
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(1970, 1979)); }));
    EXPECT_FALSE(window->Parts().Filters()->IsFilterEntryActive(kEightiesEntry));
    EXPECT_TRUE(artist->RandomPlay);
    EXPECT_TRUE(songs.Enabled);
    EXPECT_FALSE(songs.IncludeUnrated);

    choose(kSeventiesEntry, "mnFilterSettings");
    ASSERT_TRUE(pumpUntil([this] { return window->Parts().OptionsHost()->Showing(); }));
    EXPECT_EQ(window->Parts().OptionsPanel()->ctrlOptionsPage->ActivePage(),
              window->Parts().OptionsPanel()->tabOptFilters);
    // A decade has no options of its own: its box is on the filter bar's sheet.
    EXPECT_EQ(window->Parts().FiltersPage()->pageFilters->ActivePage(),
              window->Parts().FiltersPage()->tabFilterBar);
    EXPECT_TRUE(showsExactly(albumsOf(1970, 1979))) << "the settings change no filter";
}

TEST_F(FrmImagesBarsTest, ABarOpensAfterTheMouseRestsOnItAndClosesSixSecondsAfterItLeftUnlessPinned)
{
    open();
    TFilterBars& bars = *window->Parts().Bars();
    const vcl::TPoint away = centreOf(window->Layout().MainImageRect);
    pump.MouseMove(surface(), away);
    vcl::FakeClock clock(1000000);
    const auto rest = [&](int helpId, int ms) {
        pump.MouseMove(surface(), elemAt(helpId));
        clock.Advance(ms);
    };
    const auto leave = [&](int ms) {
        pump.MouseMove(surface(), away);
        clock.Advance(ms);
    };

    // The folder bar opens after 300 ms on its arrow, not before.
    rest(406, 299);
    EXPECT_FALSE(bars.Expanded(kBarFolder));
    clock.Advance(1);
    EXPECT_TRUE(bars.Expanded(kBarFolder));
    saveBars("bars-folder-open");
    leave(0);

    // The genre bar, rested on, takes the row from the folder bar.
    rest(408, 300);
    EXPECT_TRUE(bars.Expanded(kBarGenre));
    EXPECT_FALSE(bars.Expanded(kBarFolder));
    saveBars("bars-genre-open");
    leave(5999);
    EXPECT_TRUE(bars.Expanded(kBarGenre));
    clock.Advance(1);
    EXPECT_FALSE(bars.Expanded(kBarGenre));

    // A click pins the sort bar: leaving it keeps it open.
    pump.Click(surface(), elemAt(462));
    EXPECT_TRUE(bars.Expanded(kBarSort));
    saveBars("bars-sort-pinned");
    leave(6000);
    EXPECT_TRUE(bars.Expanded(kBarSort));
    EXPECT_EQ(bars.BarState[kBarSort], kBarExpanded | kBarPinned);
    pump.Click(surface(), elemAt(463));
    EXPECT_EQ(bars.BarState[kBarSort], kBarCollapsed);
}

}  // namespace frm_images_bars

namespace frm_images_bars {

TEST_F(FrmImagesBarsTest, TheQuickHelpLaysBubblesOverTheDimmedScreenAndAResizeEndsIt)
{
    // The language's quick-help file, as the installation puts it beside the program.
    QDir().mkpath(gHelpDir);
    QFile::remove(gHelpDir + QStringLiteral("/help2.txt"));
    ASSERT_TRUE(QFile::copy(zv::test::sourcePath("resources/help/help2.txt"),
                            gHelpDir + QStringLiteral("/help2.txt")));
    open();
    const QRgb before = window->Surface().Front().pixel(5, window->Layout().BarsTop + 2);

    window->TopMenuCommand(99, vcl::TRect());
    TQuickHelpOverlay& help = *window->Parts().QuickHelp();
    ASSERT_TRUE(help.Mode);
    EXPECT_FALSE(help.Page2);
    // The overview's bubbles of the bars area and the navigation strip, over the shown screen.
    EXPECT_EQ(help.Bubbles.size(), 2u);
    EXPECT_EQ(window->Surface().Front(),
              help.HelpOverlay.convertToFormat(window->Surface().Front().format()));
    // Outside every bubble the screen is dimmed: darker than before.
    const QRgb dimmed = window->Surface().Front().pixel(5, window->Layout().BarsTop + 2);
    EXPECT_LT(qGray(dimmed), qGray(before));
    window->Surface().Front().save(zv::test::buildPath("theater-screens/quick-help-overview.png"));

    // Again: the details (the bands, the search box, the show-songs toggle).
    window->TopMenuCommand(99, vcl::TRect());
    EXPECT_TRUE(help.Page2);
    EXPECT_EQ(help.Bubbles.size(), 3u);
    window->Surface().Front().save(zv::test::buildPath("theater-screens/quick-help-details.png"));

    // The mouse is blocked while it shows; a resize ends it.
    pump.Click(surface(), elemAt(kHelpFirstFilterEntry + kAllEntry));
    EXPECT_TRUE(help.Mode);
    window->SetBounds(0, 0, 780, 580);
    EXPECT_TRUE(pumpUntil([&] { return !help.Mode; }));
    EXPECT_TRUE(help.HelpOverlay.isNull());
}

TEST_F(FrmImagesBarsTest, TypedLettersJumpToTheFirstAlbumOfTheArtistAndTheRowShowsIt)
{
    open();
    TAlbumListIterator* browser = window->GetCurrentAlbumIterator();
    ASSERT_NE(browser, nullptr);
    // The first album of the shown order whose artist starts with "g", as the model has it.
    TAlbum* wanted = nullptr;
    const TAlbumList& all = *window->ShownAlbums().Members;
    for (int i = 0; i < all.Count() && !wanted; ++i)
        if (all.GetAlbum(i)->Artist.startsWith(u'g', Qt::CaseInsensitive))
            wanted = all.GetAlbum(i);
    ASSERT_NE(wanted, nullptr);
    ASSERT_NE(browser->CurrentAlbum(), wanted);
    pump.KeyDown(window->Widget(), Qt::Key_G);
    pump.KeyUp(window->Widget(), Qt::Key_G);
    EXPECT_TRUE(pumpUntil([&] {
        if (browser->CurrentAlbum() != wanted)
            return false;
        const vcl::TPoint c = centreOf(window->AlbumBrowser()->CoverRectOf(wanted));
        return zv::test::NearColor(window->Surface().Front().pixel(c.x(), c.y()), colorOf(wanted), 24);
    }));
    // "gz" fits no artist: the browser stays where "g" took it.
    pump.KeyDown(window->Widget(), Qt::Key_Z);
    pump.KeyUp(window->Widget(), Qt::Key_Z);
    EXPECT_EQ(browser->CurrentAlbum(), wanted);
}

// The popular filter answers from the minutes each album was played; those grow while songs play,
// and the chart update that follows the play events makes the filter answer anew: an album that
// passed the filter's minutes since the filter was switched on is shown once the update ran.
TEST_F(FrmImagesBarsTest, TheChartUpdateShowsAnAlbumPlayedPastThePopularMinutesSinceTheFilterWasOn)
{
    constexpr int kPopularEntry = 16;
    open();
    TTheaterFilters& filters = *window->Parts().Filters();
    ASSERT_EQ(filters.Options.PopularMinutes, 30);
    TAlbum* popular = *albumsOf(1957, 1957).begin();
    TAlbum* growing = *albumsOf(1985, 1985).begin();
    popular->PlayedSeconds = 45 * 60;
    growing->PlayedSeconds = 29 * 60 + 59;
    filters.FilterEntryClick(kPopularEntry, QString(), false);
    ASSERT_TRUE(filters.IsFilterEntryActive(kPopularEntry));
    ASSERT_TRUE(pumpUntil([&] { return showsExactly({popular}); }));

    // A song of the growing album played on: it reaches the filter's 30 minutes.
    growing->PlayedSeconds += 1;
    vcl::FakeClock clock(1000000);
    window->Parts().Timers().RestartChartUpdate();
    clock.Advance(1000);
    EXPECT_FALSE(window->Parts().Timers().tmChartUpdate->Enabled()) << "the chart update did not run";
    // The window repaints at its next check for a needed redraw.
    clock.Advance(1000);
    EXPECT_TRUE(pumpUntil([&] {
        return showsExactly({popular, growing});
    })) << "the browser shows "
        << shown().size() << " albums";
}

// A play of the album as the chart manager records it: a minute of its first song, now, too
// short a part of the song to be passed on as a counted play.
void recordPlay(const TAlbum* album)
{
    auto play = std::make_unique<TChartInfo>();
    play->Artist = album->Artist;
    play->Album = album->Title;
    play->Title = QStringLiteral("One");
    play->Seconds = 60;
    play->Length = 300;
    play->Date = gChartManager->Now();
    play->State = TChartInfo::kFinished;
    gChartManager->Plays.Insert(0, std::move(play));
}

// The plays recorded while songs play reach the charts when the chart update runs after them:
// a browser ordered by chart score or by minutes played is sorted again with the played album
// first, the artist panel's "Charts" entry lists it, and as that panel shows its charts the
// screen is redrawn at once, before the window's next check for a needed redraw.
TEST_F(FrmImagesBarsTest, TheChartUpdateCountsNewPlaysIntoTheOrderByPlaysAndTheArtistPanelsCharts)
{
    open();
    ASSERT_NE(gChartManager, nullptr);
    TCompilationRenderer* artist = window->Renderer(TRendererId::Preview);
    artist->SetActiveHistory(1);
    vcl::FakeClock clock(1000000);
    for (const int order : {int(kAlbumOrderPlayCount), int(kAlbumOrderSecondsPlayed)}) {
        SCOPED_TRACE(order);
        window->Parts().Filters()->SetAlbumSort(order, true, true, true, true);
        const TAlbumList& all = *window->ShownAlbums().Members;
        // The album that comes last in the order now is played.
        TAlbum* played = all.GetAlbum(all.Count() - 1);
        ASSERT_TRUE(pumpUntil([&] { return !shown().empty() && shown().front() != played; }));
        recordPlay(played);
        window->Parts().Timers().RestartChartUpdate();
        clock.Advance(1000);
        EXPECT_GT(played->PlayedSeconds, 0) << "the play was not counted";
        EXPECT_EQ(all.GetAlbum(0), played) << "the browser was not sorted again";
        EXPECT_EQ(gChartManager->GetChartPosition(played), 0);
        EXPECT_GE(artist->GetHistory(1)->IndexOf(played), 0) << "the charts entry lacks the album";
        EXPECT_TRUE(pumpUntil([&] {
            if (shown().empty() || shown().front() != played)
                return false;
            const vcl::TPoint c = centreOf(window->AlbumBrowser()->CoverRectOf(played));
            return zv::test::NearColor(window->Surface().Front().pixel(c.x(), c.y()), colorOf(played), 24);
        })) << "the browser does not show the played album first";
    }
}

// The charts entries of the filter row count the plays not counted yet and show the albums
// within their position; an album without plays is never in the charts.
TEST_F(FrmImagesBarsTest, AChartsEntryShowsThePlayedAlbumsOnly)
{
    constexpr int kTopTenEntry = 29;
    open();
    ASSERT_NE(gChartManager, nullptr);
    ASSERT_EQ(kFilterEntryCodes[kTopTenEntry], 41);
    TAlbum* first = *albumsOf(1972, 1972).begin();
    TAlbum* second = *albumsOf(1994, 1994).begin();
    recordPlay(first);
    recordPlay(second);
    window->Parts().Filters()->FilterEntryClick(kTopTenEntry, QString(), false);
    EXPECT_TRUE(window->Parts().Filters()->IsFilterEntryActive(kTopTenEntry));
    EXPECT_TRUE(pumpUntil([&] {
        return showsExactly({first, second});
    })) << "the browser shows "
        << shown().size() << " albums";
}

// The library's genres follow its albums once the delayed update after file changes ran.
TEST_F(FrmImagesBarsTest, TheUpdateAfterFileChangesRebuildsTheGenreList)
{
    open();
    TAlbum* retagged = *albumsOf(1994, 1994).begin();
    retagged->Genre = QStringLiteral("Blues");
    // The scan has started the update already, on the clock of that moment: it starts again.
    vcl::FakeClock clock(1000000);
    window->Parts().Upkeep()->tmDelayedFileChangesUpdates->SetEnabled(false);
    window->Parts().Upkeep()->tmDelayedFileChangesUpdates->SetEnabled(true);
    clock.Advance(TAlbumListUpkeep::kFileChangesUpdatesMs);
    std::map<QString, int> genres;
    for (const TGenreCount& genre : window->Parts().Filters()->LibraryGenres)
        genres[genre.Genre] = genre.Albums;
    const std::map<QString, int> expected {{QStringLiteral("Blues"), 1},
                                           {QStringLiteral("Jazz"), 1},
                                           {QStringLiteral("Pop"), 1},
                                           {QStringLiteral("Rock"), 2}};
    EXPECT_EQ(genres, expected);
}

TEST_F(FrmImagesBarsTest, AThousandGenresAndHostileSearchTextsPaintWithinTheWindow)
{
    open();
    std::vector<TGenreCount>& genres = window->Parts().Filters()->FilteredGenres;
    genres.clear();
    for (int i = 0; i < 1000; ++i)
        genres.push_back(
            {QStringLiteral("%1enre %2").arg(QChar(u'a' + i % 26)).arg(i, 4, 10, QLatin1Char('0')), 1});
    std::sort(genres.begin(), genres.end(),
              [](const TGenreCount& a, const TGenreCount& b) { return a.Genre < b.Genre; });
    window->Parts().Bars()->ExpandClick(kBarGenre, 0);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    // The bar pages the genres by letters: the page shown fits the window.
    int painted = 0;
    for (const TElem* elem : zv::test::RegisteredElems())
        if (elem->Hint.endsWith(QStringLiteral(" (1)"))) {
            ++painted;
            EXPECT_GE(elem->Rect.Left, 0);
            EXPECT_LE(elem->Rect.Right, window->ClientWidth());
        }
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 1000);

    // Texts no album matches: the search shows nothing, and its end shows every album again.
    for (const QString& text : {QString(10000, QLatin1Char('x')), QStringLiteral("%&*()[]{}<>|\\\"'")}) {
        window->Parts().Filters()->BeginSearch(text, true, true, true);
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        EXPECT_TRUE(window->Parts().Filters()->IsSearchActive());
        EXPECT_TRUE(window->Parts().Filters()->VisibleAlbums().empty());
        window->Parts().Filters()->EndSearch(true, false, true);
        EXPECT_TRUE(
            pumpUntil([this] { return shown().size() == std::size(kAlbums) && coversShowTheirColors(); }));
    }
}

}  // namespace frm_images_bars

namespace frm_images_bars {

// What each expandable bar draws collapsed and expanded, against what the model holds: the sort
// bar's active order alone or all ten, the genre bar's selected genres or the library's, the
// filter row's shown entries or none, the view options' five toggles filled as they are set.
// A picture of the bars in each state goes to the build folder.
TEST_F(FrmImagesBarsTest, EachBarDrawsWhatItsExpansionStateShowsOfTheModel)
{
    open();
    TFilterBars& bars = *window->Parts().Bars();
    TTheaterFilters& filters = *window->Parts().Filters();
    filters.FilteredGenres = filters.LibraryGenres;
    ASSERT_EQ(filters.FilteredGenres.size(), 3u);
    const auto rockIndex = [&] {
        for (std::size_t i = 0; i < filters.FilteredGenres.size(); ++i)
            if (filters.FilteredGenres[i].Genre == QStringLiteral("Rock"))
                return int(i);
        return -1;
    };
    ASSERT_GE(rockIndex(), 0);
    bars.GenreClick(rockIndex());
    ASSERT_TRUE(filters.Genres.Enabled);
    bars.ViewOptions[3] = true;
    const TColorElements& colors = window->Settings().Colors;
    const QRgb bandsFill = vcl::ToQColor(colors[std::size_t(clrPreviewBands)].Fill).rgb();
    const QRgb bandsFont = vcl::ToQColor(colors[std::size_t(clrPreviewBands)].Text).rgb();
    // Entries that fit the narrow window: a row too narrow for its entries leaves out the last.
    bars.EntryVisible.fill(false);
    for (int code : {0, 50, 51, 13, 14, 15, 16})
        bars.EntryVisible[std::size_t(code)] = true;
    QDir().mkpath(zv::test::buildPath("theater-screens"));

    const auto pixel = [this](int x, int y) { return window->Surface().Front().pixel(x, y); };
    const auto paint = [&](const char* picture) {
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        saveBars(picture);
    };
    // The painted elements below that line whose hint is one of the texts, by text (the filter
    // row's separators share hints with the sort bar).
    const auto elemsWithHints = [](const QStringList& hints, int below = 0) {
        std::map<QString, const TElem*> found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Rect.Top >= below && hints.contains(elem->Hint))
                found[elem->Hint] = elem;
        return found;
    };
    const int bandsTop = window->Layout().BandsTop;
    QStringList genreHints;
    for (const TGenreCount& genre : filters.FilteredGenres)
        genreHints << QStringLiteral("%1 (%2)").arg(genre.Genre).arg(genre.Albums);
    const auto viewToggles = [&] {
        std::map<int, const TElem*> toggles;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Rect.Top > bandsTop && elem->Rect.Width() == 12 && elem->Value >= 1 && elem->Value <= 5)
                toggles[int(elem->Value)] = elem;
        return toggles;
    };
    const auto entryIds = [] {
        std::set<int> ids;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id >= kHelpFirstFilterEntry && elem->Id < kHelpFirstFilterEntry + kFilterEntryCount)
                ids.insert(elem->Id - kHelpFirstFilterEntry);
        return ids;
    };
    std::set<int> shownEntries;
    for (int entry : bars.ShownEntries())
        shownEntries.insert(entry);

    // Collapsed: the sort bar's active order alone, the selected genre alone, no view toggles.
    paint("bars-collapsed");
    auto sortEntries = elemsWithHints(mgSortHints, bandsTop);
    ASSERT_EQ(sortEntries.size(), 1u);
    const int active = int(mgSortHints.indexOf(sortEntries.begin()->first));
    EXPECT_EQ(TFilterBars::SortEntryOrder(active, filters.DefaultCompare),
              window->ShownAlbums().Members->Compare);
    auto genres = elemsWithHints(genreHints);
    ASSERT_EQ(genres.size(), 1u);
    EXPECT_TRUE(genres.begin()->first.startsWith(QStringLiteral("Rock")));
    EXPECT_TRUE(viewToggles().empty());
    EXPECT_EQ(entryIds(), shownEntries);

    // Expanded: all ten orders in a row inside the window, the active one highlighted; every
    // genre of the library with the selected one highlighted; the five toggles, filled as set.
    for (TBarId bar : {kBarSort, kBarGenre, kBarViewOptions})
        bars.ExpandClick(bar, 0);
    paint("bars-expanded");
    sortEntries = elemsWithHints(mgSortHints, bandsTop);
    ASSERT_EQ(sortEntries.size(), std::size_t(TFilterBars::kSortEntryCount));
    int left = 0;
    for (int entry = 0; entry < TFilterBars::kSortEntryCount; ++entry) {
        const TElem* elem = sortEntries.at(mgSortHints.at(entry));
        EXPECT_GE(elem->Rect.Left, left) << entry;
        EXPECT_LE(elem->Rect.Right, window->ClientWidth()) << entry;
        left = elem->Rect.Right;
        const bool highlighted
            = !zv::test::NearColor(pixel(elem->Rect.Left + 1, elem->Rect.Top + 1), bandsFill, 2);
        EXPECT_EQ(highlighted, entry == active) << entry;
    }
    genres = elemsWithHints(genreHints);
    ASSERT_EQ(genres.size(), genreHints.size());
    const QRgb rock = pixel(genres.at(genreHints.at(rockIndex()))->Rect.Left + 1,
                            genres.at(genreHints.at(rockIndex()))->Rect.Top + 1);
    for (const auto& [hint, elem] : genres) {
        if (!hint.startsWith(QStringLiteral("Rock"))) {
            EXPECT_GT(qGray(rock), qGray(pixel(elem->Rect.Left + 1, elem->Rect.Top + 1)) + 4)
                << hint.toStdString();
        }
    }
    const auto toggles = viewToggles();
    ASSERT_EQ(toggles.size(), 5u);
    for (const auto& [value, elem] : toggles) {
        const QRgb centre
            = pixel((elem->Rect.Left + elem->Rect.Right) / 2, (elem->Rect.Top + elem->Rect.Bottom) / 2);
        EXPECT_TRUE(
            zv::test::NearColor(centre, bars.ViewOptions[std::size_t(value)] ? bandsFont : bandsFill, 2))
            << value;
    }

    // The filter row collapsed shows no entries; its search box and toggles stay.
    bars.BarState[kBarFilterRow] = kBarCollapsed;
    paint("bars-filter-row-collapsed");
    EXPECT_TRUE(entryIds().empty());
    EXPECT_NE(gElemManager->FindElemById(kHelpShowSongs), nullptr);
    bars.BarState[kBarFilterRow] = kBarExpanded;
    paint("bars-filter-row-expanded");
    EXPECT_EQ(entryIds(), shownEntries);
}

}  // namespace frm_images_bars

namespace frm_images_bars {

// The filter row's arrow, left of the show-songs toggle: open and pinned at first, so resting on
// it and leaving it keeps the entries; a click collapses the row (no entry painted, nothing
// drawn where they were), another brings every shown entry back.
TEST_F(FrmImagesBarsTest, TheFilterRowsArrowCollapsesItsEntriesAndHoveringLeavesThemOpen)
{
    openWithDecades();
    TFilterBars& bars = *window->Parts().Bars();
    QDir().mkpath(zv::test::buildPath("theater-screens"));
    const auto entryElems = [] {
        std::vector<const TElem*> found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id >= kHelpFirstFilterEntry && elem->Id < kHelpFirstFilterEntry + kFilterEntryCount)
                found.push_back(elem);
        return found;
    };
    const auto entryIds = [&] {
        std::set<int> ids;
        for (const TElem* elem : entryElems())
            ids.insert(elem->Id - kHelpFirstFilterEntry);
        return ids;
    };
    std::set<int> shownEntries;
    for (int entry : bars.ShownEntries())
        shownEntries.insert(entry);
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    ASSERT_EQ(entryIds(), shownEntries);
    // Where the entries are drawn: from the first one's left to the last one's right.
    vcl::TRect span = entryElems().front()->Rect;
    for (const TElem* elem : entryElems()) {
        span.Left = std::min(span.Left, elem->Rect.Left);
        span.Right = std::max(span.Right, elem->Rect.Right);
    }
    const vcl::TPoint arrow = elemAt(kHelpFilterRowCollapse);
    EXPECT_GT(arrow.x(), span.Right) << "the arrow stands right of the entries";

    // The hover timer's two turns, each run when it is due.
    pump.MouseMove(surface(), arrow);
    EXPECT_TRUE(bars.tmBarMouseOver->Enabled());
    bars.tmBarMouseOverTimer();
    pump.MouseMove(surface(), centreOf(window->Layout().MainImageRect));
    EXPECT_EQ(bars.tmBarMouseOver->Interval(), TFilterBars::kLeaveCloseMs);
    bars.tmBarMouseOverTimer();
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    EXPECT_TRUE(bars.FilterRowShown()) << "leaving the arrow took the entries away";
    EXPECT_EQ(entryIds(), shownEntries);

    pump.Click(surface(), arrow);
    EXPECT_FALSE(bars.FilterRowShown());
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    saveBars("bars-filter-row-arrow-collapsed");
    EXPECT_TRUE(entryIds().empty());
    // Nothing is drawn where the entries were: each line of that span is one colour, the row's.
    const QImage& drawn = window->Surface().Front();
    QPoint drawnOn(-1, -1);
    for (int y = span.Top + 1; y < span.Bottom - 1; ++y)
        for (int x = span.Left; x < span.Right; ++x)
            if (drawn.pixel(x, y) != drawn.pixel(span.Left, y))
                drawnOn = QPoint(x, y);
    EXPECT_EQ(drawnOn, QPoint(-1, -1)) << "something is drawn where the entries were";
    EXPECT_EQ(gElemManager->FindElemById(kHelpFilterRowCollapse), nullptr);

    pump.Click(surface(), elemAt(kHelpFilterRowExpand));
    window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    saveBars("bars-filter-row-arrow-expanded");
    EXPECT_TRUE(bars.FilterRowShown());
    EXPECT_EQ(entryIds(), shownEntries);
}

// A click on the search box makes it take the typed letters (the browser does not jump to them
// as it does for type-ahead); a backspace takes the last one back; half a second after the last
// letter the search shows the album the text names.
TEST_F(FrmImagesBarsTest, AClickOnTheSearchBoxTakesTheTypedTextAndSearchesHalfASecondLater)
{
    open();
    TTheaterFilters& filters = *window->Parts().Filters();
    TAlbumListIterator& browser = *window->GetCurrentAlbumIterator();
    TAlbum* before = browser.CurrentAlbum();
    ASSERT_NE(before, nullptr);
    ASSERT_FALSE(before->Artist.startsWith(u'b', Qt::CaseInsensitive));
    pump.Click(surface(), elemAt(kHelpSearchBox));
    ASSERT_TRUE(filters.SearchBoxEnabled());
    for (Qt::Key key : {Qt::Key_B, Qt::Key_L, Qt::Key_U, Qt::Key_X, Qt::Key_Backspace, Qt::Key_E}) {
        pump.KeyDown(window->Widget(), key);
        pump.KeyUp(window->Widget(), key);
    }
    EXPECT_EQ(filters.SearchBoxText(), QStringLiteral("blue"));
    EXPECT_EQ(browser.CurrentAlbum(), before) << "the typed letters went to type-ahead";
    EXPECT_FALSE(filters.IsSearchActive());
    // The delayed search waits its half second, then runs with the box's text.
    ASSERT_TRUE(filters.tmDelayedSearch->Enabled());
    EXPECT_EQ(filters.tmDelayedSearch->Interval(), TTheaterFilters::kDelayedSearchMs);
    filters.tmDelayedSearchTimer();
    EXPECT_TRUE(filters.IsSearchActive());
    // The browser shows the album alone, with its songs over its cover (the search looks in the
    // song titles too).
    const std::set<TAlbum*> blue = albumsOf(1957, 1957);
    EXPECT_TRUE(pumpUntil([&] { return std::set<TAlbum*>(shown().begin(), shown().end()) == blue; }));
    window->Surface().Front().save(zv::test::buildPath("theater-screens/bars-search-typed-blue.png"));
}

// F4 opens the library manager over the whole library: the filters are cleared while it runs
// and every folder level is open; when it closes, the browser shows what it showed before.
TEST_F(FrmImagesBarsTest, TheLibraryManagerShowsTheWholeLibraryAndTheFiltersComeBackAfterIt)
{
    openWithDecades();
    const std::set<TAlbum*> seventies = albumsOf(1970, 1979);
    clickElem(kHelpFirstFilterEntry + kSeventiesEntry);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    window->Parts().Bars()->FolderLevelClick(1);
    ASSERT_FALSE(window->Parts().Bars()->LevelExpanded(1));

    bool allWhileOpen = false;
    bool levelsOpen = false;
    prompt.ModalAnswers.push_back([&](vcl::TForm&) {
        allWhileOpen = window->Parts().Filters()->IsFilterEntryActive(kAllEntry);
        levelsOpen = window->Parts().Bars()->LevelExpanded(1);
        return vcl::mrOk;
    });
    pump.KeyDown(window->Widget(), Qt::Key_F4);
    pump.KeyUp(window->Widget(), Qt::Key_F4);
    ASSERT_TRUE(prompt.ModalAnswers.empty()) << "the manager did not open";
    EXPECT_TRUE(allWhileOpen);
    EXPECT_TRUE(levelsOpen);
    EXPECT_TRUE(pumpUntil([&] { return showsExactly(seventies); }));
    EXPECT_TRUE(window->Parts().Filters()->IsFilterEntryActive(kSeventiesEntry));
}

// The bars' and the folder levels' expansion bytes go with the settings at the close and come
// back with the next window.
TEST_F(FrmImagesBarsTest, TheBarsAndFolderLevelsOpenAsTheLastWindowClosedThem)
{
    open();
    TFilterBars& first = *window->Parts().Bars();
    ASSERT_TRUE(first.FilterRowShown());
    first.ExpandClick(kBarFilterRow, 0);
    first.ExpandClick(kBarSort, 0);
    first.FolderLevelClick(2);
    const auto bars = first.BarState;
    const auto levels = first.FolderLevelState;
    ASSERT_FALSE(first.FilterRowShown());
    ASSERT_FALSE(first.LevelExpanded(2));
    window->FormClose();
    window.reset();

    open();
    EXPECT_EQ(window->Parts().Bars()->BarState, bars);
    EXPECT_EQ(window->Parts().Bars()->FolderLevelState, levels);
    EXPECT_FALSE(window->Parts().Bars()->FilterRowShown());
    EXPECT_TRUE(window->Parts().Bars()->Expanded(kBarSort));
    // Stored open again for the tests after this one.
    window->Parts().Bars()->ExpandClick(kBarFilterRow, 0);
    window->Parts().Bars()->ExpandClick(kBarSort, 0);
    window->Parts().Bars()->FolderLevelClick(2);
    window->FormClose();
}

}  // namespace frm_images_bars

namespace frm_images_bars {

// A right click on a genre entry of the expanded genre bar opens the genre menu at the entry;
// each of its items shows that genre alone (the decade and the search off, the folder filter
// kept) and plays the artist playlist at random, the second item with the best songs only.
TEST_F(FrmImagesBarsTest, ARightClickOnAGenreShufflesThatGenreAlone)
{
    openWithDecades();
    TTheaterFilters& filters = *window->Parts().Filters();
    filters.FilteredGenres = filters.LibraryGenres;
    window->Parts().Bars()->ExpandClick(kBarGenre, 0);
    clickElem(kHelpFirstFilterEntry + kSeventiesEntry);
    ASSERT_TRUE(pumpUntil([&] { return showsExactly(albumsOf(1970, 1979)); }));
    TCompilationRenderer* artist = window->Renderer(TRendererId::Preview);
    TFilterRating& songs = *artist->GetRatingFilter(false);
    songs.Enabled = false;
    songs.IncludeUnrated = true;

    struct Case {
        const char* genre;
        const char* item;
        bool best;
    };
    const Case cases[] = {{"Rock", "mnGenreShuffle", false}, {"Pop", "mnGenreShuffleBest", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString genre = QString::fromLatin1(c.genre);
        artist->RandomPlay = false;
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        const std::set<TAlbum*> albums = albumsOfGenre(genre);
        chooseAt(elemWithHint(QStringLiteral("%1 (%2)").arg(genre).arg(albums.size())),
                 QStringLiteral("mnGenre"), QLatin1String(c.item));
        for (const char* item : {"mnGenreShuffle", "mnGenreShuffleBest"}) {
            const vcl::TMenuItem* shown = window->Parts().mnGenre()->Items()->FindByName(QLatin1String(item));
            ASSERT_NE(shown, nullptr) << item;
            EXPECT_TRUE(shown->Visible() && shown->Enabled()) << item;
        }
        EXPECT_TRUE(pumpUntil([&] { return showsExactly(albums); }));
        EXPECT_TRUE(filters.Genres.Enabled);
        EXPECT_EQ(filters.Genres.Strings, QStringList {genre});
        EXPECT_FALSE(filters.AnyMainFilterActive()) << "the decade is off";
        EXPECT_TRUE(artist->RandomPlay);
        EXPECT_EQ(songs.Enabled, c.best);
    }
}

// A right click on a start folder of the expanded folder bar opens the start-folder menu at the
// entry: with no scan running it offers "Scan for Changes" and not "Cancel Scan", during a scan
// the other way round. Each item acts on that folder: the file manager shows it, the library
// manager opens, a scan of it runs or the running one ends, and the shuffles replace the folder
// selection by the start folder alone (every other filter off) and play at random.
TEST_F(FrmImagesBarsTest, ARightClickOnAStartFolderActsOnThatFolder)
{
    open();
    TTheaterFilters& filters = *window->Parts().Filters();
    filters.FilteredGenres = filters.LibraryGenres;
    window->Parts().Bars()->ExpandClick(kBarFolder, 0);
    TCompilationRenderer* artist = window->Renderer(TRendererId::Preview);
    TFilterRating& songs = *artist->GetRatingFilter(false);
    songs.IncludeUnrated = true;
    QStringList explored;
    SetFolderOpener([&explored](const QString& folder) {
        explored << folder;
        return true;
    });
    const QString blue = root + QLatin1Char('/') + QString::fromLatin1(kAlbums[0].folder);

    enum class Before { Nothing, Scan, Filters };
    struct Case {
        const char* item;
        Before before;
        bool scanning;  // the menu's states: a scan runs
        std::function<bool()> effect;
    };
    int finishedBefore = 0;
    bool managerOpened = false;
    // The start folder the only folder selected, nothing else filtering: the whole library.
    const std::set<TAlbum*> all = albumsOf(0, 9999);
    const auto startFolderAlone = [&] {
        const bool folderAlone = filters.Folders.Enabled && filters.Folders.Strings == QStringList {root};
        return folderAlone && !filters.Genres.Enabled && !filters.AnyMainFilterActive() && showsExactly(all);
    };
    const Case cases[] = {
        {"mnStartDirExplore", Before::Nothing, false, [&] { return explored == QStringList {root}; }},
        {"mnStartDirRefresh", Before::Nothing, false,
         [&] {
             return window->ScanMerge()->FinishedCount() > finishedBefore
                 && QDir::cleanPath(gFileManager->Status().Folder) == QDir::cleanPath(root);
         }},
        {"mnCancelScan", Before::Scan, true, [&] { return !gFileManager->IsScanning(); }},
        {"mnStartDirShuffle", Before::Filters, false,
         [&] { return startFolderAlone() && artist->RandomPlay && !songs.Enabled; }},
        {"mnStartDirShuffleBest", Before::Filters, false,
         [&] { return startFolderAlone() && artist->RandomPlay && songs.Enabled; }},
        // Last: the manager starts the file manager again as it closes, which scans the library.
        {"mnStartDirManageFolder", Before::Nothing, false, [&] { return managerOpened; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        ASSERT_TRUE(pumpUntil(
            [] { return !gFileManager->IsScanning() && gFileManager->QueuedFolderCount() == 0; }, 60000));
        artist->RandomPlay = false;
        songs.Enabled = false;
        finishedBefore = window->ScanMerge()->FinishedCount();
        if (c.before == Before::Scan) {
            // A scan held before its first file until it is cancelled.
            std::atomic<bool> held {false};
            ASSERT_NE(gFileManager->ScanFolder(root, true, {},
                                               [&held](TScanInfoShort* status) {
                                                   delete status;
                                                   held = true;
                                                   while (!gScanAbort.load())
                                                       std::this_thread::yield();
                                               }),
                      nullptr);
            ASSERT_TRUE(pumpUntil([&] { return held.load() && gFileManager->IsScanning(); }));
        } else if (c.before == Before::Filters) {
            // An album folder of the library, a genre and the seventies.
            filters.SubFolderClick(blue, root);
            filters.GenreClick(0);
            filters.FilterEntryClick(kSeventiesEntry);
            ASSERT_TRUE(filters.Folders.Enabled && filters.Genres.Enabled && filters.AnyMainFilterActive());
        }
        if (std::string(c.item) == "mnStartDirManageFolder")
            prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
                managerOpened = form.Name == QStringLiteral("frmFolderBrowser");
                return vcl::mrOk;
            });
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        chooseAt(elemWithHint(root), QStringLiteral("mnStartDir"), QLatin1String(c.item));

        // The refresh item's caption is the help text of the state (none in the tests' help).
        vcl::TMenuItem* menu = window->Parts().mnStartDir()->Items();
        const vcl::TMenuItem* refresh = menu->FindByName(QStringLiteral("mnStartDirRefresh"));
        const vcl::TMenuItem* cancel = menu->FindByName(QStringLiteral("mnCancelScan"));
        ASSERT_TRUE(refresh && cancel);
        EXPECT_EQ(refresh->Enabled(), !c.scanning);
        EXPECT_FALSE(refresh->Caption().isEmpty());
        EXPECT_EQ(cancel->Enabled(), c.scanning);
        for (const char* item :
             {"mnStartDirManageFolder", "mnStartDirExplore", "mnStartDirShuffle", "mnStartDirShuffleBest"}) {
            const vcl::TMenuItem* shown = menu->FindByName(QLatin1String(item));
            ASSERT_NE(shown, nullptr) << item;
            EXPECT_TRUE(shown->Visible() && shown->Enabled()) << item;
        }
        EXPECT_TRUE(pumpUntil(c.effect, 60000));
    }
    SetFolderOpener({});
}

}  // namespace frm_images_bars
