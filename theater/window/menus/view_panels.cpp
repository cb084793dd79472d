/*
 * Flips the panel switches on View menu clicks and makes them follow the playing deck at repaints.
 * A click changes one switch, then asks the host for a new layout without a slide and for a
 * redraw. FollowPlayingDeck decides from the switches and the state kept by the last run of
 * changed(), which lays out again with a slide when one is due. Clicks leave that kept state
 * alone.
 */
#include "theater/window/menus/view_panels.h"

#include <cstdlib>

namespace {

constexpr int kRedrawLayout = 0x40;
constexpr int kRedrawBars = 0x2400;

int centreX(const QRect& box)
{
    return box.left() + box.width() / 2;
}

}  // namespace

bool ShowBothLists(const TPanelSwitches& switches, int windowWidth, int screenWidth)
{
    if (!switches.AutoHidePanels)
        return true;
    // int() cuts the limit and the comparison is strict: on a screen 1920 pixels wide the limit is
    // 1536, so both lists need a window of at least 1537.
    return windowWidth > int(0.8 * screenWidth) && !switches.AutoHideWhenMaximized;
}

bool TViewPanels::ShowBothLists() const
{
    return ::ShowBothLists(Switches, host_.WindowWidth(), host_.ScreenWidth());
}

bool TViewPanels::FollowPlayingDeck()
{
    const int deck = host_.CurrentDeck();
    const auto isList = [](int d) { return d == 0 || d == 1; };
    if (ShowBothLists()) {
        const QRect alt = host_.AltImageRect();
        const QRect target = host_.TargetImageRect();
        const int off = centreX(alt) - centreX(target);
        int slide = 0;
        if (std::abs(off) < 3 || deck == LastLayoutDeck || !isList(deck) || !isList(LastLayoutDeck)) {
            if (Switches.ShowArtistPlaylist && Switches.ShowCustomPlaylist)
                return false;
        } else {
            // The user's box changes sides with the playing list.
            QRect mirrored = alt;
            // Keeps the distance to the target's centre but turns its side: with centres at 620
            // and 500 and a width of 200, off is 120, the new left edge is 500 - 120 - 100 = 280
            // and the new centre 380.
            mirrored.moveLeft(centreX(target) - off - alt.width() / 2);
            host_.SetAltImageRect(mirrored);
            slide = kBothListsSlideMs;
        }
        Switches.ShowArtistPlaylist = Switches.ShowCustomPlaylist = true;
        changed(slide);
        return true;
    }
    if (!isList(deck))
        return false;
    const bool fits = deck == 0 ? Switches.ShowCustomPlaylist && !Switches.ShowArtistPlaylist
                                : Switches.ShowArtistPlaylist && !Switches.ShowCustomPlaylist;
    if (fits)
        return false;
    Switches.ShowCustomPlaylist = deck == 0;
    Switches.ShowArtistPlaylist = deck == 1;
    // The argument is worked out before changed() renews LastShowBoth, so it still tells whether
    // both lists showed at the last layout made here; if so, nothing slides.
    changed(LastShowBoth ? 0 : kAutoHideSlideMs);
    return true;
}

void TViewPanels::changed(int slideMs)
{
    host_.ExitFullscreenPic();
    LastLayoutDeck = host_.CurrentDeck();
    LastShowBoth = ShowBothLists();
    host_.CalcLayout(slideMs);
}

void TViewPanels::onMainViewClick(int tag)
{
    if (!host_.Started())
        return;
    bool* layoutSwitch = nullptr;
    switch (tag) {
    case 1:
        layoutSwitch = &Switches.ShowArtistPlaylist;
        break;
    case 2:
        layoutSwitch = &Switches.ShowCustomPlaylist;
        break;
    case 3:
        layoutSwitch = &Switches.ShowAlbumBrowser;
        break;
    case 4:
        layoutSwitch = &Switches.AutoHidePanels;
        break;
    case 15:
    case 16: {
        bool& history = tag == 15 ? Switches.ShowPlaylistHistory : Switches.ShowArtistHistory;
        history = !history;
        host_.SetPlaylistHistoryOption(history);
        // The column comes or goes at once, and the artist list takes or gives back its room.
        host_.CalcLayout(0);
        host_.RedrawWith(kRedrawLayout);
        return;
    }
    case 17:
        Switches.ShowFolderFilterBar = !Switches.ShowFolderFilterBar;
        host_.CalcLayout(0);
        host_.RedrawWith(kRedrawBars);
        return;
    default:
        return;
    }
    *layoutSwitch = !*layoutSwitch;
    host_.CalcLayout(0);
    host_.RedrawWith(kRedrawLayout);
}

void TViewPanels::mnMainViewAutoHideWhenMaximizedClick()
{
    if (!host_.Started())
        return;
    Switches.AutoHideWhenMaximized = !Switches.AutoHideWhenMaximized;
    host_.CalcLayout(0);
    host_.RedrawWith(kRedrawLayout);
}
