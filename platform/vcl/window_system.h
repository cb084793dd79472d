#pragma once

// What the window system under Qt can do for a top-level window. Qt's offscreen and minimal
// platforms have no window manager: no stacking, no size hints, no opacity, no tray, and each
// such request prints a warning on standard error. The program asks only where the answer is
// yes. Window thread, once the application object exists.

class QWidget;

namespace vcl {

// False on Qt's platforms without a window system (offscreen, minimal).
bool WindowSystemPresent();

// Whether a window's opacity shows: X11, Windows and macOS (not Wayland, nor the platforms
// without a window system).
bool WindowOpacityShown();

// Sets the window's opacity (0..1) where it shows; elsewhere keeps it on the widget only, for
// WindowOpacity to read back, as the window's own opacity would be.
void SetWindowOpacity(QWidget& window, double level);
double WindowOpacity(const QWidget& window);

// Brings a top-level window to the front of the stack where there is one; a child widget is
// raised among its siblings everywhere.
void RaiseWindow(QWidget& window);

// Requests Qt makes of the platform by itself (a message box fixing its size, a layout giving
// its window a minimum size) cannot be left unasked: on a platform without a window system
// their warnings are dropped from standard error; every other message passes on. Call once,
// after the application object is made.
void QuietWindowlessPlatform();

}  // namespace vcl
