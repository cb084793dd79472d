// A real window on a real X server: the pixels a user sees are the pixels painted into the
// owner-drawn surface's front picture. The test starts its own Xvfb on a free display and runs
// the probe program there; without Xvfb it is skipped with a message.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>

namespace {

// An Xvfb server on the first free display from :90, ended with the test.
class Xvfb {
public:
    Xvfb()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            why_ = QStringLiteral("Xvfb is not installed (scripts/bootstrap.sh installs it)");
            return;
        }
        for (int display = 90; display < 120 && display_.isEmpty(); ++display) {
            if (QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(display))
                || QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display)))
                continue;
            process_.start(program,
                           {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("640x480x24"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp")});
            if (!process_.waitForStarted(5000))
                break;
            // Ready once its socket exists; a server that ends at once lost the display to
            // another one.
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
    ~Xvfb() { stop(); }
    QString display() const { return display_; }
    QString why() const { return why_; }

private:
    void stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
    QProcess process_;
    QString display_;
    QString why_;
};

TEST(XvfbScreenshot, ThePixelsShownAreThePixelsPainted)
{
    Xvfb server;
    if (server.display().isEmpty())
        GTEST_SKIP() << server.why().toStdString();
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    probe.setProcessEnvironment(env);
    const QString prefix = QDir::temp().filePath(QStringLiteral("zv-screenshot"));
    probe.start(QStringLiteral(ZV_SCREENSHOT_PROBE), {prefix});
    ASSERT_TRUE(probe.waitForFinished(60000));
    EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString()
                                   << "(pictures: " << prefix.toStdString() << "-*.png)";
}

}  // namespace
