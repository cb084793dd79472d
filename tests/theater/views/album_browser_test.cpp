/*
 * Checks the geometry, settings, setters and slot lookups of TAlbumBrowser without a real window.
 * BrowserOnScreen puts up a fake screen, then a host that counts requests, then the browser, whose
 * constructor derives its defaults from that screen. Layout tests give the host a client size,
 * call CalcLayout and compare pixel positions; tests that assign fields directly must call it
 * again to see an effect. Setter tests read the host's redraw and layout counters, and slot tests
 * fill the slots by hand instead of painting. The default cover size is a global, so
 * BrowserOnScreen puts it back when it is destroyed.
 */
#include "theater/views/album_browser.h"

#include "covers/manager/pic_info.h"
#include "drawing/mouse_focus.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/screen.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zv::test {
namespace {

// The host of the browser tests: a window of a settable client size and column correction.
class BrowserHost : public RecordingViewHost {
public:
    vcl::TRect GetClientRect() override { return vcl::Rect(0, 0, clientWidth, clientHeight); }
    // Added to the column count the window's shape gives: 1920 by 1200 has 7 columns, so 2 makes 9
    // and -2 makes 5.
    int GetCoversPerRowCorrection() override { return correction; }
    // Counts the request and does nothing else. The browser's rectangles therefore do not change
    // through the host, and a test can tell a request to the window from a layout the browser does
    // itself.
    void CalcLayout(bool) override { ++layouts; }
    TAlbum* GetDeckAlbum(int Deck) override
    {
        // Decks other than the preview deck have no album here, so a match with previewAlbum can
        // come from that deck alone.
        return Deck == TAlbumBrowser::kPreviewDeck ? previewAlbum : nullptr;
    }

    // Changing the client size does not lay anything out; a test follows it with CalcLayout or
    // with a setter that lays out.
    int clientWidth = 1920;
    int clientHeight = 1200;
    int correction = 0;
    int layouts = 0;
    TAlbum* previewAlbum = nullptr;
};

// A browser made on a screen of the given size.
struct BrowserOnScreen {
    // Members are built in the order they are declared, not the order of this list: the screen and
    // the host exist before the browser that uses them.
    BrowserOnScreen(int width, int height)
        : screens({vcl::Rect(0, 0, width, height)}), browser(std::make_unique<TAlbumBrowser>(host))
    {
        ResetListMetrics();
    }
    // The constructor of the browser overwrites this global with the screen's value, 212 on 1920
    // by 1200 for example. Without the reset later tests would start from it.
    ~BrowserOnScreen() { gDefaultCoverSize = 200; }

