/*
 * Checks the pure geometry of the window: sizes derived from the screen alone, then the full
 * layout computed from one input record. Most layout tests start from the shared full HD input and
 * change only the fields under test, so an unexpected number points to those fields. The picture
 * box comes first in the chain, as the play bar and the song lists take their edges from it.
 */
#include "theater/window/base/screen_layout.h"

#include "tests/theater/window/full_hd_layout.h"

#include <gtest/gtest.h>

// The theater's screen geometry, every expected number worked out by hand from the sizing
// rules: the sizes taken from the screen, the history rows, both sizing steps of the main
// picture box, its place by the lists shown, and the rectangles around it.

TEST(ScreenSizing, TheScreenGivesTheAlbumCountThePictureAndTheCoverSize)
{
    // The correction is added to the album count and the sum is kept within 4 to 9: 7 + 5 gives 9,
    // and 6 - 7 gives 4. The cover size stays at 124 for 1920 x 1080 whatever the correction. A
    // 1024 x 600 screen is wider than 43 : 30 and still gets 6, so the ratio alone does not
    // decide.
    struct Case {
        QSize screen;
        int correction;
        TScreenSizing expected;
    };
    // Browser margin 16, window frame 4, cover gap 24.
    const Case cases[] = {
        {{1280, 1024}, 0, {6, 584, 78}},   {{1920, 1080}, 0, {7, 640, 124}},
        {{1024, 600}, 0, {6, 180, 72}},    {{1366, 768}, 0, {7, 348, 100}},
        {{2560, 1600}, 0, {7, 1120, 146}}, {{1290, 900}, 0, {6, 460, 78}},  // exactly 43 : 30 is not wider
        {{1920, 1080}, 5, {9, 640, 124}},  {{1920, 1080}, -1, {6, 640, 124}},
        {{1280, 1024}, -7, {4, 584, 78}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 %3")
                         .arg(c.screen.width())
                         .arg(c.screen.height())
                         .arg(c.correction)
                         .toStdString());
        const TScreenSizing s = ComputeScreenSizing(c.screen, 16, 4, 24, c.correction);
        EXPECT_EQ(s.AlbumCount, c.expected.AlbumCount);
        EXPECT_EQ(s.MainPictureSize, c.expected.MainPictureSize);
        EXPECT_EQ(s.CoverSize, c.expected.CoverSize);
    }
}

TEST(ScreenSizing, TheMiniAndMaxiWindowsStartAtTheirDefaultPlaces)
{
    // The strip is 200 wide and centred, (1920 - 200) / 2 = 860, with its top 30 above the middle
    // of the screen. Its height grows with the second argument: 70 for 16, 72 for 18.
    EXPECT_EQ(DefaultMiniPlayerRect(QSize(1920, 1080), 16), vcl::Rect(860, 510, 1060, 580));
    EXPECT_EQ(DefaultMiniPlayerRect(QSize(1024, 600), 18), vcl::Rect(412, 270, 612, 342));
    // Three quarters of the screen, centred: 1440 x 810. For 1024 x 600 that would be 768 x 450,
    // so the minimum size takes over and the left edge is (1024 - 800) / 2 = 112.
    EXPECT_EQ(ProvisionalMaxiRect(QSize(1920, 1080)), vcl::Rect(240, 135, 1680, 945));
    EXPECT_EQ(ProvisionalMaxiRect(QSize(1024, 600)), vcl::Rect(112, 0, 912, 600));  // at least 800 x 600
}

TEST(TheaterLayout, AMaximisedWindowOnA1080PixelScreen)
{
    const TTheaterLayout l = ComputeTheaterLayout(FullHdLayoutInput());
    EXPECT_EQ(l.LineHeight, 16);
    EXPECT_EQ(l.BarHeight, 20);
    EXPECT_EQ(l.BandsTop, 759);
    EXPECT_EQ(l.BarsTop, 715);
    EXPECT_EQ(l.HistoryRows, 8);
    EXPECT_EQ(l.HistoryCellSize, 74);
    // The target and the main rectangle agree here because no box of the user's own is in effect;
    // the play bar and the lists are placed from the main one.
    EXPECT_EQ(l.TargetImageRect, vcl::Rect(710, 7, 1210, 507));
    EXPECT_EQ(l.MainImageRect, vcl::Rect(710, 7, 1210, 507));
    EXPECT_EQ(l.PlayBarRect, vcl::Rect(710, 528, 1210, 606));
    EXPECT_EQ(l.SongListsBottom, 679);
    // The lists keep 12 pixels from the box (710 - 12 = 698) and leave the history cell plus 18 at
    // the window's edge: 74 + 18 = 92, and 1920 - 92 = 1828 on the right.
    EXPECT_EQ(l.LeftListRect, vcl::Rect(92, 7, 698, 679));
    EXPECT_EQ(l.RightListRect, vcl::Rect(1222, 7, 1828, 679));
}

