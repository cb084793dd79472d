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

// Lets the server show what was painted (about 300 ms of events).
void settleScreen();
// The whole screen, once it settled, as folder/name.png.
void screenshot(const QString& folder, const QString& name);
// How many pixels of `widget` differ between the screen and its own drawing, -1 when the sizes
// differ (the widget is partly off the screen).
int differingPixels(QWidget* widget);

}  // namespace zv::test
