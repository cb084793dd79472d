#pragma once

// The two ends of a probe program's conversation with its test (tool_conversation.h): the
// lines of its standard input handed over one by one while the event loop runs, the
// application quitting when the input closes (the test's sign to end), and its answers printed
// a line each, flushed at once. Header only, so that a probe links nothing of the test support.
// Main thread only.

#include <QCoreApplication>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <cstdio>
#include <functional>
#include <unistd.h>
#include <utility>

namespace zv::test {

inline void ProbeSay(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class ProbeCommands {
public:
    explicit ProbeCommands(std::function<void(const QString& line)> onLine) : onLine_(std::move(onLine))
    {
        QObject::connect(&input_, &QSocketNotifier::activated, [this] { readMore(); });
    }
    ProbeCommands(const ProbeCommands&) = delete;
    ProbeCommands& operator=(const ProbeCommands&) = delete;

private:
    void readMore()
    {
        char buffer[1024];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input_.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending_.append(buffer, qsizetype(got));
        for (qsizetype end = pending_.indexOf('\n'); end >= 0; end = pending_.indexOf('\n')) {
            const QString line = QString::fromUtf8(pending_.left(end)).trimmed();
            pending_.remove(0, end + 1);
            onLine_(line);
        }
    }

    std::function<void(const QString&)> onLine_;
    QSocketNotifier input_ {STDIN_FILENO, QSocketNotifier::Read};
    QByteArray pending_;
};

}  // namespace zv::test
