#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace zv::test {

// Handles the events that have come; when there are none, sleeps until the next one comes or
// wakeMs have passed. Qt's processEvents(flags, maxTime) never sleeps (it drops
// WaitForMoreEvents), so a loop of it keeps a processor busy the whole time it waits, and a
// test waiting for a child process takes the processor the child needs.
inline void waitForEvents(int wakeMs)
{
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(wakeMs);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until `done` holds or limitMs have passed (bounded, so a fault fails
// the test instead of hanging it; the default leaves child processes of a sanitizer build
// time to answer); returns what `done` said last. `done` is asked after every event and at
// least every 10 ms, for what changes without an event (another thread's flag). It is never
// asked again once it holds: a predicate that also keeps what it found (a window, a picture)
// would otherwise be asked once more, and a reading of the X server's window tree taken while
// a window goes can then undo a wait that had succeeded.
template <typename Pred>
bool pumpUntil(Pred done, int limitMs = 15000)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= limitMs)
            return false;
        waitForEvents(10);
    }
}

}  // namespace zv::test
