// The cover-art display program's installation and window; zv-winpeer plays its window.
#include "theater/window/exports/cd_art_program.h"

#include "platform/registry/registry.h"
#include "tests/platform/win/winpeer_process.h"

#include <gtest/gtest.h>

namespace {

// Makes the program look installed by storing its path in the key's value with the empty name. An
// ASSERT here leaves only this helper, so a test goes on even after a failed write.
void install(const QString& path)
{
    registry::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\CD Art Display"), true));
    ASSERT_TRUE(reg.WriteString(QString(), path));
}

TEST(CDArtProgram, NotInstalledItNeitherShowsNorStarts)
{
    EXPECT_FALSE(TCDArt::IsInstalled());
    EXPECT_TRUE(TCDArt::GetExePath().isEmpty());
    EXPECT_FALSE(TCDArt::IsRunning());
    EXPECT_FALSE(TCDArt::Close());
    zv::test::Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD Art Display 2.0")));
    // A window that could be shown is open now, yet the answer is still false: the installation is
    // checked whatever is running.
    EXPECT_FALSE(TCDArt::ShowOrLaunch(false));  // running, but not installed
}

// Both windows have the right class, and still none is found: sharing the class is not enough, as
// the title of the first one shows.
TEST(CDArtProgram, OnlyTheFirstWindowOfTheClassWithTheProgramsTitleCounts)
{
    zv::test::Peer other;
    ASSERT_TRUE(other.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("Some Basic Program")));
    zv::test::Peer program;
    ASSERT_TRUE(program.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD ART Display")));
    EXPECT_EQ(TCDArt::FindWindow(), win::HWND(0));
}

TEST(CDArtProgram, ARunningInstalledProgramIsShownAndClosed)
{
    install(QStringLiteral("/opt/cdart/CDArtDisplay.exe"));
    EXPECT_TRUE(TCDArt::IsInstalled());
    EXPECT_EQ(TCDArt::GetExePath(), QStringLiteral("/opt/cdart/CDArtDisplay.exe"));
    // With no window open yet, the call depends on the executable, which doesn't exist. Further
    // down the same call succeeds, because a running window can be shown without the file.
    EXPECT_FALSE(TCDArt::ShowOrLaunch(false));  // the file is not there
    zv::test::Peer program;
    ASSERT_TRUE(program.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD Art Display 2.0")));
    EXPECT_EQ(TCDArt::FindWindow(), program.hwnd);
    EXPECT_TRUE(TCDArt::ShowOrLaunch(false));
    EXPECT_TRUE(TCDArt::Close());
    // Closing may be seen in two ways: the peer prints the message or its process ends. The second
    // wait, up to five seconds, runs only if the first found nothing.
    EXPECT_TRUE(program.waitForOutput("msg 18 0 0") || program.process.waitForFinished(5000))
        << program.output.toStdString();
}

}  // namespace