TEST(TheaterLayout, HistoryRowsFollowTheScreenAndTheRoomAboveTheBars)
{
    struct Case {
        int screenHeight;
        int browserTop;  // the room above the bars is browserTop - 147
        int rows, cell;
        int tabColumnNeeds = 0;
    };
    // Two limits work together: the screen height caps the number of rows, and the room above the
    // bars can lower it further. In the last three cases a need of 52 just fits the six-row cell,
    // 53 costs one row and gives cells of 64, and 200 cannot be met, so the result ends at three
    // rows with the largest cell.
    const Case cases[] = {
        {1200, 800, 9, 66},
        {1200, 700, 8, 64},  // 553: too little for nine
        {1080, 800, 8, 76},  // below 1100: never nine
        {960, 800, 7, 88},
        {960, 500, 6, 52},  // 353: below 400
        {800, 800, 6, 90},  // below 900; the cell stops at 90
        {1080, 1500, 8, 90},
        // Tab captions wider than six cells: fewer, larger cells, no larger than 90.
        {960, 500, 6, 52, 52},
        {960, 500, 5, 64, 53},
        {960, 500, 3, 90, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.screenHeight)
                         .arg(c.browserTop)
                         .arg(c.tabColumnNeeds)
                         .toStdString());
        TLayoutInput in = FullHdLayoutInput();
        in.Screen.setHeight(c.screenHeight);
        in.BrowserTop = c.browserTop;
        in.TabColumnNeeds = c.tabColumnNeeds;
        const TTheaterLayout l = ComputeTheaterLayout(in);
        EXPECT_EQ(l.HistoryRows, c.rows);
        EXPECT_EQ(l.HistoryCellSize, c.cell);
    }
}

TEST(TheaterLayout, TheBoxShrinksForANarrowWindowAndForLittleHeight)
{
    struct Case {
        const char* name;
        int clientWidth, browserTop;
        bool bothLists, menuInTitleBar;
        int side;
    };
    // Screen 1920 wide, window frame 4.
    const Case cases[] = {
        {"full width", 1912, 800, true, true, 500},
        {"narrow, both lists: 500 - 341, at least 200", 1400, 800, true, true, 200},
        {"narrow, one list: 500 - 171, made even", 1400, 800, false, true, 328},
        {"little height: the first step's limit", 1912, 420, true, true, 222},
        {"less height: the second step", 1912, 330, true, true, 160},
        {"the menu bar under the title takes its room", 1912, 420, true, false, 206},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutInput in = FullHdLayoutInput();
        in.WindowFrame = 4;
        in.Client.setWidth(c.clientWidth);
        in.BrowserTop = c.browserTop;
        in.ShowCustomPlaylist = c.bothLists;
        in.MenuInTitleBar = c.menuInTitleBar;
        const TTheaterLayout l = ComputeTheaterLayout(in);
        EXPECT_EQ(l.TargetImageRect.Width(), c.side);
        EXPECT_EQ(l.TargetImageRect.Height(), c.side);
        // A menu bar under the title pushes the box down from 7 to 24, which is why its side falls
        // from 222 to 206 at the same browser top.
        EXPECT_EQ(l.TargetImageRect.Top, c.menuInTitleBar ? 7 : 24);
    }
}

TEST(TheaterLayout, TheBoxIsPlacedBesideTheListsShown)
{
    struct Case {
        const char* name;
        bool artist, custom, playlistHistory, artistHistory;
        int left;
    };
    // Box side 500, history cell 74, client width 1920.
    const Case cases[] = {
        {"both lists: centred", true, true, true, true, 710},
        {"no list: centred", false, false, true, true, 710},
        {"only the artist playlist, right", true, false, false, true, 1408},
        {"and left of the playlist history", true, false, true, true, 1328},
        {"only the custom playlist, left", false, true, true, false, 12},
        {"and right of the artist history", false, true, true, true, 92},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutInput in = FullHdLayoutInput();
        in.ShowArtistPlaylist = c.artist;
        in.ShowCustomPlaylist = c.custom;
        in.ShowPlaylistHistory = c.playlistHistory;
        in.ShowArtistHistory = c.artistHistory;
        const TTheaterLayout l = ComputeTheaterLayout(in);
        EXPECT_EQ(l.TargetImageRect.Left, c.left);
        EXPECT_EQ(l.TargetImageRect.Width(), 500);
    }
}

TEST(TheaterLayout, TheUsersOwnBoxAppliesOnlyWhenMaximisedWithBothLists)
{
    struct Case {
        const char* name;
        vcl::TRect alt;
        bool maximized, bothLists, applies;
    };
    const Case cases[] = {
        {"maximised with both lists", vcl::Rect(300, 40, 1000, 740), true, true, true},
        {"not maximised", vcl::Rect(300, 40, 1000, 740), false, true, false},
        {"one list", vcl::Rect(300, 40, 1000, 740), true, false, false},
        {"too small", vcl::Rect(300, 40, 350, 740), true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLayoutInput in = FullHdLayoutInput();
        in.AltImageRect = c.alt;
        in.MaximizedOrFullscreen = c.maximized;
        in.ShowCustomPlaylist = c.bothLists;
        const TTheaterLayout l = ComputeTheaterLayout(in);
        // When the user's box is refused, the main picture falls back to the computed target.
        EXPECT_EQ(l.MainImageRect.Left, c.applies ? 300 : l.TargetImageRect.Left);
        // The play bar and the left list must follow whichever box won: for the user's box, 740 +
        // 21 = 761 and 300 - 12 = 288.
        EXPECT_EQ(l.PlayBarRect.Top, l.MainImageRect.Bottom + 21);
        EXPECT_EQ(l.LeftListRect.Right, l.MainImageRect.Left - 12);
    }
}

TEST(TheaterLayout, WithoutTheBrowserTheBarsSitAtTheBottom)
{
    TLayoutInput in = FullHdLayoutInput();
    in.ShowBrowser = false;
    in.ShowFolderFilterBar = false;
    in.TextHeightPlus = 2;
    const TTheaterLayout l = ComputeTheaterLayout(in);
    EXPECT_EQ(l.LineHeight, 18);
    EXPECT_EQ(l.BarHeight, 22);
    // With neither browser nor filter bar, the bars' top is the client height itself. The lists
    // still end one bar and one line above it, 1010, and both heights include the 2 extra pixels
    // of text.
    EXPECT_EQ(l.BarsTop, 1050);
    EXPECT_EQ(l.SongListsBottom, 1050 - 22 - 18);
}
