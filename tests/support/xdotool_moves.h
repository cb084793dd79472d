#pragma once

#include <QPoint>
#include <QProcessEnvironment>
#include <QStringList>

namespace zv::test {

// xdotool's "mousemove --sync X Y" waits until the pointer has moved. When the pointer already
// rests at X,Y over a window, nothing moves and the tool only gives up after about 16 seconds,
// so a second click at the same place (a double click on the row just clicked, a button pressed
// twice) cost a run that long, and a chain of them its time limit. These remove the wait from
// the moves that end where the pointer already is; every other word of the command stays.

// The arguments with "--sync" taken from each absolute "mousemove" whose target is where the
// pointer is at that point of the chain (`pointer` before the first command; each absolute move
// puts it at its target). Moves relative to a window or to the pointer, and moves given by a
// window's id, are kept as written and leave the pointer's place unknown.
QStringList WithoutStillMoveWaits(const QStringList& arguments, QPoint pointer);

// The same for a run on `environment`'s display, asking the server where the pointer is only
// when a command of the chain could wait.
QStringList WithoutStillMoveWaits(const QStringList& arguments, const QProcessEnvironment& environment);

// xdotool on this process's own display (DISPLAY), the still moves' waits removed, waited for
// without serving this process's events: a menu that the click opens runs its own loop only once
// the caller has set up what answers it. True when the tool succeeded.
bool RunXdotoolHere(const QStringList& arguments);

}  // namespace zv::test
