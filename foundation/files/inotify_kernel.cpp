/*
 * Waits on the inotify descriptor and an event descriptor together, so that Wake can end a Read
 * blocked in poll. Open must succeed before the other calls.
 */
#include "foundation/files/inotify_kernel.h"

#include <cerrno>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

bool TLinuxInotify::Open()
{
    inotify_.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    wake_.reset(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    return inotify_.valid() && wake_.valid();
}

int TLinuxInotify::AddWatch(const QByteArray& folder, std::uint32_t mask)
{
    const int watch = ::inotify_add_watch(inotify_.get(), folder.constData(), mask);
    return watch >= 0 ? watch : -errno;
}

void TLinuxInotify::RemoveWatch(int watch)
{
    ::inotify_rm_watch(inotify_.get(), watch);
}

long TLinuxInotify::Read(char* buffer, long size, int timeoutMs)
{
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeoutMs);
    if (ready < 0)
        return errno == EINTR ? 0 : -1;
    // Wake goes before records: they stay queued for the next Read. Reading the counter resets it,
    // so several Wake calls before this point end only one Read.
    if (fds[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t drained = ::read(wake_.get(), &count, sizeof count);
        return 0;
    }
    if (!(fds[0].revents & POLLIN))
        return 0;
    const ssize_t got = ::read(inotify_.get(), buffer, size_t(size));
    // The descriptor does not block, so finding no records after all, or a signal, counts as
    // nothing read rather than as a failure.
    if (got < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    return long(got);
}

void TLinuxInotify::Wake()
{
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(wake_.get(), &one, sizeof one);
}
