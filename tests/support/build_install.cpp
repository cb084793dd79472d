/*
 * Installs the build under a prefix with CMake, then runs the install program found there,
 * stopping at the first step that fails.
 */
#include "tests/support/build_install.h"

#include "tests/support/build_paths.h"

#include <QProcess>

namespace zv::test {

namespace {

// An empty result means success; otherwise it holds the message for the caller.
QString runStep(const QString& program, const QStringList& arguments, const QProcessEnvironment& env)
{
    QProcess step;
    step.setProcessEnvironment(env);
    // Puts error output into what readAll() returns below, so the message includes it.
    step.setProcessChannelMode(QProcess::MergedChannels);
    step.start(program, arguments);
    // Copying a sanitizer build's programs takes a while on a busy machine.
    if (step.waitForFinished(300000) && step.exitStatus() == QProcess::NormalExit && step.exitCode() == 0)
        return {};
    const QString output = QString::fromLocal8Bit(step.readAll());
    // A program that could not start has printed nothing, so QProcess's own error text is used.
    return program + QStringLiteral(" failed: ") + (output.isEmpty() ? step.errorString() : output);
}

}  // namespace

QString installBuild(const QString& prefix, const QProcessEnvironment& env)
{
    const QString failed
        = runStep(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), buildPath(""), QStringLiteral("--prefix"), prefix}, env);
    if (!failed.isEmpty())
        return failed;
    return runStep(prefix + QStringLiteral("/lib/zorvane/zorvane-install"), {}, env);
}

}  // namespace zv::test