    vcl::FakeScreens screens;
    BrowserHost host;
    // Declared last so that it is destroyed first, while the host it was given is still alive.
    std::unique_ptr<TAlbumBrowser> browser;
};

// --- construction from the screen ---------------------------------------------------------

struct ScreenCase {
    int width;
    int height;
    // Not a field of the browser: the test works it out again from the margin, the gap and the
    // cover size.
    int columns;
    int coverSize;
    int margin;
    int overdrawTop;
};

class BrowserScreen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(BrowserScreen, CoverSizeMarginAndOverdrawComeFromTheScreen)
{
    const ScreenCase c = GetParam();
    BrowserOnScreen b(c.width, c.height);
    EXPECT_EQ(gDefaultCoverSize, c.coverSize);
    EXPECT_EQ(b.browser->Margin, c.margin);
    // The gap is added once to the width because n covers have n - 1 gaps between them. With a gap
    // of 24, 1280 wide gives (1280 - 44 + 24) / (186 + 24) = 1260 / 210 = 6 columns.
    EXPECT_EQ(b.browser->OverdrawTop, c.overdrawTop);
    // The columns the size was made for fill the screen between the margins.
    EXPECT_EQ((c.width - 2 * b.browser->Margin + b.browser->CoverGap)
                  / (gDefaultCoverSize + b.browser->CoverGap),
              c.columns);
    // The columns and the cover size start at fixed values whatever the screen; the screen's size
    // is held in gDefaultCoverSize, and CalcLayout later replaces both. The fade picture starts as
    // wide as the cover.
    EXPECT_EQ(b.browser->CoversPerRow, 6);
    EXPECT_EQ(b.browser->CoverSize, 180);
    EXPECT_EQ(b.browser->FadeOld->Width(), 180);
}

// The pairs sit on both sides of a limit: a width to height ratio above 43/30 adds a column, and a
// height of at least 900 after the caption doubles the overdraw from 8 to 16.
INSTANTIATE_TEST_SUITE_P(Screens, BrowserScreen,
                         ::testing::Values(ScreenCase {1280, 1024, 6, 186, 22, 16},  // 1.25 is not wide
                                           ScreenCase {1680, 1050, 7, 212, 26, 16},  // 1.6 adds a column
                                           ScreenCase {1920, 1200, 8, 212, 28, 16},  // 7 from the height, + 1
                                           ScreenCase {1290, 900, 6, 186, 27,
                                                       8},  // exactly 43/30: no column added
                                           ScreenCase {1291, 900, 7, 156, 27, 8},  // just wider
                                           ScreenCase {1280, 923, 6, 186, 22, 16},  // 900 below the caption
                                           ScreenCase {1280, 922, 6, 186, 22, 8},  // 899
                                           ScreenCase {800, 600, 5, 132, 22, 8}));  // low screens get five

// --- layout ------------------------------------------------------------------------------

struct LayoutCase {
    int width;
    int height;
    // The host's column correction, not a change to the size of the window.
    int correction;
    int columns;
    int coverSize;
};

class BrowserColumns : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BrowserColumns, ColumnsAndCoverSizeFollowTheWindow)
{
    const LayoutCase c = GetParam();
    // The screen stays the same in all cases, so the differences come from the window and the
    // correction alone.
    BrowserOnScreen b(1920, 1200);  // default cover 212, margin 28
    b.host.clientWidth = c.width;
    b.host.clientHeight = c.height;
    b.host.correction = c.correction;
    // The host reports the same client size as the arguments, so the two sources cannot disagree.
    b.browser->CalcLayout(c.width, c.height);
    EXPECT_EQ(b.browser->CoversPerRow, c.columns);
    EXPECT_EQ(b.browser->CoverSize, c.coverSize);
}

// The width less two margins of 28 and the gaps of 24 is divided by the columns, the fraction
// dropped and an odd result raised to even. Nine columns give (1864 - 192) / 9 = 185, so 186; six
// in 900 give 724 / 6 = 120, which stays. At 181 wide the gaps alone use up the room and the size
// stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, BrowserColumns,
    ::testing::Values(LayoutCase {1920, 1200, 0, 7, 246},  // 1720 / 7 = 245 rounds up to even
                      LayoutCase {1920, 1200, 2, 9, 186}, LayoutCase {1920, 1200, -2, 5, 354},
                      LayoutCase {900, 300, 0, 7, 100},  // small covers, but a low window keeps them
                      LayoutCase {900, 351, 0, 6, 120},  // one column less for bigger covers
                      LayoutCase {181, 351, 1, 7, 0}));  // one less would not change the size

TEST(BrowserLayout, RectanglesOfTheRowWithMirrorAndCaptions)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    a.CalcLayout(1920, 1200);
    // Captions 20 + 16 under the covers; the mirror takes their room less 8 (28 > 24).
    EXPECT_EQ(a.InfoRowsHeight(true, true), 28);
    // The positions build up from the bottom: 1200 - 28 = 1172, less 6 is 1166, and less the cover
    // size of 246 is 920.
    EXPECT_EQ(a.AreaRect.Bottom, 1172);
    EXPECT_EQ(a.CoverBand.Bottom, 1166);
    EXPECT_EQ(a.CoverBand.Top, 920);
    EXPECT_EQ(a.AreaRect.Top, 920 - 16 - 6);
    EXPECT_EQ(a.SongsBand.Top, 16 + 1166 + 6);
    // The lists are off, so their band of 180 starts near the bottom edge and runs past the client
    // area, to 1352.
    EXPECT_EQ(a.SongsBand.Bottom, 1172 + 180);
    EXPECT_EQ(a.BrowserRect, vcl::Rect(0, 898, 1920, 1200));
    EXPECT_EQ(a.SlideArea, vcl::Rect(24, 898, 1896, 1200));
    // The area in which the mouse brings up song lists begins 100 above the browser, at 898 - 100.
    EXPECT_EQ(a.TracksAreaRect(), vcl::Rect(0, 798, 1920, 1200));
}

