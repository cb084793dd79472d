#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The thread base class of all background work. A thread runs Execute once; it can be
// created suspended, parked at its safe points (Suspend/Resume), asked to end (Terminate),
// and can run a method on the main thread (Synchronize) while the main thread's waits keep
// serving such calls.
//
// Descendants call Start() as the last step of their constructor, so the thread never runs
// Execute on a half-built object. An exception escaping Execute is caught at the thread's
// entry and logged as "Exception in " and the thread's name; it never ends the process.

enum class TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// The Windows value of a priority: tpIdle -15 ... tpTimeCritical 15.
int ThreadPriorityValue(TThreadPriority priority);

class TkxThread {
public:
    explicit TkxThread(bool CreateSuspended);
    // Joins the thread unless it is the calling one. Owners free a thread only after it has
    // finished (or let FreeOnTerminate free it).
    virtual ~TkxThread();
    TkxThread(const TkxThread&) = delete;
    TkxThread& operator=(const TkxThread&) = delete;

    // Runs method on the main thread and returns when it has run (directly when called on
    // the main thread). An exception it raises is raised again on the calling thread.
    void Synchronize(const std::function<void()>& method);

    // A hint: the thread's nice value follows the priority where the system allows it.
    void SetPriority(TThreadPriority Priority);
    TThreadPriority Priority() const { return priority_.load(); }

    // Suspension is a park at the thread's next safe point; a thread may suspend itself.
    void SetSuspended(bool Value);
    void Suspend();
    // Undoes one Suspend; the thread runs on when none is left.
    void Resume();
    bool Suspended() const { return suspended_.load(); }

    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    bool Finished() const { return finished_.load(); }
    // True once the thread's entry has returned (after OnTerminate); the object may be freed.
    bool Ended() const;

    // Waits up to Timeout ms (-1: no limit) for the thread to finish, serving calls handed to
    // the waiting thread meanwhile (and, with ProcessMessages, its posted messages as well).
    bool WaitFor(int Timeout, bool ProcessMessages);

    std::atomic<bool> FreeOnTerminate {false};
    std::atomic<int> ReturnValue {0};

    // Runs on the main thread (through Synchronize) after Execute has returned.
    void SetOnTerminate(std::function<void(TkxThread* Sender)> handler);
    // The name used in log lines; any thread may set and read it.
    void SetName(const QString& name);
    QString Name() const;

protected:
    virtual void Execute() = 0;
    virtual void DoTerminate();

    // Starts the thread (suspended when the constructor asked so).
    void Start();
    // The safe point: parks here while suspended.
    void ParkWhileSuspended();
    // An idle wait without polling: take a ticket, check for work, then Doze with the ticket;
    // Doze returns after timeoutMs, or at once when WakeUp, Suspend, Resume or Terminate came
    // after the ticket was taken.
    std::uint64_t WakeTicket();
    void Doze(std::uint64_t ticket, int timeoutMs);
    void WakeUp();

    // Lets the owner stop waiting for a thread that outlives its grace period: the thread
    // then frees itself when it ends. False when it has already finished.
    bool Orphan();

private:
    void Run();
    void ApplyPriority();

    std::thread thread_;
    mutable std::mutex stateMutex_;
    std::condition_variable wake_;
    std::atomic<bool> terminated_ {false};
    std::atomic<bool> suspended_ {false};
    std::atomic<bool> finished_ {false};
    int suspendCount_ = 0;
    bool orphaned_ = false;
    bool ended_ = false;
    std::uint64_t wakeups_ = 0;
    int tid_ = 0;
    QString name_;
    std::function<void(TkxThread*)> onTerminate_;
    std::atomic<TThreadPriority> priority_ {TThreadPriority::tpNormal};
};

// Waits up to Timeout ms (-1: no limit) until signalled() holds, serving the calls handed to
// the waiting thread (so a worker blocked in Synchronize can finish) and, with
// ProcessMessages, the waiting thread's posted messages. True when it held.
bool WaitForHandle(const std::function<bool()>& signalled, int Timeout, bool ProcessMessages);
