#pragma once

// A session ends its programs with SIGTERM (a logout, a shutdown) or SIGHUP (its terminal
// closed), and Ctrl+C in the terminal that started one sends SIGINT. Their default action ends
// the process on the spot, without the closing sequence: what only the close writes (the
// settings of the session, the album cache, the play charts) would be lost. A program that
// installs this treats the first of them as a request to close, through its event loop; a
// second one ends it at once, as the default action does, for a close that hangs.

#include <QObject>

#include <functional>
#include <memory>

// While an object lives, the first end signal calls `onEnd` on the thread that made the object
// (through its Qt event loop). Main thread only; at most one at a time. The destructor gives
// the signals their default action back.
class TEndSignals {
public:
    explicit TEndSignals(std::function<void()> onEnd);
    ~TEndSignals();
    TEndSignals(const TEndSignals&) = delete;
    TEndSignals& operator=(const TEndSignals&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The start of a program, before its window and TEndSignals exist: made first in main, before
// anything the closing sequence cleans up, this keeps the first end signal as a request to close
// that the TEndSignals made later acts on at once, so a session that ends the program while it
// starts still gets its orderly close. A second signal meanwhile ends the process at once (a
// start that hangs). Main thread only. A request no TEndSignals took is dropped with the object:
// the program that ends without a window has already ended in order. The destructor gives the
// signals their default action back.
class TStartEndSignals {
public:
    TStartEndSignals();
    ~TStartEndSignals();
    TStartEndSignals(const TStartEndSignals&) = delete;
    TStartEndSignals& operator=(const TStartEndSignals&) = delete;
};