TEST(BrowserLayout, CaptionsStayOutOfTheSlideWithoutMirror)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    a.Mirror = false;
    a.CalcLayout(1920, 1200);
    // Without a mirror the captions keep their full 20 + 16, with no 8 taken off.
    EXPECT_EQ(a.AreaRect.Bottom, 1200 - 36);
    EXPECT_EQ(a.CoverBand.Bottom, 1164 - 16);  // the overdraw is the gap without mirror
    // The slide stops above the captions, whereas with the mirror it went down to 1200.
    EXPECT_EQ(a.SlideArea.Bottom, 1164);
    a.ShowArtistInfo = false;
    a.ShowAlbumInfo = false;
    // The flags were assigned directly, so the rectangles change with this call and not before.
    a.CalcLayout(1920, 1200);
    EXPECT_EQ(a.AreaRect.Bottom, 1200);
    EXPECT_EQ(a.SlideArea.Bottom, 1200);
}

TEST(BrowserLayout, SongListsTakeTheirHeightUnderTheCovers)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    a.ShowSongs = true;
    a.CalcLayout(1920, 1200);
    // Both caption flags are still set; showing the lists is enough to hide the rows and reduce
    // their height to 0.
    EXPECT_FALSE(a.InfoRowsVisible());
    EXPECT_EQ(a.InfoRowsHeight(false, true), 0);
    EXPECT_EQ(a.AreaRect.Bottom, 1200 - 180);
    EXPECT_EQ(a.SongsBand.Bottom, 1200);
    EXPECT_EQ(a.CoverBand.Bottom, 1014);
    // The band starts below the cover's lower edge by the overdraw and the gap: 1014 + 16 + 6 =
    // 1036.
    EXPECT_EQ(a.SongsBand.Top, 1036);
    EXPECT_EQ(a.SlideArea.Bottom, 1200);
}

TEST(BrowserLayout, MirrorNeverTallerThanTheCoverAndGoneOnALowWindow)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    b.host.clientWidth = 900;
    b.host.clientHeight = 1000;
    a.CYMirror = 300;
    a.CalcLayout(900, 1000);
    // This window is taller than wide and gets five columns: (900 - 56 - 96) / 5 = 149, raised to
    // 150.
    EXPECT_EQ(a.CoverSize, 150);
    // The mirror is cut from 300 to the cover size, while the list height of 180 may exceed it.
    EXPECT_EQ(a.CYMirror, 150);
    EXPECT_EQ(a.CYSongs, 180);

    b.host.clientHeight = 300;
    a.CalcLayout(900, 300);
    EXPECT_EQ(a.CYMirror, 0);
    EXPECT_EQ(a.CYSongs, 0);
    // Once clamped the heights stay so: they are the settings' values.
    a.CalcLayout(900, 1000);
    // CalcLayout writes the limited heights back into the fields, so a taller window does not
    // bring the mirror back.
    EXPECT_EQ(a.CYMirror, 0);
}

TEST(BrowserLayout, CoverSizeForNoColumnsIsTheDefault)
{
    BrowserOnScreen b(1920, 1200);
    // Zero columns cannot be divided by, so the default size is returned. Eight columns come to
    // the same number by calculation: (1864 - 168) / 8 = 212.
    EXPECT_EQ(b.browser->CoverSizeForCount(0), 212);
    EXPECT_EQ(b.browser->CoverSizeForCount(8), 212);
}

