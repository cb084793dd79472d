/*
 * Tests the display options from the control to the place where the choice lands. The page tests
 * change a control and then read the settings or the browser object, while small recording hosts
 * note which notifications the window would receive. The two menu tests click items and check
 * either the play bar itself or the page number and sub-page name requested. Most expectations
 * concern both the stored value and the number of calls, so a setting that is stored but not
 * announced, or announced twice, fails.
 */
#include "theater/window/menus/play_bar_layout_menu.h"
#include "theater/window/options/album_browser_page.h"
#include "theater/window/options/gui_page.h"
#include "theater/window/options/menu.h"

#include "platform/vcl/font_dialog.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/view_host.h"
#include "theater/views/album_browser.h"
#include "theater/views/player_controls.h"

#include <gtest/gtest.h>

#include <QCheckBox>

// The display options: fonts and line height of the "GUI" page, the "Album Browser" page's
// boxes reaching the browser, the play bar's layout menu and the Options menu's pages.

namespace {

// Notifications go into one list in the order they arrive, so a test can check their sequence as
// well as their number.
class RecordingGuiHost : public TGuiPageHost {
public:
    // Stands for the window having been shown once; a test sets it to false to imitate the time
    // during start-up.
    bool Shown = true;
    QStringList Calls;
    bool FirstShowDone() const override { return Shown; }
    void MainFontChanged() override { Calls << QStringLiteral("main font"); }
    void EmptyCoverFontChanged() override { Calls << QStringLiteral("empty cover"); }
    void LineHeightChanged() override { Calls << QStringLiteral("line height"); }
    void FrameChanged() override { Calls << QStringLiteral("frame"); }
    void WriteGuiOptions() override { Calls << QStringLiteral("write"); }
};

vcl::TFont fontOfSize(int size)
{
    vcl::TFont font;
    font.Name = QStringLiteral("DejaVu Sans");
    font.Size = size;
    return font;
}

int pointSize(const QFont& font)
{
    return vcl::FromQFont(font).Size;
}

// The dialog offers 6..14 for the main font and only 10 for the empty covers, whatever the
// user picks; the size box shows the main font's size.
TEST(GuiPage, FontsAreKeptToTheirSizes)
{
    struct Case {
        bool mainFont;
        int chosen;
        int stored;
    };
    // A choice outside the range goes to the nearest end: 20 becomes 14 and 3 becomes 6 for the
    // main font. For the empty covers both ends are 10, so 20 and 6 both end there.
    const Case cases[] = {{true, 20, 14}, {true, 3, 6}, {true, 11, 11}, {false, 20, 10}, {false, 6, 10}};
    for (const Case& c : cases) {
        // Prompt, host and settings are new for each case, so an answer or a call left from one
        // case cannot reach the next.
        vcl::ScriptedPrompt prompt;
        prompt.FontAnswers.push_back(fontOfSize(c.chosen));
        vcl::TForm sheet(nullptr);
        RecordingGuiHost host;
        TTheaterSettings settings;
        TGuiPage page(&sheet, host, settings);
        vcl::TButton* button = c.mainFont ? page.btnGUIChangeMainFont : page.btnGUIChangeEmptyCDFont;
        button->Click();
        SCOPED_TRACE(testing::Message() << (c.mainFont ? "main " : "empty cover ") << c.chosen);
        if (c.mainFont) {
            EXPECT_EQ(pointSize(settings.Gui.MainFont), c.stored);
            EXPECT_EQ(page.eFontSize->Value(), c.stored);
            // The whole list is compared: the options are written before the window is told, and
            // updating the size box must not announce the font a second time.
            EXPECT_EQ(host.Calls, (QStringList {QStringLiteral("write"), QStringLiteral("main font")}));
        } else {
            EXPECT_EQ(pointSize(settings.Gui.DummyFont), c.stored);
            EXPECT_EQ(host.Calls, (QStringList {QStringLiteral("write"), QStringLiteral("empty cover")}));
        }
        // Both font buttons use this one dialog, so limits left switched on would carry over to
        // its next use.
        EXPECT_FALSE(page.dlgLyricsFont->LimitSize) << "the shared dialog's limits are reset";
    }
}

TEST(GuiPage, SizeLineHeightAndFrameReachTheWindowOnlyAfterTheFirstShow)
{
    vcl::TForm sheet(nullptr);
    RecordingGuiHost host;
    host.Shown = false;
    TTheaterSettings settings;
    TGuiPage page(&sheet, host, settings);
    page.spTextHeightPlus->SetValue(-4);
    EXPECT_TRUE(host.Calls.isEmpty());

    host.Shown = true;
    page.spTextHeightPlus->SetValue(-3);
    // Going by way of -3 makes each of the two calls a real change, since the box already stood at
    // -4.
    page.spTextHeightPlus->SetValue(-4);
    EXPECT_EQ(settings.Gui.TextHeightPlus, -4);
    page.eFontSize->SetValue(12);
    EXPECT_EQ(pointSize(settings.Gui.MainFont), 12);

    page.cbMainMenuStandardColor->Box()->click();
    EXPECT_TRUE(settings.UiTheater.StandardFrame);
    EXPECT_FALSE(page.cbMainMenuInTitleBar->Enabled()) << "no title-bar menu in a standard frame";
    EXPECT_EQ(host.Calls.count(QStringLiteral("frame")), 1);
    // Two and not three: the change made before the first show was never announced.
    EXPECT_EQ(host.Calls.count(QStringLiteral("line height")), 2);
}

class RecordingBrowserHost : public TAlbumBrowserPageHost {
public:
    // The value -1 marks a filter that has not been set, as no number of minutes from the box
    // gives it.
    int FilterSeconds = -1;
    bool FilterOn = false;
    int Sorts = 0;
    int Changes = 0;
    bool FirstShowDone() const override { return true; }
    void SetShortAlbumFilter(bool on, int seconds) override
    {
        FilterOn = on;
        FilterSeconds = seconds;
    }
    void SortArtistAlbumsChanged() override { ++Sorts; }
    void BrowserOptionsChanged(bool) override { ++Changes; }
    int AlbumCountCorrection() const override { return Correction; }
    void SetAlbumCountCorrection(int correction) override { Correction = correction; }
    int Correction = 0;
};

// The page is not a member here, because it fills its controls from the browser when it is built;
// each test first sets the browser's fields and then creates its own page.
class AlbumBrowserPageTest : public testing::Test {
protected:
    zv::test::ViewHost view {QSize(800, 600)};
    TAlbumBrowser browser {view};
    vcl::TForm sheet {nullptr};
    RecordingBrowserHost host;
    TAlbumSortSettings sort;
};

TEST_F(AlbumBrowserPageTest, TheControlsStartFromTheBrowserAndEveryBoxReachesIt)
{
    browser.Mirror = false;
    // The browser keeps seconds and the box shows minutes, so 15 * 60 = 900 seconds must appear as
    // 15.
    browser.ShortAlbumMinLength = 15 * 60;
    TAlbumBrowserPage page(&sheet, host, browser, sort);
    EXPECT_FALSE(page.cbABViewUseMirror->Checked());
    EXPECT_EQ(page.spABHideShortAlbumsMinutes->Value(), 15);
    EXPECT_EQ(host.Changes, 0) << "filling the controls reaches nothing";

    page.cbABViewUseMirror->Box()->click();
    EXPECT_TRUE(browser.Mirror);
    page.cbABLabelArtistBold->Box()->click();
    EXPECT_TRUE(browser.ArtistInfoBold);
    // The playlists' box stores "InstantAlbumPreview2", the artist playlist's "InstantAlbumPreview".
    page.cbABRolloverAlbumPreview->Box()->click();
    EXPECT_FALSE(browser.InstantAlbumPreview2);
    // Checked between the two clicks to show that the first box leaves the other preview setting
    // alone.
    EXPECT_TRUE(browser.InstantAlbumPreview);
    page.cbABRolloverAlbumPreview1->Box()->click();
    EXPECT_FALSE(browser.InstantAlbumPreview);

    page.cbABHideShortAlbums->Box()->click();
    // The new length must reach two places, the host's filter and the browser's own field, and
    // both expect 7 * 60 = 420 seconds.
    page.spABHideShortAlbumsMinutes->SetValue(7);
    EXPECT_TRUE(host.FilterOn);
    EXPECT_EQ(host.FilterSeconds, 7 * 60);
    EXPECT_EQ(browser.ShortAlbumMinLength, 7 * 60);

    page.cbSortArtistAlbumsByName->Box()->click();
    EXPECT_TRUE(sort.SortArtistAlbumsByName);
    EXPECT_EQ(host.Sorts, 1);
}

// The shrink bars: position p is the scale 1 - p x 0.1, and they work only with their box.
TEST_F(AlbumBrowserPageTest, TheShrinkBarsSetTheScalesAndFollowTheirBox)
{
    browser.SmallerImagesIfNeeded = false;
    TAlbumBrowserPage page(&sheet, host, browser, sort);
    EXPECT_FALSE(page.tbBrowserTracksResizeImageMin->Enabled());
    page.cbABViewTracksResizeImage->Box()->click();
    EXPECT_TRUE(browser.SmallerImagesIfNeeded);
    EXPECT_TRUE(page.tbBrowserTracksResizeImageMax->Enabled());
    page.tbBrowserTracksResizeImageMin->SetPosition(2);
    page.tbBrowserTracksResizeImageMax->SetPosition(5);
    // Position 2 gives 1 - 0.2 = 0.8 and position 5 gives 0.5. The comparison allows for tiny
    // rounding, since 0.1 has no exact binary form.
    EXPECT_DOUBLE_EQ(browser.SmallerImagesMinFacValue, 0.8);
    EXPECT_DOUBLE_EQ(browser.SmallerImagesMaxFacValue, 0.5);

    page.cbABViewShortAlbumsSmallerImage->SetChecked(false);
    // The handler is called directly after the box is set from code, so the result does not depend
    // on whether setting the box runs it.
    page.cbShortAlbumsSmallerImageClick();
    EXPECT_FALSE(page.cbABViewShortAlbumsDisplayTime->Enabled());
}

TEST(PlayBarLayoutMenu, LayoutOneDisablesTheSizeBitrateAndRatingItems)
{
    zv::test::ViewHost view(QSize(800, 600));
    TPlayerControls bar(view);
    vcl::TPopupMenu menu(nullptr);
    int changes = 0;
    // The menu works straight on the bar and calls the function after a change, which is how the
    // clicks are counted.
    TPlayBarLayoutMenu items(&menu, menu.Items(), bar, [&] { ++changes; });
    EXPECT_TRUE(items.mnPlaybarLayout2->Checked());
    EXPECT_TRUE(items.mnPlayBarShowBitrate->Enabled());

    items.mnPlayBarLayout1->Click();
    EXPECT_EQ(bar.Layout, 1);
    EXPECT_FALSE(items.mnPlaybarLayout2->Checked());
    for (vcl::TMenuItem* item :
         {items.mnPlayBarButtonSize1, items.mnPlayBarButtonSize2, items.mnPlayBarButtonSize3,
          items.mnPlayBarShowBitrate, items.mnPlayBarShowSongRating})
        EXPECT_FALSE(item->Enabled()) << item->Name.toStdString();
    // The stop button's item is the contrast to the list above: the first layout does not switch
    // it off.
    EXPECT_TRUE(items.mnPlayBarShowStop->Enabled());

    // The second layout has to come back first, because the button size items are disabled in the
    // first one.
    items.mnPlaybarLayout2->Click();
    items.mnPlayBarButtonSize1->Click();
    items.mnPlayBarShowStop->Click();
    EXPECT_EQ(bar.Layout, 2);
    EXPECT_EQ(bar.ButtonSize, 1);
    EXPECT_FALSE(items.mnPlayBarButtonSize3->Checked());
    EXPECT_TRUE(bar.ShowStop);
    // One call for each click in this test: the first layout, the second layout, the size and the
    // stop button.
    EXPECT_EQ(changes, 4);
}

class RecordingOptionsHost : public TOptionsMenuHost {
public:
    std::vector<std::pair<int, QString>> Shown;
    void ShowOptions(int page, const QString& subPage) override { Shown.emplace_back(page, subPage); }
};

TEST(OptionsMenu, EachItemOpensItsPage)
{
    vcl::TPopupMenu menu(nullptr);
    RecordingOptionsHost host;
    TOptionsMenu items(&menu, menu.Items(), host);
    // The number is the page to open. The three Internet items share page 7 and differ only in the
    // sub-page name, while the other items pass an empty name.
    const std::pair<vcl::TMenuItem*, std::pair<int, QString>> cases[] = {
        {items.mnOptionsSettings, {-1, {}}},
        {items.mnOptionsGUI, {0, {}}},
        {items.mnOptionsFilters, {4, {}}},
        {items.mnOptionsCharts, {5, {}}},
        {items.mnOptionsSoundFX, {6, {}}},
        {items.mnOptionsImageCache, {8, {}}},
        {items.mnOptionsDebug, {0, {}}},
        {items.mnOptionsWebSites, {7, QStringLiteral("tabOptInternetWebSites")}},
        {items.mnOptionsLastFM, {7, QStringLiteral("tabOptInternetLastFM")}},
        {items.mnOptionsProxy, {7, QStringLiteral("tabOptInternetProxy")}},
    };
    for (const auto& [item, expected] : cases) {
        // Clearing before each click lets the size check prove that one click makes exactly one
        // request.
        host.Shown.clear();
        item->Click();
        ASSERT_EQ(host.Shown.size(), 1u) << item->Name.toStdString();
        EXPECT_EQ(host.Shown[0], expected) << item->Name.toStdString();
    }
    host.Shown.clear();
    // The handler goes by the item it is given, not by its own name: called with the GUI item, it
    // must open nothing.
    items.mnOptionsProxyClick(items.mnOptionsGUI);
    EXPECT_TRUE(host.Shown.empty()) << "only the Internet sub-page items";
    EXPECT_EQ(items.mnOptionsSettings->ShortCut(), QKeySequence(Qt::Key_F10));
}

}  // namespace
