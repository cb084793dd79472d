#pragma once

// The seek the hook module asks of the theater's window for the desktop's player (its Seek and
// SetPosition): the registered message kHookSeekMessage, posted to the window with the kind in
// wParam and the milliseconds in lParam. The window seeks the song in play through the engine,
// as the play bar does. A number only, so it may cross as any registered message does.

inline constexpr const char* kHookSeekMessage = "Zorvane-HookSeek";

enum THookSeekKind : int {
    kHookSeekBy = 0,  // lParam: an offset from the position, may be negative
    kHookSeekTo = 1,  // lParam: a position from the song's start
};
