#include "tests/support/xvfb.h"
#include "tests/support/ci_gate.h"

#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/xdotool_moves.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace zv::test {
namespace {

// How long the server may take to start (a loaded machine, a sanitizer build beside it).
constexpr int kStartMs = 60000;

}  // namespace

Xvfb::Xvfb(QSize screen)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        why_ = QStringLiteral("Xvfb is not installed (scripts/bootstrap.sh installs it)");
        return;
    }
    // The server takes the first display that is free and tells which once it accepts
    // connections: its lock file decides between servers started at the same moment (the
    // window runs start side by side), which a look at the socket files from here cannot.
    // Without -noreset the server resets whenever its last client leaves, and a program that
    // connects during the reset is refused ("cannot open display"): a run's tool calls come and
    // go while the programs under test start.
    const QString geometry = QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height());
    process_.start(program,
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), geometry, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                    QStringLiteral("-noreset")});
    if (process_.waitForStarted(kStartMs)) {
        while (!process_.canReadLine() && process_.state() == QProcess::Running
               && process_.waitForReadyRead(kStartMs)) {
        }
        bool number = false;
        const int display = QString::fromLatin1(process_.readLine()).trimmed().toInt(&number);
        if (number && process_.state() == QProcess::Running)
            display_ = QStringLiteral(":%1").arg(display);
    }
    if (display_.isEmpty()) {
        why_ = QStringLiteral("Xvfb could not start: ")
            + QString::fromLocal8Bit(process_.readAllStandardError());
        stop();
    }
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
    tool.start(QStringLiteral("xdotool"), WithoutStillMoveWaits(arguments, env));
    // Bounded, so that a tool stuck on a server that no longer answers fails the step.
    return tool.waitForFinished(120000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

QString Xvfb::xdotoolOutput(const QStringList& arguments) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral("xdotool"), WithoutStillMoveWaits(arguments, env));
    tool.waitForStarted(10000);
    pumpUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 30000);
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

std::vector<XWindow> Xvfb::windows() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // xwininfo walks the tree window by window and ends at the first window that goes while it
    // walks (an X error), leaving the list cut short: such a reading is taken again, so a window
    // that stays is never missed because another one went.
    QString tree;
    for (int reading = 0; reading < 5; ++reading) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        const bool whole = tool.waitForFinished(15000) && tool.exitStatus() == QProcess::NormalExit
            && tool.exitCode() == 0;
        tree = QString::fromUtf8(tool.readAllStandardOutput());
        if (whole)
            break;
    }
    static const QRegularExpression line(QStringLiteral(
        R"re(^\s*(0x[0-9a-f]+) .*?(?:\("([^"]*)" "([^"]*)"\))?\s+(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)\s*$)re"));
    std::vector<XWindow> found;
    for (const QString& text : tree.split(QLatin1Char('\n'))) {
        const auto m = line.match(text);
        if (m.hasMatch())
            found.push_back({m.captured(1), m.captured(3),
                             QRect(m.captured(6).toInt(), m.captured(7).toInt(), m.captured(4).toInt(),
                                   m.captured(5).toInt())});
    }
    return found;
}

QString Xvfb::visibleWindowNamed(const QString& pattern, int limitMs) const
{
    QString id;
    pumpUntil(
        [&] {
            const QStringList ids = xdotoolOutput({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), pattern})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            id = ids.size() == 1 ? ids.first() : QString();
            return !id.isEmpty();
        },
        limitMs);
    return id;
}

bool Xvfb::click(const QPoint& at) const
{
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                    QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
}

bool Xvfb::grab(const QString& file, const QString& window) const
{
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display_);
    // The grab needs the X server only. Left on a test's session bus it would join the
    // accessibility bus as every Qt program there does, and its start and its exit would wait
    // on that bus's answers, which a busy program under test can hold up.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.remove(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"));
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    QFile::remove(file);
    tool.start(programPath("zv-grab"), window.isEmpty() ? QStringList {file} : QStringList {file, window});
    const bool ended = tool.waitForStarted(10000)
        && pumpUntil([&tool] { return tool.state() == QProcess::NotRunning; }, 60000);
    if (!ended)
        tool.kill();
    const bool written = ended && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0
        && QFileInfo(file).size() > 0;
    if (!written)
        std::fprintf(stderr, "zv-grab %s %s: %s, exit %d: %s\n", qPrintable(file), qPrintable(window),
                     ended ? "ended" : "did not end within a minute", tool.exitCode(),
                     tool.readAll().constData());
    return written;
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

void runCurrentTestOnXvfb(const char* childVariable, QSize screen, int limitMs)
{
    const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
    Xvfb server(screen);
    ZV_REQUIRE_TOOL(!server.display().isEmpty(), server.why().toStdString());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), server.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromLatin1(test.test_suite_name()), QString::fromLatin1(test.name()))});
    expectTestChildPassed(child, limitMs);
}

void expectTestChildPassed(QProcess& child, int limitMs)
{
    // waitForFinished() says false for a child whose end the event loop has handled already.
    if (child.state() != QProcess::NotRunning && !child.waitForFinished(limitMs)) {
        // Ended here, so that what it printed up to now is all there is to read.
        child.kill();
        child.waitForFinished(5000);
        FAIL() << "the window on the server did not end; it printed:\n"
               << QString::fromLocal8Bit(child.readAll()).toStdString();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace zv::test
