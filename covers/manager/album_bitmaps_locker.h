#pragma once

#include "foundation/text/thread_lock.h"

// Holds a TThreadLock (the manager's lock or its preload lock) for the length of a scope.
class TThreadLockHolder {
public:
    explicit TThreadLockHolder(TThreadLock& lock) : lock_(lock) { lock_.Lock(); }
    ~TThreadLockHolder() { lock_.Unlock(); }
    TThreadLockHolder(const TThreadLockHolder&) = delete;
    TThreadLockHolder& operator=(const TThreadLockHolder&) = delete;

private:
    TThreadLock& lock_;
};
