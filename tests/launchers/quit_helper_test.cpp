// The quit helper against running stand-ins of the system's programs (zv-winpeer ends at once
// on "TerminateZorvane", as they do).

#include "foundation/process/instance_lookup.h"
#include "launchers/quit_helper.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/program_runner.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zv::test::Peer;

// Whether the stand-in ended by itself with exit code 0 (not killed by the test).
bool endedCleanly(Peer& peer)
{
    // An end the event loop has already taken leaves nothing to wait for.
    const bool ended = peer.process.state() == QProcess::NotRunning || peer.process.waitForFinished(15000);
    return ended && peer.process.exitStatus() == QProcess::NormalExit && peer.process.exitCode() == 0;
}

TEST(QuitHelper, BroadcastsTerminateThenWaitsOneSecondOnTheClock)
{
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    vcl::FakeClock clock(5000);

    EXPECT_EQ(launchers::RunQuitHelper(), 0);

    EXPECT_EQ(clock.Peek(), 6000);
    EXPECT_TRUE(endedCleanly(theater));
    // It ended on the message itself: nothing reached its message printout.
    theater.output += theater.process.readAllStandardOutput();
    EXPECT_FALSE(theater.output.contains("msg ")) << theater.output.constData();
}

TEST(QuitHelper, ProgramEndsEveryRunningInstanceAndExitsWithZero)
{
    const struct {
        const char* cls;
        const char* title;
    } running[]
        = {{"TfrmImages", "Zorvane - Theater"}, {"TfrmZorvaneTray", "ZorvaneTray"}, {"TfZorvane", "Zorvane"}};
    // Nothing running, the theater alone, and the theater with the tray and the studio.
    for (std::size_t count : {0u, 1u, 3u}) {
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<Peer>> peers;
        for (std::size_t i = 0; i < count; ++i) {
            peers.push_back(std::make_unique<Peer>());
            ASSERT_TRUE(
                peers.back()->start(QString::fromUtf8(running[i].cls), QString::fromUtf8(running[i].title)));
        }

        zv::test::ProgramRun helper(zv::test::programPath("ZorvaneHelper"));
        ASSERT_TRUE(helper.started());
        ASSERT_TRUE(helper.finished());
        EXPECT_EQ(helper.process().exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.process().exitCode(), 0);
        for (auto& peer : peers)
            EXPECT_TRUE(endedCleanly(*peer));
    }
}

TEST(QuitHelper, TheBuiltTrayEndsBesideTheTheater)
{
    Peer theater;
    ASSERT_TRUE(theater.start(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater")));
    zv::test::ProgramRun tray(zv::test::programPath("ZorvaneTray"));
    ASSERT_TRUE(tray.started());
    ASSERT_TRUE(zv::test::pumpUntil([] { return FindTrayWindow() != win::HWND(0); }));

    zv::test::ProgramRun helper(zv::test::programPath("ZorvaneHelper"));
    ASSERT_TRUE(helper.finished());
    EXPECT_EQ(helper.process().exitCode(), 0);
    ASSERT_TRUE(tray.finished());
    EXPECT_EQ(tray.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tray.process().exitCode(), 0);
    EXPECT_TRUE(endedCleanly(theater));
    EXPECT_EQ(FindTrayWindow(), win::HWND(0));
}

}  // namespace