// --- settings ----------------------------------------------------------------------------

TEST(BrowserSettings, MissingValuesReadAsTheDefaults)
{
    BrowserOnScreen b(1024, 768);
    TAlbumBrowser& a = *b.browser;
    // Moves these fields off their defaults first, so that the expectations below fail if the load
    // leaves a missing value alone.
    a.Mirror = false;
    a.CYSongs = 7;
    a.SmallerImagesMaxFacValue = 1.0;
    a.OneWayScrollButtons = false;
    // Nothing is written under this key. The other settings tests use keys of their own, so their
    // values do not show up here.
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneBrowserDefaults"));
    a.LoadSettings(settings);
    EXPECT_TRUE(a.Mirror);
    EXPECT_FALSE(a.ShowSongs);
    EXPECT_TRUE(a.ShowAlbumInfo);
    EXPECT_TRUE(a.ShowArtistInfo);
    // The default for a missing setting differs from the 180 a new browser starts with, so loading
    // changes the height even when nothing was stored.
    EXPECT_EQ(a.CYSongs, 32);
    EXPECT_EQ(a.CYMirror, 24);
    EXPECT_TRUE(a.InstantAlbumPreview2);
    EXPECT_DOUBLE_EQ(a.SmallerImagesMinFacValue, 0.9);
    EXPECT_DOUBLE_EQ(a.SmallerImagesMaxFacValue, 0.6);
    EXPECT_TRUE(a.ShortAlbumsDisplayTime);
    EXPECT_EQ(a.ShortAlbumMinLength, 600);
    EXPECT_TRUE(a.OneWayScrollButtons);
    EXPECT_TRUE(a.PageScrollButtons);
    EXPECT_EQ(a.OverdrawTop, 8);  // the screen's value: 768 less a caption is under 900
}

struct StoredCase {
    const char* key;
    int stored;
    // A double, so that one column can hold both the whole numbers and the factor, which is stored
    // in hundredths.
    double held;
};

class BrowserStoredValues : public ::testing::TestWithParam<StoredCase> {};

TEST_P(BrowserStoredValues, AreHeldAsRead)
{
    const StoredCase c = GetParam();
    BrowserOnScreen b(1920, 1200);
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneBrowserStored"));
    // Written straight to the settings and not through SaveSettings, so that values outside the
    // usual range can be read.
    settings.WriteSectionInteger(QStringLiteral("AlbumBrowser"), QString::fromLatin1(c.key), c.stored);
    b.browser->LoadSettings(settings);
    const QString key = QString::fromLatin1(c.key);
    // A key not named here falls through to BrowserMode2, so a case for another setting needs a
    // branch of its own.
    const double held = key == QStringLiteral("AlbumOverdrawTop") ? b.browser->OverdrawTop
        : key == QStringLiteral("SmallerImagesMinFacValue")       ? b.browser->SmallerImagesMinFacValue
                                                                  : b.browser->BrowserMode2;
    EXPECT_DOUBLE_EQ(held, c.held);
}

// The overdraw is held between limits when read: 0 becomes 4, 100 becomes 32 and 12 stays. The
// factor is divided by 100 without a limit, so 250 gives 2.5, although its setter would stop at
// 1.0.
INSTANTIATE_TEST_SUITE_P(Values, BrowserStoredValues,
                         ::testing::Values(StoredCase {"AlbumOverdrawTop", 0, 4},
                                           StoredCase {"AlbumOverdrawTop", 100, 32},
                                           StoredCase {"AlbumOverdrawTop", 12, 12},
                                           StoredCase {"SmallerImagesMinFacValue", 250, 2.5},
                                           StoredCase {"BrowserMode2", 3, 3}));

