#pragma once

// Tells when a volume is mounted or unmounted (a stick plugged in or taken out): the kernel
// marks /proc/self/mountinfo with POLLPRI whenever the mount table changes. Main thread only;
// the handler runs from the event loop.

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

class TMountWatch {
public:
    // Watches this process's mount table, or the table of another one (/proc/PID/mountinfo,
    // the table of the mount namespace that process is in).
    explicit TMountWatch(std::function<void()> changed,
                         const QString& table = QStringLiteral("/proc/self/mountinfo"));
    ~TMountWatch();
    TMountWatch(const TMountWatch&) = delete;
    TMountWatch& operator=(const TMountWatch&) = delete;

    // False when the table cannot be watched (no /proc): no change is ever told then.
    bool Watching() const { return fd_ >= 0; }

private:
    void drain();

    std::function<void()> changed_;
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};
