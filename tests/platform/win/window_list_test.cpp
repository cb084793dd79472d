// How this process's window list reaches the runtime folder for the other programs.

#include "platform/win/runtime_folder.h"
#include "platform/win/window.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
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
