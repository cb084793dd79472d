#pragma once

#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// What the programs that drive a real window on an X server share: checks printed as they go,
// xdotool runs that leave the window serving its events, and comparisons of what the server
// shows with what a widget draws. The event loop is pumped with zv::test::pumpUntil.
namespace zv::test {

// How long a probe waits for a window's work (fills, saves, players) before a check fails.
inline constexpr int kScreenProbeWaitMs = 60000;

// Prints "ok: what" or "fail: what" at once (the test reads the lines) and counts the failures.
void check(bool ok, const QString& what);
// How many checks failed so far; a probe's exit status is 1 when any did.
int ProbeFailures();

// Runs xdotool with `arguments` while the application goes on serving its events; whether it
// started and ended with status 0.
bool xdotool(const QStringList& arguments);
// A left click at a global position, the pointer moved there first.
bool clickAt(const QPoint& global);
// A left click at the centre of `widget`.
bool clickOn(const QWidget* widget);

// Makes the widget's window the active one (without a window manager nothing does, and the
// keys typed then go astray) and waits until it is; whether it is.
bool activate(QWidget* widget);
// Presses the keys (xdotool's names, e.g. "F5", "ctrl+a") once the widget's window is active;
// whether they were sent. What they do is the caller's to wait for.
bool pressKeys(QWidget* window, const QStringList& keys);

// Handles what is pending (layouts, repaints) and waits until the server has done what was
// sent to it: what was painted by then is on the screen.
void settleScreen();
// The whole screen, once it settled, as folder/name.png.
void screenshot(const QString& folder, const QString& name);
// How many pixels of `widget` differ between the screen and its own drawing, -1 when the sizes
// differ (the widget is partly off the screen).
int differingPixels(QWidget* widget);
// Whether the screen shows the widget's own drawing, waiting (bounded) until it does.
bool showsOwnPixels(QWidget* widget);

}  // namespace zv::test
