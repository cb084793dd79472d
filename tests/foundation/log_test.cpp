/*
 * Writes a log file through the global log functions and reads it back, checking line order,
 * prefixes and the blank marker line that follows a pause. The open log is shared by the whole
 * process, so a test opens it, writes, and closes it again before reading. Time stamps differ from
 * run to run, so lines are compared by their ends or by a pattern.
 */
#include "foundation/text/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using zv::test::readLines;

TEST(Log, WritesNothingWhileClosed)
{
    CloseLog();
    LogLine(QStringLiteral("nobody reads this"));
    EXPECT_FALSE(IsLogOpen());
}

TEST(Log, FirstLineOfRunGetsPauseMarkerLaterLinesDoNot)
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(path));
    LogLine(QStringLiteral("first"));
    LogError(QStringLiteral("broken"));
    LogWarning(QStringLiteral("careful"));
    CloseLog();

    const QStringList lines = readLines(path);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral(" "));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" first")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" ERROR: broken")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral(" Warning: careful")));
    // "hh:mm:ss:mmm " in front of every line.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d\\d\\d first$"))
                    .match(lines[1])
                    .hasMatch());
}

TEST(Log, PauseMarkerComesAgainOnlyAfterMoreThanFiveSeconds)
{
    const QString path = zv::test::TempEnv::root() + QStringLiteral("/Logfile.txt");
    ASSERT_TRUE(OpenLog(path));
    LogLine(QStringLiteral("a"));
    LogLine(QStringLiteral("b"));
    // The extra 100 ms puts the gap past the limit, so c gets a marker, while b, written right
    // after a, gets none.
    std::this_thread::sleep_for(std::chrono::milliseconds(5100));
    LogLine(QStringLiteral("c"));
    LogLine(QStringLiteral("d"));
    CloseLog();

    QStringList shape;
    // A marker line is a single blank; other lines shrink to their last letter, which drops the
    // varying time stamp.
    for (const QString& line : readLines(path))
        shape << (line == QStringLiteral(" ") ? QStringLiteral("marker") : line.right(1));
    EXPECT_EQ(shape,
              (QStringList {QStringLiteral("marker"), QStringLiteral("a"), QStringLiteral("b"),
                            QStringLiteral("marker"), QStringLiteral("c"), QStringLiteral("d")}));
}

}  // namespace
