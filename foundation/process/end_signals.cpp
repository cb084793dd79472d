#include "foundation/process/end_signals.h"

#include "platform/win/unique_fd.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe that wakes the event loop; -1 while no object lives.
std::atomic<int> gWakeFd {-1};
// A signal that came while only the start's object lived: a request to close not yet acted on.
std::atomic<bool> gEndRequested {false};

void setAction(void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // A read or write the signal interrupts goes on: the program keeps running to close.
    action.sa_flags = SA_RESTART;
    for (int signal : kEndSignals)
        ::sigaction(signal, &action, nullptr);
}

void wake(int fd)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
}

// Only async-signal-safe calls: the next end signal gets its default action, and the loop is
// woken, or, before there is one, the request kept for it.
void onSignal(int)
{
    setAction(SIG_DFL);
    const int fd = gWakeFd.load();
    if (fd >= 0)
        wake(fd);
    else
        gEndRequested = true;
}

}  // namespace

struct TEndSignals::Impl {
    win::UniqueFd readFd;
    win::UniqueFd writeFd;
    std::unique_ptr<QSocketNotifier> notifier;
};

TEndSignals::TEndSignals(std::function<void()> onEnd) : impl_(std::make_unique<Impl>())
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;  // the signals keep their default action
    impl_->readFd.reset(fds[0]);
    impl_->writeFd.reset(fds[1]);
    impl_->notifier = std::make_unique<QSocketNotifier>(fds[0], QSocketNotifier::Read);
    QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, impl_->notifier.get(),
                     [this, onEnd = std::move(onEnd)] {
                         char bytes[16];
                         while (::read(impl_->readFd.get(), bytes, sizeof bytes) > 0) {
                         }
                         // Once: a later signal has its default action and ends the process.
                         impl_->notifier->setEnabled(false);
                         onEnd();
                     });
    gWakeFd = fds[1];
    setAction(&onSignal);
    // A signal of the start: acted on as one that comes now, and the next ends the process.
    if (gEndRequested.exchange(false)) {
        setAction(SIG_DFL);
        wake(fds[1]);
    }
}

TEndSignals::~TEndSignals()
{
    if (!impl_->notifier)
        return;
    setAction(SIG_DFL);
    gWakeFd = -1;
}

TStartEndSignals::TStartEndSignals()
{
    setAction(&onSignal);
}

TStartEndSignals::~TStartEndSignals()
{
    setAction(SIG_DFL);
    gEndRequested = false;
}
