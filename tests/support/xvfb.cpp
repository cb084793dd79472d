#include "tests/support/xvfb.h"

#include <QFile>
#include <QStandardPaths>

namespace zv::test {

Xvfb::Xvfb(QSize screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        why_ = QStringLiteral("Xvfb is not installed (scripts/bootstrap.sh installs it)");
        return;
    }
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    for (int display = 90; display < 120 && display_.isEmpty(); ++display) {
        if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))
            || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
            continue;
        process_.start(program,
                       {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                        geometry, QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        if (!process_.waitForStarted(5000))
            break;
        // Ready once its socket exists; a server that ends at once lost the display to another
        // one.
        for (int i = 0; i < 100 && process_.state() == QProcess::Running; ++i) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))) {
                display_ = QStringLiteral(":%1").arg(display);
                break;
            }
            process_.waitForFinished(50);
        }
        if (display_.isEmpty())
            stop();
    }
    if (display_.isEmpty())
        why_ = QStringLiteral("Xvfb could not start: ")
            + QString::fromLocal8Bit(process_.readAllStandardError());
}

Xvfb::~Xvfb()
{
    stop();
}

bool Xvfb::xdotool(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), arguments);
    // Bounded, so that a tool stuck on a server that no longer answers fails the step.
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

void Xvfb::stop()
{
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

}  // namespace zv::test
