#pragma once

// TWindowCommon: the answers several of the theater window's adapters give alike, held once:
// whether the program is closing, whether the window is the active one (gWindowActive, set by
// the activation timers, read by the mouse), and whether the window's input is blocked while
// the library manager runs. The repaint owed and the snapshot refresh are the window's own
// (TTheaterWindow). It also keeps how the window is being closed by one of its exit items
// (menus/exit_menu.h), which the mini player's closing sequence reads. While an edit box over the
// window has the keys (a playlist's name being edited) it holds what a click beside the box
// runs. Window thread only.

#include "foundation/process/program_globals.h"

#include <functional>

class TWindowCommon {
public:
    // The closing sequence has begun (gAppState past 1).
    bool Closing() const { return gAppState > 1; }

    bool WindowActive() const { return windowActive_; }
    void SetWindowActive(bool active) { windowActive_ = active; }

    bool InputBlocked() const { return inputBlocked_; }
    void SetInputBlocked(bool blocked) { inputBlocked_ = blocked; }

    // Set by an exit menu item and never cleared; theaterCloseSent: "Exit &Theater" has already
    // sent the theater its close command.
    bool ExitByMenu() const { return exitByMenu_; }
    bool TheaterCloseSent() const { return theaterCloseSent_; }
    void SetExitByMenu(bool theaterCloseSent)
    {
        exitByMenu_ = true;
        theaterCloseSent_ = theaterCloseSent_ || theaterCloseSent;
    }

    // An edit box over the window has the keys; a click on the window beside it then runs the
    // click-outside handler, which the box's owner sets and restores.
    bool EditActive() const { return editActive_; }
    void SetEditActive(bool active) { editActive_ = active; }
    const std::function<void()>& ClickOutsideHandler() const { return clickOutside_; }
    void SetClickOutsideHandler(std::function<void()> handler) { clickOutside_ = std::move(handler); }

private:
    std::function<void()> clickOutside_;
    bool editActive_ = false;
    bool windowActive_ = false;
    bool inputBlocked_ = false;
    bool exitByMenu_ = false;
    bool theaterCloseSent_ = false;
};
