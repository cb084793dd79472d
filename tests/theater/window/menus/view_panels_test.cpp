/*
 * Feeds TViewPanels from a window whose width, playing deck and picture boxes are plain fields,
 * then reads back the result, the switches and the logged calls. A test changes a field and calls
 * FollowPlayingDeck again: true together with a layout means something had to change, false with
 * an empty log means the panels already fitted. The state kept from the previous layout decides
 * the slide and the mirroring, so the order of the calls within a test matters.
 */
#include "theater/window/menus/view_panels.h"

#include <gtest/gtest.h>

#include <QStringList>

// The panel switches following the playing deck (the 80 % rule, the slides, previews left
// alone) and the View menu's switches, on a recording window.

namespace {

class PanelsWindow : public TViewPanelsHost {
public:
    bool StartedFlag = true;
    int Deck = 1;
    int Width = 1200;
    int Screen = 1920;
    // Starts 40 pixels to the right of Target (700 against 660), the offset that the mirroring
    // test follows.
    QRect Alt {700, 40, 400, 400};
    QRect Target {660, 40, 400, 400};
    QStringList Log;

    bool Started() const override { return StartedFlag; }
    int CurrentDeck() const override { return Deck; }
    int WindowWidth() const override { return Width; }
    int ScreenWidth() const override { return Screen; }
    QRect AltImageRect() const override { return Alt; }
    QRect TargetImageRect() const override { return Target; }
    // Writes into the field without a log line, so the tests look at Alt itself to see whether the
    // user's box was moved.
    void SetAltImageRect(const QRect& box) override { Alt = box; }
    void ExitFullscreenPic() override { Log << QStringLiteral("exit full screen"); }
    void CalcLayout(int slideMs) override { Log << QStringLiteral("layout %1").arg(slideMs); }
    void RedrawWith(int flags) override { Log << QStringLiteral("redraw %1").arg(flags); }
    void SetPlaylistHistoryOption(bool on) override { Log << QStringLiteral("history %1").arg(on); }
};

TEST(ViewPanels, BothListsShowWithoutAutoHideOrInAWideWindowThatDoesNotHideWhenMaximized)
{
    struct Case {
        bool autoHide;
        bool whenMaximized;
        int width;
        bool both;
    };
    // With a screen of 1920 the 80 % limit is 1536: a window of exactly 1536 still shows one list
    // and 1537 shows both. Switching auto-hide off gives both at 800 as well, and hiding when
    // maximized keeps 1900 at one.
    const Case cases[] = {
        {false, true, 800, true},  {true, true, 1900, false}, {true, false, 1536, false},
        {true, false, 1537, true}, {true, false, 800, false},
    };
    for (const Case& c : cases) {
        TPanelSwitches switches;
        switches.AutoHidePanels = c.autoHide;
        switches.AutoHideWhenMaximized = c.whenMaximized;
        EXPECT_EQ(ShowBothLists(switches, c.width, 1920), c.both) << c.width;
    }
}

TEST(ViewPanels, AutoHideShowsTheListOfThePlayingDeckWithASlideAndPreviewsChangeNothing)
{
    PanelsWindow window;
    TViewPanels panels(window);
    panels.Switches.ShowArtistPlaylist = false;  // the custom list was shown
    window.Deck = 1;
    // The window is 1200 wide, below the limit of 1536, so one list has to give way to the other.
    EXPECT_TRUE(panels.FollowPlayingDeck());
    EXPECT_TRUE(panels.Switches.ShowArtistPlaylist);
    EXPECT_FALSE(panels.Switches.ShowCustomPlaylist);
    EXPECT_EQ(window.Log, (QStringList {"exit full screen", "layout 300"}));
    EXPECT_EQ(panels.LastLayoutDeck, 1);
    window.Log.clear();
    EXPECT_FALSE(panels.FollowPlayingDeck());  // the next song of the same list
    for (int preview : {2, 3}) {
        window.Deck = preview;
        EXPECT_FALSE(panels.FollowPlayingDeck());
    }
    EXPECT_TRUE(window.Log.isEmpty());
    // Deck 0 belongs to the custom list and deck 1 to the artist list, so the two switches swap.
    window.Deck = 0;
    EXPECT_TRUE(panels.FollowPlayingDeck());
    EXPECT_TRUE(panels.Switches.ShowCustomPlaylist);
    EXPECT_FALSE(panels.Switches.ShowArtistPlaylist);
}

TEST(ViewPanels, AWideWindowShowsBothListsAndTheUsersBoxChangesSidesWithThePlayingList)
{
    PanelsWindow window;
    // Above the limit of 1536, so both lists fit once hiding when maximized is off.
    window.Width = 1900;
    TViewPanels panels(window);
    panels.Switches.AutoHideWhenMaximized = false;
    panels.Switches.ShowCustomPlaylist = false;
    window.Deck = 0;  // the same deck as the last layout: no mirroring, no slide
    EXPECT_TRUE(panels.FollowPlayingDeck());
    EXPECT_TRUE(panels.Switches.ShowCustomPlaylist && panels.Switches.ShowArtistPlaylist);
    EXPECT_EQ(window.Log.last(), QStringLiteral("layout 0"));
    EXPECT_EQ(window.Alt.left(), 700);
    EXPECT_TRUE(panels.LastShowBoth);

    // The other list plays: the box 40 pixels right of the computed one goes 40 pixels left.
    window.Deck = 1;
    EXPECT_TRUE(panels.FollowPlayingDeck());
    // The offset from the computed box changes its sign: 700 - 660 = 40, so the new left edge is
    // 660 - 40 = 620, while top and size stay.
    EXPECT_EQ(window.Alt, QRect(620, 40, 400, 400));
    EXPECT_EQ(window.Log.last(), QStringLiteral("layout 150"));
    // Nearly centred (less than 3 pixels off): it stays, and nothing changes.
    window.Alt = QRect(662, 40, 400, 400);
    window.Deck = 0;
    window.Log.clear();
    // The deck did change, but both lists are already shown and an offset of 2 pixels is not
    // mirrored, so there is no reason for a new layout.
    EXPECT_FALSE(panels.FollowPlayingDeck());
    EXPECT_TRUE(window.Log.isEmpty());
}

TEST(ViewPanels, TheViewMenusSwitchesAndTheirRepaints)
{
    PanelsWindow window;
    TViewPanels panels(window);
    struct Case {
        int tag;
        QStringList log;
    };
    // The rows run one after another on the same panels, so each switch is flipped once from its
    // starting value; the end state is checked after the loop. Tag 5 stands for a number that has
    // no switch here.
    const Case cases[] = {
        {1, {"layout 0", "redraw 64"}},
        {2, {"layout 0", "redraw 64"}},
        {3, {"layout 0", "redraw 64"}},
        {4, {"layout 0", "redraw 64"}},
        {15, {"history 1", "layout 0", "redraw 64"}},
        {16, {"history 1", "layout 0", "redraw 64"}},
        {17, {"layout 0", "redraw 9216"}},
        {5, {}},
    };
    for (const Case& c : cases) {
        window.Log.clear();
        panels.onMainViewClick(c.tag);
        EXPECT_EQ(window.Log, c.log) << c.tag;
    }
    EXPECT_FALSE(panels.Switches.ShowArtistPlaylist);
    EXPECT_FALSE(panels.Switches.AutoHidePanels);
    EXPECT_FALSE(panels.Switches.ShowFolderFilterBar);
    EXPECT_TRUE(panels.Switches.ShowPlaylistHistory && panels.Switches.ShowArtistHistory);
    // Before start-up nothing reacts.
    window.StartedFlag = false;
    // Cleared because the loop's last row says nothing about the calls below; the empty log must
    // come from them alone.
    window.Log.clear();
    panels.onMainViewClick(1);
    panels.mnMainViewAutoHideWhenMaximizedClick();
    EXPECT_TRUE(window.Log.isEmpty());
    // Tag 1 had already switched this list off in the loop; still false means that the second
    // click did not flip it back.
    EXPECT_FALSE(panels.Switches.ShowArtistPlaylist);
}

}  // namespace
