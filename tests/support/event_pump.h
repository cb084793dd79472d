#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zv::test {

// Runs the event loop until `done` holds or limitMs have passed (bounded, so a fault fails
// the test instead of hanging it; the default leaves child processes of a sanitizer build
// time to answer); returns whether `done` holds.
template <typename Pred>
bool pumpUntil(Pred done, int limitMs = 15000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace zv::test
