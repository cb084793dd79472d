#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zv::test {

// Runs the event loop until `done` holds or limitMs have passed (bounded, so a fault fails
// the test instead of hanging it); returns whether `done` holds.
template <typename Pred>
bool pumpUntil(Pred done, int limitMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace zv::test