TEST(BrowserSettings, EverySettingComesBackAfterSaving)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    // The fields are assigned directly, so the setters' limits and layout requests play no part in
    // what is saved.
    a.BrowserMode2 = 5;
    a.Mirror = false;
    a.ShowSongs = true;
    a.ShowAlbumInfo = false;
    a.ShowExtraInfo = true;
    a.ShowArtistInfo = false;
    a.ArtistInfoBold = true;
    a.AlbumInfoBold = true;
    a.CYSongs = 77;
    a.CYMirror = 11;
    a.AlwaysShowTracks = true;
    a.PreviewTracksOnCover = true;
    a.InstantAlbumPreview2 = false;
    a.InstantAlbumPreview = false;
    a.SmallerImagesIfNeeded = true;
    a.SmallerImagesMinFac = false;
    a.SmallerImagesMaxFac = false;
    a.SmallerImagesMinFacValue = 0.29;  // 28.999... in binary: must not come back as 28
    a.SmallerImagesMaxFacValue = 0.57;
    a.ShortAlbumsSmallerImage = true;
    a.ShortAlbumsDisplayTime = false;
    a.HideShortAlbums = true;
    a.ShortAlbumMinLength = 1234;
    a.OneWayScrollButtons = false;
    a.PageScrollButtons = false;
    a.OverdrawTop = 20;
    TkxIniFile settings(QStringLiteral("Software\\Kestrune\\ZorvaneBrowserRoundTrip"));
    a.SaveSettings(settings);

    // A second browser on a smaller screen, whose own overdraw would be 8. The 20 expected at the
    // end can therefore come from the settings alone.
    BrowserOnScreen other(1024, 768);
    TAlbumBrowser& c = *other.browser;
    c.LoadSettings(settings);
    EXPECT_EQ(c.BrowserMode2, 5);
    EXPECT_FALSE(c.Mirror);
    EXPECT_TRUE(c.ShowSongs);
    EXPECT_FALSE(c.ShowAlbumInfo);
    EXPECT_TRUE(c.ShowExtraInfo);
    EXPECT_FALSE(c.ShowArtistInfo);
    EXPECT_TRUE(c.ArtistInfoBold);
    EXPECT_TRUE(c.AlbumInfoBold);
    EXPECT_EQ(c.CYSongs, 77);
    EXPECT_EQ(c.CYMirror, 11);
    EXPECT_TRUE(c.AlwaysShowTracks);
    EXPECT_TRUE(c.PreviewTracksOnCover);
    EXPECT_FALSE(c.InstantAlbumPreview2);
    EXPECT_FALSE(c.InstantAlbumPreview);
    EXPECT_TRUE(c.SmallerImagesIfNeeded);
    EXPECT_FALSE(c.SmallerImagesMinFac);
    EXPECT_FALSE(c.SmallerImagesMaxFac);
    // Reads the raw number as well: 0.29 * 100 falls just under 29, so the save has to round where
    // a plain conversion to int would cut it to 28.
    EXPECT_EQ(settings.ReadSectionInteger(QStringLiteral("AlbumBrowser"),
                                          QStringLiteral("SmallerImagesMinFacValue"), 0),
              29);
    EXPECT_DOUBLE_EQ(c.SmallerImagesMinFacValue, 0.29);
    EXPECT_DOUBLE_EQ(c.SmallerImagesMaxFacValue, 0.57);
    EXPECT_TRUE(c.ShortAlbumsSmallerImage);
    EXPECT_FALSE(c.ShortAlbumsDisplayTime);
    EXPECT_TRUE(c.HideShortAlbums);
    EXPECT_EQ(c.ShortAlbumMinLength, 1234);
    EXPECT_FALSE(c.OneWayScrollButtons);
    EXPECT_FALSE(c.PageScrollButtons);
    EXPECT_EQ(c.OverdrawTop, 20);
}

// --- setters -----------------------------------------------------------------------------

