#pragma once

#include <mutex>

// The basic per-object lock: descendants (the string maps, caches, picture pools) take it
// around every access to their contents. Re-entrant: the holder may lock again.
class TThreadLock {
public:
    TThreadLock() = default;
    virtual ~TThreadLock() = default;
    TThreadLock(const TThreadLock&) = delete;
    TThreadLock& operator=(const TThreadLock&) = delete;

    void Lock() { mutex_.lock(); }
    void Unlock() { mutex_.unlock(); }

private:
    std::recursive_mutex mutex_;
};
