#pragma once

// How the window is closed from its exit menu items (mnExitTheaterClick), and the question the
// mini player asks on such a close about a theater left hidden in the tray. The items are the
// Files menu's "E&xit" (also the title bar's close button and the top bar's close cross), the
// mini options' "E&xit Mini Player" and "Exit &Theater". Window thread only.

class TWindowCommon;

namespace vcl {
class TForm;
}

// The exit items by what they do: every one closes the window; "Exit &Theater" of the mini
// player (mnExitAll) asks the theater to close first.
enum class TExitItem { Exit, ExitAll };

// Nothing while an exit item already closes a window of this process (its close runs message
// loops: a question, the fades). Otherwise the window counts as closed by menu from now on,
// mnExitAll sends the theater the close command, and the form closes (its closing sequence runs
// before this returns).
void mnExitTheaterClick(TExitItem sender, TWindowCommon& common, vcl::TForm& form);

// The mini player's closing step: when it is closed by an exit item, does not close the theater
// itself ("Close Theater on Exit" off, and not by "Exit &Theater", which has sent the command
// already) and a theater runs but is not visible, the user is asked whether to close it; Yes
// sends it the close command.
void AskToCloseHiddenTheater(const TWindowCommon& common, bool exitTheaterOnClose);