TEST(BrowserSetters, FactorSettersClampAndRepaintOnlyOnAChange)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    b.host.clientWidth = 900;
    b.host.clientHeight = 351;
    a.SetSmallerImagesMinFacValue(2.5);
    // The upper limit of the factor is 1.0. The value still changes from the one held, so there is
    // one layout and one repaint.
    EXPECT_DOUBLE_EQ(a.SmallerImagesMinFacValue, 1.0);
    EXPECT_EQ(b.host.redraws, 1);
    EXPECT_EQ(a.CoverSize, 120);  // laid out for the client size
    // The comparison comes after the limit is applied: 1.7 becomes 1.0, which is already held.
    a.SetSmallerImagesMinFacValue(1.7);  // clamps to the value held: nothing to do
    EXPECT_EQ(b.host.redraws, 1);
    a.SetSmallerImagesMaxFacValue(0.1);
    EXPECT_DOUBLE_EQ(a.SmallerImagesMaxFacValue, 0.3);
    EXPECT_EQ(b.host.redraws, 2);
    // These setters lay out the browser themselves and do not ask the window to do it.
    EXPECT_EQ(b.host.layouts, 0);
}

TEST(BrowserSetters, LayoutSettersAskTheWindowForItsLayoutOthersRepaint)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    // The browser starts with the mirror on and bold off, so these two calls change nothing and
    // return without a repaint.
    a.SetMirror(true);  // unchanged
    a.SetArtistInfoBold(false);
    EXPECT_EQ(b.host.redraws, 0);
    a.SetMirror(false);
    a.SetShowArtistInfo(false);
    a.SetShowAlbumInfo(false);
    // Each of the three setters that alter the rows' height makes one layout request and one
    // repaint.
    EXPECT_EQ(b.host.layouts, 3);
    EXPECT_EQ(b.host.redraws, 3);
    a.SetArtistInfoBold(true);
    a.SetAlbumInfoBold(true);
    a.SetShortAlbumsSmallerImage(true);
    a.SetShortAlbumsDisplayTime(false);
    a.SetSmallerImagesIfNeeded(true);
    a.SetSmallerImagesMinFac(false);
    a.SetSmallerImagesMaxFac(false);
    EXPECT_EQ(b.host.layouts, 3);
    // Seven more setters with a real change add one repaint each, 3 + 7 = 10, while the layout
    // count stays at 3.
    EXPECT_EQ(b.host.redraws, 10);
    EXPECT_TRUE(a.ArtistInfoBold && a.AlbumInfoBold && a.ShortAlbumsSmallerImage && a.SmallerImagesIfNeeded);
    EXPECT_FALSE(a.ShortAlbumsDisplayTime || a.SmallerImagesMinFac || a.SmallerImagesMaxFac);
}

TEST(BrowserSetters, ExtraInfoLaysOutTheLastBrowserArea)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    b.host.clientWidth = 900;
    b.host.clientHeight = 351;
    a.CalcLayout(900, 351);
    // Spoils the size on purpose: when it reads 120 again, the setter must have done a new layout.
    a.CoverSize = 0;
    a.SetShowExtraInfo(true);
    EXPECT_EQ(a.CoverSize, 120);
    EXPECT_EQ(b.host.redraws, 1);
    EXPECT_EQ(b.host.layouts, 0);
}

TEST(BrowserSetters, SwitchingSongListsOffForgetsTheirStates)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    TAlbum album;
    a.SetShowTracks(true);
    // The states are keyed by the album's address, so an album without songs or a slot will do
    // here.
    a.SongScrollStates[&album].TopIndex = 4;
    // Setting the value already held returns early; the state survives and no layout is requested.
    a.SetShowTracks(true);
    EXPECT_EQ(a.SongScrollStates.size(), 1);
    a.SetShowTracks(false);
    EXPECT_TRUE(a.SongScrollStates.isEmpty());
    // One request for switching on and one for switching off; the repeated call in between adds
    // none.
    EXPECT_EQ(b.host.layouts, 2);
}

