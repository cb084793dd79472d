#pragma once

#include "platform/win/unique_fd.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// The inotify calls behind one small interface, so that tests can inject what the kernel
// cannot be made to do on demand (a queue overflow, the watch limit). The library's disk
// monitor and the folder views watch through it. One thread uses an instance; Wake may be
// called from any thread.
class TInotifyKernel {
public:
    virtual ~TInotifyKernel() = default;
    // False when no inotify instance can be created.
    virtual bool Open() = 0;
    // The watch descriptor of the folder, or -errno (-ENOSPC: the watch limit is reached).
    virtual int AddWatch(const QByteArray& folder, std::uint32_t mask) = 0;
    virtual void RemoveWatch(int watch) = 0;
    // Waits up to timeoutMs (-1: no limit) for event records and reads what is there into the
    // buffer: the number of bytes read, 0 when the time ran out or Wake came, -1 on failure.
    virtual long Read(char* buffer, long size, int timeoutMs) = 0;
    // Makes a waiting (or the next) Read return at once.
    virtual void Wake() = 0;
};

// The kernel's inotify, with an event descriptor for Wake.
class TLinuxInotify : public TInotifyKernel {
public:
    bool Open() override;
    int AddWatch(const QByteArray& folder, std::uint32_t mask) override;
    void RemoveWatch(int watch) override;
    long Read(char* buffer, long size, int timeoutMs) override;
    void Wake() override;

private:
    win::UniqueFd inotify_;
    win::UniqueFd wake_;
};
