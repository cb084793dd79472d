#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace zv::test {

// A program of ours (the main program, the messaging peer...) started by a test on Qt's
// offscreen platform, and killed when the object goes while it still runs. The waits serve
// this thread's event loop, as a running instance would serve its windows; each is bounded,
// so that a fault fails the test instead of hanging it. Main thread only.
class ProgramRun {
public:
    // Starts the program (in workingDirectory when given) and waits for it to start.
    explicit ProgramRun(const QString& program, const QStringList& arguments = {},
                        const QString& workingDirectory = {});
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    bool started() const { return started_; }
    QProcess& process() { return process_; }

    // Whether the program ended within limitMs.
    bool finished(int limitMs = 15000);
    // Whether its standard output (or error) so far satisfies done, or contains text, within
    // limitMs.
    bool waitForOutput(const std::function<bool(const QByteArray&)>& done, int limitMs = 15000);
    bool outputContains(const QByteArray& text, int limitMs = 15000);
    bool errorsContain(const QByteArray& text, int limitMs = 15000);
    // All that it has written to its standard output (or error) so far.
    const QByteArray& output();
    const QByteArray& errors();

    // Kills it (SIGKILL, no chance to clean up) and waits for its end.
    void kill();

private:
    QProcess process_;
    bool started_ = false;
    QByteArray output_;
    QByteArray errors_;
};

}  // namespace zv::test
