#pragma once

// The panel switches of the maxi screen (the View menu's items) and the auto-hide of the song
// list whose deck does not play: which lists show, whether both show now, and how the switches
// follow the playing deck at every complete repaint (with the slide the layout then plays).
// Window thread.

#include <QRect>

struct TPanelSwitches {
    bool ShowArtistPlaylist = true;
    bool ShowCustomPlaylist = true;
    bool ShowAlbumBrowser = true;
    bool AutoHidePanels = true;
    bool AutoHideWhenMaximized = true;
    bool ShowPlaylistHistory = false;
    bool ShowArtistHistory = false;
    bool ShowFolderFilterBar = true;
};

// Both song lists show: always without auto-hide; with it only in a window wider than 80 % of
// the screen while "Auto-Hide when maximized" is off.
bool ShowBothLists(const TPanelSwitches& Switches, int WindowWidth, int ScreenWidth);

class TViewPanelsHost {
public:
    virtual ~TViewPanelsHost() = default;
    virtual bool Started() const = 0;
    // The engine's current deck: 0 the custom playlist, 1 the artist playlist, others previews.
    virtual int CurrentDeck() const = 0;
    virtual int WindowWidth() const = 0;
    virtual int ScreenWidth() const = 0;
    // The user's own main picture box and the one the layout computed.
    virtual QRect AltImageRect() const = 0;
    virtual QRect TargetImageRect() const = 0;
    virtual void SetAltImageRect(const QRect& box) = 0;
    virtual void ExitFullscreenPic() = 0;
    // The layout again, with a slide of the main picture box over that many ms (0: none).
    virtual void CalcLayout(int slideMs) = 0;
    virtual void RedrawWith(int flags) = 0;
    // The custom playlist renderer's history option (element 1 of its option set), after either
    // history switch.
    virtual void SetPlaylistHistoryOption(bool on) = 0;
};

class TViewPanels {
public:
    static constexpr int kBothListsSlideMs = 150;
    static constexpr int kAutoHideSlideMs = 300;
    // The View menu's "Auto-Hide inactive Playlist".
    static constexpr int kAutoHideTag = 4;

    explicit TViewPanels(TViewPanelsHost& host) : host_(host) {}

    TPanelSwitches Switches;
    int LastLayoutDeck = 0;
    bool LastShowBoth = false;

    bool ShowBothLists() const;
    // At every complete repaint: true when the switches changed and the layout was computed again.
    bool FollowPlayingDeck();
    // The View menu's tagged items: 1 to 4 the lists, the browser and the auto-hide; 15 and 16
    // the histories; 17 the folder and genre bar. Only after start-up.
    void onMainViewClick(int tag);
    void mnMainViewAutoHideWhenMaximizedClick();

private:
    void changed(int slideMs);

    TViewPanelsHost& host_;
};
