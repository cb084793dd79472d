// The built tray program on the bus, offscreen, beside zv-winpeer as the theater's stand-in
// (it answers "Zorvane-ClientAdd" with a snapshot and prints every message it gets).

#include "foundation/process/instance_lookup.h"
#include "platform/win/registered_messages.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/program_runner.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using zv::test::Peer;
using zv::test::ProgramRun;

// Runs zv-winpeer once with the arguments; its exit code.
int winpeer(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess p;
    p.start(zv::test::programPath("zv-winpeer"), arguments);
    if (!p.waitForFinished(15000))
        return -1;
    if (output)
        *output = p.readAllStandardOutput();
    return p.exitCode();
}

int snapshotsSent(Peer& theater)
{
    theater.output += theater.process.readAllStandardOutput();
    return int(theater.output.count("snapshot sent "));
}

bool waitForSnapshots(Peer& theater, int count)
{
    return zv::test::pumpUntil([&] {
        theater.process.waitForReadyRead(50);
        return snapshotsSent(theater) >= count;
    });
}

TEST(TrayProgram, RegistersWithTheTheaterAtStartAndWhenATheaterStarts)
{
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    ProgramRun tray(zv::test::programPath("ZorvaneTray"));
    ASSERT_TRUE(tray.started());
    EXPECT_TRUE(tray.outputContains("there is no system tray")) << "offscreen there is no tray host";
    ASSERT_TRUE(waitForSnapshots(theater, 1)) << theater.output.constData();
    EXPECT_TRUE(theater.output.contains(" 1\n")) << "the tray took the snapshot";

    ASSERT_EQ(winpeer({QStringLiteral("post"), QStringLiteral("broadcast"), QStringLiteral("Zorvane-Started"),
                       QStringLiteral("0")}),
              0);
    EXPECT_TRUE(waitForSnapshots(theater, 2)) << theater.output.constData();

    // A record of another size is refused; the tray goes on answering.
    QByteArray answer;
    winpeer({QStringLiteral("copydata"), QStringLiteral("TfrmZorvaneTray"), QStringLiteral("1000")}, &answer);
    EXPECT_FALSE(answer.contains("answer 0")) << answer.constData();
    ASSERT_EQ(winpeer({QStringLiteral("post"), QStringLiteral("broadcast"), QStringLiteral("Zorvane-Started"),
                       QStringLiteral("0")}),
              0);
    EXPECT_TRUE(waitForSnapshots(theater, 3)) << theater.output.constData();
    EXPECT_FALSE(tray.finished(0));
}

TEST(TrayProgram, ASecondTrayEndsAtOnceShowingNothing)
{
    // Offscreen there is no tray host: the first tray lives as long as a theater does.
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    ProgramRun first(zv::test::programPath("ZorvaneTray"));
    ASSERT_TRUE(first.outputContains("there is no system tray"));
    ProgramRun second(zv::test::programPath("ZorvaneTray"));
    ASSERT_TRUE(second.finished());
    EXPECT_EQ(second.process().exitCode(), 0);
    EXPECT_TRUE(second.output().isEmpty()) << second.output().constData();
    EXPECT_FALSE(first.finished(0));
}

// Starts the tray beside the theater's stand-in (`theater`), waits until it has registered,
// posts `message` straight to the tray and waits for its end with exit code 0.
::testing::AssertionResult trayEndsOn(const QString& message, Peer& theater)
{
    if (!theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")))
        return ::testing::AssertionFailure() << "the theater's stand-in did not start";
    ProgramRun tray(zv::test::programPath("ZorvaneTray"));
    if (!waitForSnapshots(theater, 1))
        return ::testing::AssertionFailure() << "the tray never registered: " << theater.output.constData();
    if (winpeer({QStringLiteral("post"), QStringLiteral("TfrmZorvaneTray"), message, QStringLiteral("0")})
        != 0)
        return ::testing::AssertionFailure() << "the message was not posted";
    if (!tray.finished())
        return ::testing::AssertionFailure() << "the tray did not end";
    if (tray.process().exitStatus() != QProcess::NormalExit || tray.process().exitCode() != 0)
        return ::testing::AssertionFailure() << "the tray ended with " << tray.process().exitCode();
    return ::testing::AssertionSuccess();
}

QByteArray clientRemoveLine()
{
    return "msg " + QByteArray::number(win::RegisterWindowMessage(QStringLiteral("Zorvane-ClientRemove")))
        + ' ';
}

TEST(TrayProgram, TerminateZorvaneEndsItAtOnceWithoutLeaving)
{
    // Straight to the tray: the stand-in, which also ends on it, must see what the tray does.
    Peer theater;
    ASSERT_TRUE(trayEndsOn(QStringLiteral("TerminateZorvane"), theater));
    theater.process.waitForReadyRead(300);
    theater.output += theater.process.readAllStandardOutput();
    EXPECT_FALSE(theater.output.contains(clientRemoveLine())) << "nothing done on the way out";
}

TEST(TrayProgram, ATrayThatClosesTellsTheTheaterItIsGone)
{
    // Closed as a program asked to quit is: unlike "TerminateZorvane", the tray says goodbye.
    Peer theater;
    ASSERT_TRUE(trayEndsOn(QStringLiteral("QuitZorvane"), theater));
    EXPECT_TRUE(zv::test::pumpUntil([&] {
        theater.process.waitForReadyRead(50);
        theater.output += theater.process.readAllStandardOutput();
        return theater.output.contains(clientRemoveLine());
    })) << theater.output.constData();
}

}  // namespace
