// How this process's window list reaches the runtime folder for the other programs.

#include "platform/win/peer_link.h"
#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

using namespace win;

namespace {

int windowsOfClass(const QString& file, const QString& className)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int count = 0;
    for (const QJsonValue& v : QJsonDocument::fromJson(f.readAll()).array())
        count += v.toObject().value(QStringLiteral("c")).toString() == className ? 1 : 0;
    return count;
}

}  // namespace

// A start-up makes a dozen windows at once: the list is replaced once for such a burst (or a
// few times, as the link's thread catches up), not once for every window.
TEST(WindowList, ABurstOfWindowsIsPublishedInFewReplacements)
{
    const QString cls = QStringLiteral("TBurst");
    const WNDPROC quiet = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT(0); };
    const HWND first = CreateWindow(QStringLiteral("TBurstLink"), QString(), quiet);  // the link is up
    ASSERT_NE(first, 0u);
    const QString name = QStringLiteral("proc-%1.windows").arg(::getpid());
    const QString file = RuntimeFolder() + QLatin1Char('/') + name;

    const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watcher, 0);
    // Creations of the new list's file come between the replacements, so that the kernel never
    // merges two replacements into one event.
    ASSERT_GE(
        ::inotify_add_watch(watcher, QFile::encodeName(RuntimeFolder()).constData(), IN_CREATE | IN_MOVED_TO),
        0);
    const int burst = 11;
    std::vector<HWND> windows;
    for (int i = 0; i < burst; ++i)
        windows.push_back(CreateWindow(cls, QStringLiteral("w%1").arg(i), quiet));

    // Replacements of the list until it holds the whole burst.
    int replacements = 0;
    for (int waits = 0;; ++waits) {
        // Looked at before the events are read: the replacement that completed the list is then
        // always among them.
        const bool whole = windowsOfClass(file, cls) == burst;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && QString::fromUtf8(event->name) == name)
                    ++replacements;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (whole)
            break;
        // A short wait, since the last replacement may already have been read above.
        ASSERT_LT(waits, 200) << "the list never held the whole burst";
        pollfd fd {watcher, POLLIN, 0};
        ::poll(&fd, 1, 50);
    }
    ::close(watcher);
    EXPECT_GE(replacements, 1);
    EXPECT_LT(replacements, burst);
    for (HWND w : windows)
        DestroyWindow(w);
    DestroyWindow(first);
}

// A program that tells another by other means than a message (a line on its output) that a
// window is there flushes the list first: once the flush returns the list holds the window,
// even while the link's thread is held up in a write of its own (a slow disk; here its
// temporary file is a pipe that nobody reads yet, smaller than the list).
TEST(WindowList, AFlushedListHoldsTheWindowWhileTheLinksOwnWriteIsHeldUp)
{
    const WNDPROC quiet = [](HWND, UINT, WPARAM, LPARAM) { return LRESULT(0); };
    const QString cls = QStringLiteral("TFlushed");
    const HWND first = CreateWindow(QStringLiteral("TFlushLink"), QString(), quiet);  // the link is up
    ASSERT_NE(first, 0u);
    const QString base = RuntimeFolder() + QStringLiteral("/proc-%1.").arg(::getpid());
    const QString file = base + QStringLiteral("windows");
    // The link's thread has put its list in place and is idle.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return windowsOfClass(file, QStringLiteral("TFlushLink")) == 1; }));

    const QByteArray temp = QFile::encodeName(base + QStringLiteral("windows-new"));
    ASSERT_EQ(::mkfifo(temp.constData(), 0600), 0);
    const int reader = ::open(temp.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);
    const HWND window = CreateWindow(cls, QString(65536, QLatin1Char('x')), quiet);
    // The link's thread has taken the list with the window and is stuck writing it.
    pollfd writing {reader, POLLIN, 0};
    ASSERT_EQ(::poll(&writing, 1, -1), 1);

    detail::FlushPublishedWindows();
    EXPECT_EQ(windowsOfClass(file, cls), 1);

    // The held-up write ends.
    ::fcntl(reader, F_SETFL, 0);
    char buffer[4096];
    while (::read(reader, buffer, sizeof buffer) > 0) {
    }
    ::close(reader);
    DestroyWindow(window);
    DestroyWindow(first);
}
