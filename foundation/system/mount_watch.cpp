#include "foundation/system/mount_watch.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

TMountWatch::TMountWatch(std::function<void()> changed, const QString& table) : changed_(std::move(changed))
{
    fd_ = ::open(QFile::encodeName(table).constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    drain();
    // POLLPRI is what the kernel raises; Qt reports it as an exception on the descriptor.
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Exception);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] {
        drain();
        if (changed_)
            changed_();
    });
}

TMountWatch::~TMountWatch()
{
    notifier_.reset();
    if (fd_ >= 0)
        ::close(fd_);
}

// The mark stays until the table is read again from its start.
void TMountWatch::drain()
{
    char buffer[4096];
    ::lseek(fd_, 0, SEEK_SET);
    while (::read(fd_, buffer, sizeof buffer) > 0) {
    }
}