TEST(BrowserSetters, HoverFocusRepaintsOnlyWhileListsFollowTheMouse)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    // Calls the tracker's handler directly, as if the mouse had entered, without an element behind
    // it.
    a.FocusTracker->OnFocusEnter(nullptr, 0, 0);
    EXPECT_EQ(b.host.redraws, 0);
    a.AlwaysShowTracks = true;
    a.FocusTracker->OnFocusEnter(nullptr, 0, 0);
    a.FocusTracker->OnFocusLeave(nullptr, 0, 0);
    // Entering and leaving repaint once each, as the lists have to appear and to go away again.
    EXPECT_EQ(b.host.redraws, 2);
}

TEST(BrowserQueries, InfoRowChoices)
{
    BrowserOnScreen b(1920, 1200);
    TAlbumBrowser& a = *b.browser;
    EXPECT_TRUE(a.BothInfoRows());
    a.ShowAlbumInfo = false;
    EXPECT_TRUE(a.OnlyArtistInfoRow());
    // The first argument false leaves the artist row's 20 as it is; with the mirror and both rows
    // the result was 28.
    EXPECT_EQ(a.InfoRowsHeight(false, false), 20);
    a.ShowArtistInfo = false;
    EXPECT_TRUE(a.NoInfoRows());
    EXPECT_EQ(a.InfoRowsHeight(false, true), 24);  // the mirror alone
    // The rating filter exists from construction, before any settings are loaded or a layout is
    // made.
    EXPECT_NE(a.GetRatingFilter(), nullptr);
}

// --- slots -------------------------------------------------------------------------------

class BrowserSlots : public ::testing::Test {
protected:
    BrowserSlots()
    {
        for (int i = 0; i < 4; ++i)
            albums.push_back(std::make_unique<TAlbum>(QStringLiteral("/music/album%1").arg(i)));
        albums[0]->Title = QStringLiteral("First");
        // Columns 0 and 1, an empty column, then a stale album after it.
        for (int i = 0; i < 2; ++i) {
            TBrowserSlot& slot = browser().Slots[size_t(i)];
            // The slot refers to the album without owning it; the vector of the fixture keeps it
            // alive during the test.
            slot.Album = albums[size_t(i)].get();
            slot.CellRect = vcl::Rect(100 + 200 * i, 500, 280 + 200 * i, 680);
            // The picture lies 10 inside its cell, and the column runs from the cell's top down to
            // 1200. For i = 1 the picture spans 310 to 470 across and the column 300 to 480.
            slot.PictureRect = vcl::Rect(110 + 200 * i, 510, 270 + 200 * i, 670);
            slot.ColumnRect = vcl::Rect(100 + 200 * i, 500, 280 + 200 * i, 1200);
        }
        // Slot 2 is left as constructed, so a search that goes on past an empty slot would find
        // this album.
        browser().Slots[3].Album = albums[3].get();
        browser().Slots[3].ColumnRect = vcl::Rect(700, 500, 880, 1200);
    }
    TAlbumBrowser& browser() { return *b.browser; }

    ViewEnvironment environment;
    vcl::FakeInputState input;
    // Declared after the environment and the fake input, so that both are there when the browser
    // is built and outlive it.
    BrowserOnScreen b {1920, 1200};
    std::vector<std::unique_ptr<TAlbum>> albums;
};

TEST_F(BrowserSlots, LookupsStopAtTheFirstEmptySlot)
{
    EXPECT_EQ(browser().SlotIndexOf(albums[1].get()), 1);
    EXPECT_EQ(browser().SlotIndexOf(albums[3].get()), -1);
    // Null does not match the empty slot 2: asking for no album gives -1, not that slot's index.
    EXPECT_EQ(browser().SlotIndexOf(nullptr), -1);
    EXPECT_EQ(browser().CoverRectOf(albums[1].get()), vcl::Rect(310, 510, 470, 670));
    // An album that is not found has an empty rectangle, so callers can test for it without
    // looking up the index.
    EXPECT_TRUE(browser().CoverRectOf(albums[3].get()).IsEmpty());

    input.SetCursorPos({750, 900});  // in the stale column
    EXPECT_EQ(browser().AlbumAtCursor(), nullptr);
    input.SetCursorPos({350, 900});  // under the second picture, in its column
    EXPECT_EQ(browser().AlbumAtCursor(), albums[1].get());
    browser().ShowSongs = true;  // with song lists only the picture counts
    EXPECT_EQ(browser().AlbumAtCursor(), nullptr);
    // Inside the picture itself, 310 to 470 by 510 to 670, so the song lists make no difference.
    input.SetCursorPos({350, 600});
    EXPECT_EQ(browser().AlbumAtCursor(), albums[1].get());
}

