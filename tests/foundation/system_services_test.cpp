/*
 * Exercises the system helpers: clock and timer, random numbers, command-line switches, program
 * launch and memory status. The clock is tested once on real time and once on a fake clock, where
 * exact values can be expected. The random generator is compared draw by draw with the standard
 * library's, and the launch test runs a small shell script that reports the arguments it received.
 * Some helpers keep state between calls, notably the record of recent random draws, so the order
 * of calls within a test matters.
 */
#include "foundation/system/random_mt.h"
#include "foundation/system/system_services.h"
#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

TEST(SystemServices, ClockAndStopwatchAdvance)
{
    const std::uint32_t before = GetTimeMs();
    // The argument is time already counted as elapsed, so the timer reads at least 1000 at once.
    // Restart drops that head start.
    SoExactTimer timer(1000);
    EXPECT_GE(timer.Elapsed(), 1000);
    SleepMs(5);  // sleeps 4
    EXPECT_GE(static_cast<std::uint32_t>(GetTimeMs() - before), 4u);
    timer.Restart();
    EXPECT_LT(timer.Elapsed(), 1000);
}

TEST(SystemServices, ClockFunctionsReadAnInstalledFakeClock)
{
    // The clock starts 4096 ms below the 32-bit limit. After the sleep the 32-bit time is exactly
    // 0, while the 64-bit time goes on to 4294967296; the unsigned difference still gives 4096.
    vcl::FakeClock clock(0xFFFFF000);
    const std::uint32_t before = GetTimeMs();
    SoExactTimer timer;
    SleepMs(4097);  // sleeps 4096, across the 32-bit wrap
    EXPECT_EQ(GetTimeMs64(), std::int64_t {0xFFFFF000} + 4096);
    EXPECT_EQ(GetTimeMs(), 0u);
    EXPECT_EQ(GetTimeMs() - before, 4096u);
    EXPECT_EQ(timer.Elapsed(), 4096);
}

TEST(SystemServices, MersenneTwisterMatchesTheReferenceGenerator)
{
    // The standard library's MT19937 loaded with the same 69069-initialised words is the
    // reference: it regenerates and tempers the way the 1998 generator does.
    TMTState* state = nullptr;
    MTCreate(state, 1);
    // The standard generator reads its state as decimal numbers separated by blanks, so the words
    // are passed over through a text stream.
    std::stringstream words;
    for (std::uint32_t w : state->Words)
        words << w << ' ';
    std::mt19937 reference;
    words >> reference;
    // One fill of the state serves 624 draws, so 1300 draws go through two further refills, at
    // draws 624 and 1248.
    for (int i = 0; i < 1300; ++i)
        ASSERT_EQ(MTNextWord(*state), reference()) << "draw " << i;
    MTFree(state);
    EXPECT_EQ(state, nullptr);
}

TEST(SystemServices, MersenneTwisterInitialisation)
{
    TMTState state;
    MTInitState(state, 1);
    EXPECT_EQ(state.Words[0], 1u);
    EXPECT_EQ(state.Words[1], 69069u);
    // Each word is the one before times 69069, kept to 32 bits: 4770526761 wraps to 475559465.
    EXPECT_EQ(state.Words[2], 69069u * 69069u);
    // An index equal to the number of words means none is ready, so the first draw has to
    // regenerate the state.
    EXPECT_EQ(state.Index, 624);
}

TEST(SystemServices, RandomNotRecentKeepsItsDistance)
{
    EXPECT_EQ(RandomNotRecent(0, -1), 0);
    // The function remembers its earlier draws by itself; with -1 the caller adds nothing to that
    // record. In a range of 3 the check is that no number comes twice in a row.
    int previous = RandomNotRecent(3, -1);
    for (int i = 0; i < 200; ++i) {
        const int r = RandomNotRecent(3, -1);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        ASSERT_NE(r, previous);
        previous = r;
    }
    std::vector<int> last;
    for (int i = 0; i < 300; ++i) {
        const int r = RandomNotRecent(100, -1);
        ASSERT_LT(r, 100);
        // Looks back from the newest draw over at most five. In a range of 100 each new number
        // must lie at least 10 away from all of them.
        for (std::size_t k = 0; k < last.size() && k < 5; ++k)
            ASSERT_GE(std::abs(r - last[last.size() - 1 - k]), 10) << "draw " << i;
        last.push_back(r);
    }
    // Last replaces the most recent draw.
    for (int i = 0; i < 50; ++i)
        ASSERT_NE(RandomNotRecent(3, 1), 1);
}

TEST(SystemServices, CommandLineSwitches)
{
    const QStringList args = {QStringLiteral("Zorvane"), QStringLiteral("/Playlist"), QStringLiteral("/PLAY"),
                              QStringLiteral("/File=\"a b\"")};
    // Without a star the whole argument must match, so /Playlist at 1 is passed over. With the
    // star it matches first and gives 1. Case is ignored.
    EXPECT_EQ(FindCommandLineSwitch(QStringLiteral("/play"), args), 2);
    EXPECT_EQ(FindCommandLineSwitch(QStringLiteral("/play*"), args), 1);
    EXPECT_EQ(FindCommandLineSwitch(QStringLiteral("*list"), args), 1);
    EXPECT_EQ(FindCommandLineSwitch(QStringLiteral("/theater"), args), -1);
    EXPECT_EQ(FindCommandLineSwitch(QString(), args), -1);
    EXPECT_EQ(FindCommandLineSwitch(QStringLiteral("zorvane"), args), -1);  // the program is not an argument
    // The result has the argument's own spelling, /File=, not that of the pattern, and stops
    // before the quoted part.
    EXPECT_EQ(GetCommandLineSwitch(QStringLiteral("/file=*"), args), QStringLiteral("/File="));
    EXPECT_EQ(GetCommandLineSwitch(QStringLiteral("/none"), args), QString());
}

TEST(SystemServices, ShellExecuteWithArgsPassesEachArgumentWhole)
{
    // Results above 32 mean success; no file at all gives 0 and a missing one gives 2.
    EXPECT_EQ(ShellExecuteWithArgs(0, QString(), QString()), 0);
    EXPECT_EQ(ShellExecuteWithArgs(0, QString(), QStringLiteral("/nonexistent/zv-none")), 2);

    // A program that writes each argument it got on a line of its own.
    const QString root = zv::test::TempEnv::root();
    const QString program = root + QStringLiteral("/echo-args");
    const QString output = root + QStringLiteral("/args.txt");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes to a temporary name and renames it when done. The output file
        // therefore appears complete, and the loop below can wait for its mere existence.
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" \"$(dirname \"$0\")/args.txt\"\n");
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Quotes around a whole argument are taken off, quotes inside one are kept, and the empty
    // argument is left out, so the script sees three arguments.
    EXPECT_GT(ShellExecuteWithArgs(0, QStringLiteral("open"), program, QStringLiteral("/Theater"),
                                   QStringLiteral("\"x y\""), QString(), QStringLiteral("say \"hi\" there")),
              32);
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(output) && !deadline.hasExpired())
        QThread::msleep(10);
    EXPECT_EQ(QString::fromUtf8(zv::test::readFile(output)),
              QStringLiteral("/Theater\nx y\nsay \"hi\" there\n"));
}

TEST(SystemServices, MemoryStatusIsFilled)
{
    TMemoryStatus status;
    GetMemoryStatus(status);
    EXPECT_EQ(status.dwLength, 32u);
    EXPECT_GT(status.dwTotalPhys, 0u);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}

}  // namespace
