#pragma once

// The studio's loader watchdog: a worker (thLoad) that wakes every 300 ms and ends the process
// when its own thread has not run for more than ten seconds (the whole process stood still), or
// when the studio window has come up in a process that is not the studio. The time is the
// 64-bit monotonic clock, so it never wraps; a system suspend stops the checks, and the resume
// grants five seconds before they count again, so time asleep never ends the process.
//
// Ending logs why and runs Ending, whose default ends the process at once with exit code
// kWatchdogExitCode (nothing is saved). Start, Stop, Suspend and Resume: main thread.

#include "foundation/threads/list_thread.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>

class TLoaderWatchdog {
public:
    static constexpr int kWatchdogExitCode = 3;
    static constexpr std::int64_t kStallMs = 10000;
    static constexpr std::int64_t kIntervalMs = 300;
    static constexpr std::int64_t kResumeGraceMs = 5000;

    // studioState reads the studio window's phase (any thread; 4 once it has saved at
    // closing); isStudio: this process runs as the studio.
    TLoaderWatchdog(std::function<int()> studioState, bool isStudio);
    // Stops the worker.
    ~TLoaderWatchdog();

    // Runs on the worker thread with the reason, after it has been logged.
    std::function<void(const QString& why)> Ending;

    // Queues the one empty item; the worker checks until Stop or the window's phase 4.
    void Start();
    void Stop();
    // The system goes to sleep / wakes up.
    void Suspend();
    void Resume();

    // One check at the clock's time: false (and why) when the process is to end; otherwise the
    // time counts as the last sign of life. A suspended watchdog always passes.
    bool Check(QString& why);

    TkxListThreadIF thLoad;

private:
    void thLoadProcessItem(TkxListThread* sender);

    std::function<int()> studioState_;
    const bool isStudio_;
    std::mutex mutex_;
    std::int64_t lastAlive_ = 0;
    bool suspended_ = false;
};
