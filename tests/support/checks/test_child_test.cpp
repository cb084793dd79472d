// The verdict on a test run again in a child process (the window runs on an X server of their
// own): a failure shows what the child printed, whichever way it failed.

#include "tests/support/event_pump.h"
#include "tests/support/xvfb.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QProcess>

namespace {

struct ChildCase {
    const char* name;
    // A shell script; `exec cat` waits on the child's open input for ever, a child that hangs.
    const char* script;
    // What the child prints before it ends or hangs, seen by the test before the verdict.
    const char* said;
    // The wait for its end: a hanging child is judged at once once it has said its line, which
    // decides without a race (it cannot end, and what it said is there to be shown).
    int limitMs;
    bool passes;
};

const ChildCase kChildren[] = {
    {"passes", "echo '[  PASSED  ] 1 test.'", "[  PASSED  ] 1 test.", 30000, true},
    {"fails", "echo 'Failure: the title was empty'; exit 1", "Failure: the title was empty", 30000, false},
    {"hangs", "echo 'waiting for the window to show'; exec cat", "waiting for the window to show", 0, false},
};

TEST(TestChildVerdict, AFailureShowsWhatTheChildPrinted)
{
    for (const ChildCase& c : kChildren) {
        SCOPED_TRACE(c.name);
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLatin1(c.script)});
        ASSERT_TRUE(child.waitForStarted());
        const qint64 saidBytes = qstrlen(c.said) + 1;
        ASSERT_TRUE(zv::test::pumpUntil([&] { return child.bytesAvailable() >= saidBytes; }));
        // One that ends is judged once it has ended and its end was handled, as happens when
        // the event loop ran while it was out.
        if (c.limitMs > 0) {
            ASSERT_TRUE(zv::test::pumpUntil([&] { return child.state() == QProcess::NotRunning; }));
        }

        testing::TestPartResultArray results;
        {
            testing::ScopedFakeTestPartResultReporter reporter(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            zv::test::expectTestChildPassed(child, c.limitMs);
        }
        if (c.passes) {
            EXPECT_EQ(results.size(), 0);
            continue;
        }
        ASSERT_GT(results.size(), 0);
        for (int i = 0; i < results.size(); ++i)
            EXPECT_NE(std::string(results.GetTestPartResult(i).message()).find(c.said), std::string::npos)
                << results.GetTestPartResult(i).message();
        EXPECT_EQ(child.state(), QProcess::NotRunning);
    }
}

}  // namespace
