#pragma once

// This test program run again as a child process beside the test, as a second program of the
// system (a mini player) runs beside the theater: the given environment variables set and only
// the named test run, while this thread serves its events, so that the windows here answer what
// the child sends them. Bounded: a child still running after limitMs is killed.

#include "tests/support/event_pump.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <utility>
#include <vector>

namespace zv::test {

struct ChildRun {
    bool ended = false;  // within the limit, by itself
    bool passed = false;  // ended normally with exit code 0
    QByteArray output;  // standard output and error, merged
};

inline ChildRun RunTestProgramBeside(const std::vector<std::pair<const char*, QString>>& variables,
                                     const QString& test, int limitMs)
{
    ChildRun run;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        env.insert(QString::fromLatin1(name), value);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    if (!child.waitForStarted(limitMs))
        return run;
    run.ended = pumpUntil(
        [&] {
            run.output += child.readAll();
            return child.state() == QProcess::NotRunning;
        },
        limitMs);
    run.output += child.readAll();
    if (!run.ended) {
        child.kill();
        child.waitForFinished();
    }
    run.passed = run.ended && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    return run;
}

}  // namespace zv::test
