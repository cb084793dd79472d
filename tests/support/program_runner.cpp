/*
 * Starts a program as a child process, gathers what it writes and kills it at the end if need be.
 * The waits poll through pumpUntil, and because output() and errors() add newly arrived bytes on
 * each call, a condition is tested against all text since the start.
 */
#include "tests/support/program_runner.h"

#include "tests/support/event_pump.h"

#include <QProcessEnvironment>

#include <signal.h>

namespace zv::test {

ProgramRun::ProgramRun(const QString& program, const QStringList& arguments, const QString& workingDirectory)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process_.setProcessEnvironment(env);
    if (!workingDirectory.isEmpty())
        process_.setWorkingDirectory(workingDirectory);
    process_.start(program, arguments);
    started_ = process_.waitForStarted(10000);
}

ProgramRun::~ProgramRun()
{
    kill();
}

bool ProgramRun::finished(int limitMs)
{
    return pumpUntil([this] { return process_.state() == QProcess::NotRunning; }, limitMs);
}

bool ProgramRun::waitForOutput(const std::function<bool(const QByteArray&)>& done, int limitMs)
{
    return pumpUntil([&] { return done(output()); }, limitMs);
}

bool ProgramRun::outputContains(const QByteArray& text, int limitMs)
{
    return waitForOutput([&](const QByteArray& out) { return out.contains(text); }, limitMs);
}

bool ProgramRun::errorsContain(const QByteArray& text, int limitMs)
{
    return pumpUntil([&] { return errors().contains(text); }, limitMs);
}

const QByteArray& ProgramRun::output()
{
    // Reading empties QProcess's buffer, so the bytes are kept here; a text that arrives in two
    // pieces is still found.
    output_ += process_.readAllStandardOutput();
    return output_;
}

const QByteArray& ProgramRun::errors()
{
    errors_ += process_.readAllStandardError();
    return errors_;
}

void ProgramRun::kill()
{
    // processId() is 0 once the process has ended, and kill with pid 0 would signal the test's own
    // process group.
    if (process_.state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGKILL);
        process_.waitForFinished(5000);
    }
}

}  // namespace zv::test
