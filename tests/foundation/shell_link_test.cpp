#include "foundation/files/shell_link.h"

#include "platform/win/win_types.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

QString folder()
{
    const QString dir = zv::test::TempEnv::root() + QStringLiteral("/links");
    QDir().mkpath(dir);
    return dir;
}

TEST(ShellLink, EveryTargetComesBackAsWritten)
{
    const struct {
        const char* target;
        const char* description;
        const char* expectedDescription;
    } cases[] = {
        {"/opt/zorvane/lib/zorvane/Zorvane", "Zorvane Studio", "Zorvane Studio"},
        {"/music/My Albums/Best of \"Both\"/folder", "", "/music/My Albums/Best of \"Both\"/folder"},
        {"/tmp/a$HOME b`x`/100% pure\\back", "costs $5 \\ 100%", "costs $5 \\ 100%"},
        {"/musik/Motörhead – Ace/01 Ace of Spades.mp3", " two\nlines\tand tab", " two\nlines\tand tab"},
    };
    for (const auto& c : cases) {
        const QString target = QString::fromUtf8(c.target);
        SCOPED_TRACE(c.target);
        const QString link = folder() + QStringLiteral("/favourite.desktop");
        ASSERT_EQ(CreateShellLink(link, target, QString::fromUtf8(c.description)), link);

        TShellLinkData data;
        data.Flags = TShellLinkData::kNoUserInterface;
        data.Arguments = QStringLiteral("stale");
        ASSERT_EQ(ReadShellLink(link, data, true, false), kShellLinkOk);
        EXPECT_EQ(data.Target, target);
        EXPECT_EQ(data.Description, QString::fromUtf8(c.expectedDescription));
        EXPECT_EQ(data.WorkingFolder, target.left(target.lastIndexOf(QLatin1Char('/'))));
        EXPECT_EQ(data.Arguments, QString());
        EXPECT_EQ(data.ShowCommand, win::SW_SHOWNORMAL);
        EXPECT_EQ(data.Flags, TShellLinkData::kNoUserInterface);
        EXPECT_TRUE(data.IdList.isEmpty());
    }
}

TEST(ShellLink, ALinkWrittenElsewhereIsReadWithItsArguments)
{
    const QString link = zv::test::writeFile(QStringLiteral("links/other.desktop"),
                                             "# made by hand\n"
                                             "[Desktop Entry]\n"
                                             "Name=Player\n"
                                             "Name[de]=Spieler\n"
                                             "Type=Application\n"
                                             "Exec=/usr/bin/player --queue \"two words\" %U\n"
                                             "Icon=player\n"
                                             "[Desktop Action New]\n"
                                             "Exec=/usr/bin/other\n");
    TShellLinkData data;
    ASSERT_EQ(ReadShellLink(link, data, false, false), kShellLinkOk);
    EXPECT_EQ(data.Target, QStringLiteral("/usr/bin/player"));
    EXPECT_EQ(data.Arguments, QStringLiteral("--queue \"two words\""));
    EXPECT_EQ(data.Description, QStringLiteral("Player"));
    EXPECT_EQ(data.IconLocation, QStringLiteral("player"));
}

TEST(ShellLink, FailuresSayWhatWentWrong)
{
    TShellLinkData data;
    EXPECT_EQ(ReadShellLink(folder() + QStringLiteral("/missing.desktop"), data, false, false),
              kShellLinkNotFound);
    const QString notALink = zv::test::writeFile(QStringLiteral("links/notes.desktop"), "just some text\n");
    EXPECT_EQ(ReadShellLink(notALink, data, false, false), kShellLinkInvalid);
    const QString noExec = zv::test::writeFile(QStringLiteral("links/noexec.desktop"),
                                               "[Desktop Entry]\nType=Application\nName=x\n");
    EXPECT_EQ(ReadShellLink(noExec, data, false, false), kShellLinkInvalid);

    // Resolving asks for the target itself.
    const QString link = folder() + QStringLiteral("/gone.desktop");
    ASSERT_EQ(CreateShellLink(link, folder() + QStringLiteral("/gone"), QString()), link);
    EXPECT_EQ(ReadShellLink(link, data, false, false), kShellLinkOk);
    EXPECT_EQ(ReadShellLink(link, data, false, true), kShellLinkNotFound);
    EXPECT_EQ(ReadShellLink(folder() + QStringLiteral("/links.desktop"), data, false, true),
              kShellLinkNotFound);

    EXPECT_EQ(CreateShellLink(folder() + QStringLiteral("/no/such/folder/x.desktop"),
                              QStringLiteral("/bin/true"), QString()),
              QString());
    EXPECT_EQ(CreateShellLink(link, QString(), QStringLiteral("nothing")), QString());
}

}  // namespace
