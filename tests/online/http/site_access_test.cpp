/*
 * Checks the counters that limit how many requests a site gets at once. GetAccessToUrl takes a
 * place and FreeAccessToUrl returns it. The counts outlast a single test, so each test gives back
 * the limited places it took. Nothing is granted once gAppState is 2.
 */
#include "online/http/site_access.h"

#include "foundation/process/program_globals.h"
#include "foundation/text/log.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

namespace {

class SiteAccessTest : public testing::Test {
protected:
    void SetUp() override { gAppState = 1; }
    void TearDown() override { gAppState = 0; }
};

TEST_F(SiteAccessTest, LimitedSiteTakesTwoAccessesAtOnce)
{
    const QString first = QStringLiteral("http://www.Discogs.com/a");
    const QString second = QStringLiteral("http://api.discogs.com/b");
    EXPECT_TRUE(GetAccessToUrl(first));
    EXPECT_TRUE(GetAccessToUrl(second));
    // All three addresses count as one site, whatever the case, subdomain or ending, so the third
    // is refused.
    EXPECT_FALSE(GetAccessToUrl(QStringLiteral("http://discogs.example/c")));
    EXPECT_TRUE(GetAccessToUrl(QStringLiteral("http://rateyourmusic.com/x")));
    EXPECT_TRUE(GetAccessToUrl(QStringLiteral("http://www.example.org/any")));
    FreeAccessToUrl(first);
    EXPECT_TRUE(GetAccessToUrl(first));
    FreeAccessToUrl(first);
    FreeAccessToUrl(second);
    // A place left taken here would give the later test of an unmatched free something to release,
    // and no error would be logged.
    FreeAccessToUrl(QStringLiteral("http://rateyourmusic.com/x"));
}

// Uses a host without a limit, so the refusal can come only from the closing state.
TEST_F(SiteAccessTest, NothingIsGrantedWhileClosing)
{
    gAppState = 2;
    EXPECT_FALSE(GetAccessToUrl(QStringLiteral("http://www.example.org/any")));
}

TEST_F(SiteAccessTest, FreeingASiteNeverGrantedLogsAndLeavesOthersUsable)
{
    const QString log = zv::test::TempEnv::root() + QStringLiteral("/site-log.txt");
    ASSERT_TRUE(OpenLog(log));
    FreeAccessToUrl(QStringLiteral("http://rateyourmusic-never.example/"));
    // Closed before the file is read, so that the message has been written out.
    CloseLog();
    const QByteArray written = zv::test::readFile(log);
    EXPECT_EQ(written.count("FreeAccessToUrl error"), 1);
    EXPECT_TRUE(written.contains("FreeAccessToUrl errorrateyourmusic"));
    EXPECT_TRUE(GetAccessToUrl(QStringLiteral("http://www.discogs.com/")));
    FreeAccessToUrl(QStringLiteral("http://www.discogs.com/"));
}

}  // namespace
