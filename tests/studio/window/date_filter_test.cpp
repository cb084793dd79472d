#include "studio/window/date_filter.h"

#include "platform/vcl/clock/fake_clock.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/time.h>

// The folder trees' date filter, on a fake clock, with file times set by the test. Birth times
// cannot be set; the files are born now and written earlier, so the earlier of birth and last
// write is the written time.

namespace {

constexpr int64_t kDay = 86400;

class DateFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        now = QDateTime::currentSecsSinceEpoch();
        filter.NowSeconds = [this] { return now; };
    }
    // An audio file written `daysAgo` days before "now".
    QString fileWritten(const QString& name, int64_t daysAgo)
    {
        const QString path = zv::test::writeFile(name, "x");
        const int64_t when = now - daysAgo * kDay;
        const struct timeval times[2] = {{time_t(when), 0}, {time_t(when), 0}};
        EXPECT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
        return path;
    }

    vcl::FakeClock clock;
    int64_t now = 0;
    TDateFilter filter;
};

}  // namespace

TEST(DatePeriods, TheMenuTagsNameTheirPeriods)
{
    EXPECT_EQ(kDatePeriods[0], 0);
    EXPECT_EQ(kDatePeriods[1], kDay);
    EXPECT_EQ(kDatePeriods[4], 5 * kDay);
    EXPECT_EQ(kDatePeriods[7], 21 * kDay);
    EXPECT_EQ(kDatePeriods[14], 270 * kDay);
    for (int years = 1; years <= 10; ++years)
        EXPECT_EQ(kDatePeriods[size_t(14 + years)], years * 365 * kDay) << years;
}

TEST_F(DateFilterTest, AFilePassesWhenWrittenWithinThePeriod)
{
    const QString recent = fileWritten(QStringLiteral("dates/recent.mp3"), 2);
    const QString old = fileWritten(QStringLiteral("dates/old.mp3"), 10);
    filter.Apply(4);  // 5 days
    EXPECT_EQ(filter.ThresholdSeconds(), now - 5 * kDay);
    EXPECT_TRUE(filter.DateFilterAccepts(recent));
    EXPECT_FALSE(filter.DateFilterAccepts(old));
    EXPECT_TRUE(filter.DateFilterAccepts(QString()));
    EXPECT_FALSE(filter.DateFilterAccepts(QFileInfo(recent).path() + QStringLiteral("/missing.mp3")));
    // 20 s after the filter was applied every file passes.
    clock.Advance(19999);
    EXPECT_FALSE(filter.DateFilterAccepts(old));
    clock.Advance(1);
    EXPECT_TRUE(filter.DateFilterAccepts(old));
}

TEST_F(DateFilterTest, AFolderPassesWithARecentAudioFileUpToThreeLevelsDown)
{
    fileWritten(QStringLiteral("tree/a/w/x/y/z/deep.mp3"), 1);  // four levels below "a"
    fileWritten(QStringLiteral("tree/b/x/y/z/near.mp3"), 1);  // three below "b"
    fileWritten(QStringLiteral("tree/c/recent.txt"), 1);  // not audio
    fileWritten(QStringLiteral("tree/d/old.mp3"), 100);
    const QString root = zv::test::TempEnv::root() + QStringLiteral("/tree/");
    filter.Apply(5);  // a week
    EXPECT_FALSE(filter.AcceptsFolder(root + QStringLiteral("a")));
    EXPECT_TRUE(filter.AcceptsFolder(root + QStringLiteral("b")));
    EXPECT_FALSE(filter.AcceptsFolder(root + QStringLiteral("c")));
    EXPECT_FALSE(filter.AcceptsFolder(root + QStringLiteral("d")));
    // All dates, or the tree's filter switched off: every folder.
    filter.FilterOn = false;
    EXPECT_TRUE(filter.AcceptsFolder(root + QStringLiteral("d")));
    filter.FilterOn = true;
    filter.Apply(0);
    EXPECT_TRUE(filter.AcceptsFolder(root + QStringLiteral("d")));
}