TEST_F(BrowserSlots, ResetEmptiesEverySlot)
{
    browser().Slots[0].Elems->AddElem(new TElem());
    browser().ResetSlots(false);
    // Goes over the whole array, including the stale album behind the empty slot that the lookups
    // do not reach.
    for (const TBrowserSlot& slot : browser().Slots) {
        EXPECT_EQ(slot.Album, nullptr);
        EXPECT_TRUE(slot.PictureRect.IsEmpty());
        // The element list of a slot is emptied and not removed, so painting can add to it
        // straight away.
        EXPECT_NE(slot.Elems, nullptr);
    }
    EXPECT_EQ(browser().Slots[0].Elems->Count(), 0);
}

TEST_F(BrowserSlots, FirstAlbumNameNeedsAnAlbumCount)
{
    // Slot 0 already holds a titled album; the count of 0 alone makes the name empty.
    EXPECT_EQ(browser().GetFirstAlbumName(), QString());
    browser().AlbumCount = 4;
    EXPECT_EQ(browser().GetFirstAlbumName(), QStringLiteral("First"));
}

TEST_F(BrowserSlots, SongListsOverACover)
{
    TAlbumBrowser& a = browser();
    // Needed before the mouse checks, since the tracks area comes from the layout and not from the
    // slots.
    a.CalcLayout(1920, 1200);  // tracks area from y 798
    TAlbum* preview = albums[1].get();
    b.host.previewAlbum = preview;
    input.SetApplicationActive(true);
    input.SetCursorPos({350, 900});
    EXPECT_FALSE(a.ShowsTracksFor(preview));  // no option asks for it
    a.PreviewTracksOnCover = true;
    EXPECT_TRUE(a.ShowsTracksFor(preview));
    EXPECT_FALSE(a.ShowsTracksFor(albums[0].get()));  // not the previewed album
    // 700 is still inside the second album's column but above the tracks area, which begins at
    // 798.
    input.SetCursorPos({350, 700});
    EXPECT_FALSE(a.ShowsTracksFor(preview));  // the mouse left the area
    input.SetCursorPos({350, 900});
    // The cursor is back in the area, so the inactive application is the sole reason for the
    // refusal.
    input.SetApplicationActive(false);
    EXPECT_FALSE(a.ShowsTracksFor(preview));
    input.SetApplicationActive(true);

    // A search through songs shows every album's list wherever the mouse is.
    b.host.searchActive = b.host.searchSongs = true;
    // Far above the tracks area, so a list shown here is due to the search and not to the mouse.
    input.SetCursorPos({350, 100});
    EXPECT_TRUE(a.ShowsTracksFor(albums[0].get()));
    // The song search flag stays set, so the refusal below also shows that it counts for nothing
    // without an active search.
    b.host.searchActive = false;

    // Always shown while the mouse is in the area, for any album.
    a.PreviewTracksOnCover = false;
    a.AlwaysShowTracks = true;
    EXPECT_FALSE(a.ShowsTracksFor(albums[0].get()));
    input.SetCursorPos({350, 900});
    // With this option the album plays no part, so even null gets the answer true while the mouse
    // is in the area.
    EXPECT_TRUE(a.ShowsTracksFor(nullptr));
    // Lists under the covers rule out lists over them, whatever the other options and the mouse
    // say.
    a.ShowSongs = true;
    EXPECT_FALSE(a.ShowsTracksFor(preview));
}

}  // namespace
}  // namespace zv::test
