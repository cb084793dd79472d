/*
 * Checks how a player's command line and a file name become a program and an argument list, and
 * how that program is then started. The table-driven cases and the two tests after them only
 * compare the lists built, so no process runs. The last two tests touch the system: one runs a
 * small script that records the arguments it was given, the other looks at the permissions of the
 * folder made for a playlist.
 */
#include "audio/external_player.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "tests/support/event_pump.h"
#include "tests/support/files.h"

namespace {

// One row of the table: the two inputs, then the program and the arguments expected from them. The
// program is not repeated in the arguments.
struct CommandCase {
    const char* name;
    const char* commandLine;
    const char* fileName;
    const char* program;
    QStringList arguments;
};

class ExternalPlayerCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(ExternalPlayerCommand, SplitsTheCommandOnceAndPutsTheFileInAsOneArgument)
{
    // The command line is split before the file name goes in. With "player --enqueue" and
    // "/music/a b.mp3" the result is two arguments, the space in the name splitting nothing.
    const TExternalCommand command
        = BuildPlayCommand(QString::fromUtf8(GetParam().commandLine), QString::fromUtf8(GetParam().fileName));
    EXPECT_EQ(command.Program, QString::fromUtf8(GetParam().program));
    EXPECT_EQ(command.Arguments, GetParam().arguments);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExternalPlayerCommand,
    ::testing::Values(
        CommandCase {"noPlaceholderAppends",
                     "player --enqueue",
                     "/music/a b.mp3",
                     "player",
                     {"--enqueue", "/music/a b.mp3"}},
        CommandCase {"quotedProgramWithSpaces",
                     "\"/opt/my player/run\" -q",
                     "/m/x.mp3",
                     "/opt/my player/run",
                     {"-q", "/m/x.mp3"}},
        CommandCase {"placeholderInsideAnArgument",
                     "player --file=%1 --now",
                     "/m/x.mp3",
                     "player",
                     {"--file=/m/x.mp3", "--now"}},
        CommandCase {"quotesAndShellCharactersInTheFileStayInIt",
                     "player %1",
                     "/m/\"it's\" $(rm -rf x); y.mp3",
                     "player",
                     {"/m/\"it's\" $(rm -rf x); y.mp3"}},
        CommandCase {"leadingDashFileIsMadeAPath", "player", "/m/-v.mp3", "player", {"/m/-v.mp3"}},
        CommandCase {"placeholderAtTheEnd", "player --play %", "/m/x.mp3", "player", {"--play", "/m/x.mp3"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ExternalPlayerCommand, AFileNameThatStartsWithADashBecomesAnAbsolutePath)
{
    // A relative name passed on as it stands would look like an option to the player, so the
    // argument has to begin with a slash.
    const TExternalCommand command = BuildPlayCommand(QStringLiteral("player"), QStringLiteral("-v.mp3"));
    ASSERT_EQ(command.Arguments.size(), 1);
    EXPECT_TRUE(command.Arguments[0].startsWith(QLatin1Char('/')));
}

TEST(ExternalPlayerCommand, PlayerCommandsGoInPlaceOfThePlaceholderOrAlone)
{
    EXPECT_EQ(BuildPlayerCommand(QStringLiteral("player"), QStringLiteral("/PAUSE")).Arguments,
              QStringList {QStringLiteral("/PAUSE")});
    // An empty player command adds no argument at all, rather than one empty argument.
    EXPECT_EQ(BuildPlayerCommand(QStringLiteral("player"), {}).Arguments, QStringList {});
    EXPECT_EQ(BuildPlayerCommand(QStringLiteral("player x%1y"), QStringLiteral("/PLAY")).Arguments,
              QStringList {QStringLiteral("x/PLAYy")});
}

TEST(ExternalPlayer, StartsTheProgramWithoutAShell)
{
    // The file starts out empty, so any size above zero later shows that the script has run.
    const QString out = zv::test::writeFile(QStringLiteral("player/args.txt"), {});
    const QString script = zv::test::writeFile(
        QStringLiteral("player/record.sh"),
        QByteArray("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> ") + out.toUtf8() + "; done\n");
    QFile::setPermissions(script, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A shell would run "touch" in the file's folder, the player's working folder.
    const QString marker = QFileInfo(out).absolutePath() + QStringLiteral("/marker.mp3");
    const QString file = QFileInfo(out).absolutePath() + QStringLiteral("/a; touch marker.mp3");
    ASSERT_TRUE(
        OpenWithExternalPlayer(QStringLiteral("/bin/sh \"") + script + QStringLiteral("\" --x %1"), file));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return QFileInfo(out).size() > 0; }));
    // The script appends one line per argument, so the file can already have a size when only
    // "--x" is in it. This further wait gives the rest of the lines, and a marker if one were
    // made, time to appear.
    zv::test::pumpUntil([] { return false; }, 200);
    EXPECT_EQ(zv::test::readFile(out), QByteArray("--x\n") + file.toUtf8() + "\n");
    EXPECT_FALSE(QFileInfo::exists(marker));
}

TEST(ExternalPlayer, EachPlaylistGetsAPrivateFolderOfItsOwn)
{
    const QString first = NewPrivatePlaylistPath();
    const QString second = NewPrivatePlaylistPath();
    EXPECT_TRUE(first.endsWith(QStringLiteral("/OpenWithPlaylist.m3u")));
    EXPECT_NE(first, second);
    // The mask keeps only the read bits of group and others; an empty result means neither can
    // list the folder.
    EXPECT_EQ(QFile::permissions(QFileInfo(first).absolutePath())
                  & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions {});
}

}  // namespace
