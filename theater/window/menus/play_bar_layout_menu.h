#pragma once

// The play bar's layout menu: layout 1 or 2, the button size (1, 2, 3) and which buttons and
// texts the bar shows, as check items. A click inverts its item, every item is copied into the
// play bar, and the size, bitrate and song-rating items are enabled only with layout 2 (layout 1
// has no room for them). Window thread only.

#include <functional>

class TPlayerControls;

namespace vcl {
class TComponent;
class TMenuItem;
}  // namespace vcl

class TPlayBarLayoutMenu {
public:
    // The items are made owned by `owner`, under `parent`. `changed` runs after a click copied the
    // items into the play bar: the external-player option follows its button, the screen is
    // redrawn and the play bar saves its settings.
    TPlayBarLayoutMenu(vcl::TComponent* owner, vcl::TMenuItem* parent, TPlayerControls& bar,
                       std::function<void()> changed);

    vcl::TMenuItem* mnPlayBarLayout1;
    vcl::TMenuItem* mnPlaybarLayout2;
    vcl::TMenuItem* mnPlayBarButtonSize1;
    vcl::TMenuItem* mnPlayBarButtonSize2;
    vcl::TMenuItem* mnPlayBarButtonSize3;
    vcl::TMenuItem* mnPlayBarShowStop;
    vcl::TMenuItem* mnPlayBarShowMuteButton;
    vcl::TMenuItem* mnPlayBarShowAutogainButton;
    vcl::TMenuItem* mnPlayBarShowEqualizerButton;
    vcl::TMenuItem* mnPlayBarShowExtPlayerButton;
    vcl::TMenuItem* mnPlayBarShowTimerButton;
    vcl::TMenuItem* mnPlayBarShowBitrate;
    vcl::TMenuItem* mnPlayBarShowSongRating;

    // The play bar's state to the check marks and the enabled items.
    void ShowPlayBarMenu();
    // Every layout item's click.
    void mnPlayBarShowExtPlayerButtonClick(vcl::TMenuItem* sender);

private:
    void enableForLayout();

    TPlayerControls& bar_;
    std::function<void()> changed_;
};
