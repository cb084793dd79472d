#pragma once

// The play bar's popup menu mnPlaybar, opened by the bar's menu button: the switches of the
// moment (mute, equalizer, automatic gain of the current deck, sleep timer, outside player) and
// the bar's layout items. Before it opens, every check mark is set from the engine, the sleep
// timer, the outside-player option and the bar (ShowPlayBarMenu). A switch acts only once the
// window has finished its first showing; the screen is redrawn after it. Window thread only.

#include "theater/window/menus/play_bar_layout_menu.h"

#include <functional>

class TPlayerControls;

namespace vcl {
class TPopupMenu;
}  // namespace vcl

class TPlayBarPopupHost {
public:
    virtual ~TPlayBarPopupHost() = default;

    virtual bool Started() const = 0;
    virtual bool Muted() const = 0;
    virtual void SetMute(bool on) = 0;
    virtual bool EqualizerEnabled() const = 0;
    virtual void SetEqualizerEnabled(bool on) = 0;
    // The current deck's automatic gain.
    virtual bool AutoGain() const = 0;
    virtual void ToggleAutoGain() = 0;
    virtual bool SleepTimerRunning() const = 0;
    virtual void ToggleSleepTimer() = 0;
    // The outside player's option (cbExtPlayerEnabled).
    virtual bool ExtPlayerEnabled() const = 0;
    virtual void SetExtPlayerEnabled(bool on) = 0;
    virtual void RedrawScreen() = 0;
};

class TPlayBarPopup {
public:
    // The menu and its items are owned by `owner`. `layoutChanged` runs after a layout item
    // changed the bar.
    TPlayBarPopup(vcl::TComponent* owner, TPlayerControls& bar, TPlayBarPopupHost& host,
                  std::function<void()> layoutChanged);

    // The check marks from the state of the moment.
    void ShowPlayBarMenu();
    // Every switch's click.
    void mnPlaybarMuteActiveClick(vcl::TMenuItem* sender);

    vcl::TPopupMenu* mnPlaybar;
    vcl::TMenuItem* mnPlaybarMuteActive;
    vcl::TMenuItem* mnPlaybarEqualizerActive;
    vcl::TMenuItem* mnPlaybarAutogainActive;
    vcl::TMenuItem* mnPlaybarSleepTimerActive;
    vcl::TMenuItem* mnPlaybarExtPlayerActive;
    vcl::TMenuItem* mnPlaybarLayout;  // the layout items' submenu
    TPlayBarLayoutMenu Layout;

private:
    TPlayBarPopupHost& host_;
};
