/*
 * Writes shortcuts as desktop entry files with CreateShellLink and reads them back with
 * ReadShellLink. A target that is an existing folder becomes a link entry with a file URL, while
 * the other targets are stored as a command line. Some tests write and read the same link, others
 * read files made by hand to cover what other programs produce. The last argument of ReadShellLink
 * asks whether the target must exist, so tests with invented targets pass false.
 */
#include "foundation/files/shell_link.h"

#include "platform/files/file_name_bytes.h"
#include "platform/win/win_types.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

QString linksFolder()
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
        const QString link = linksFolder() + QStringLiteral("/favourite.desktop");
        // Success is reported by returning the link's path; a failure returns an empty string.
        ASSERT_EQ(CreateShellLink(link, target, QString::fromUtf8(c.description)), link);

        TShellLinkData data;
        data.Flags = TShellLinkData::kNoUserInterface;
        // The structure may come from an earlier read, so arguments that the link does not have
        // must be cleared.
        data.Arguments = QStringLiteral("stale");
        ASSERT_EQ(ReadShellLink(link, data, true, false), kShellLinkOk);
        EXPECT_EQ(data.Target, target);
        EXPECT_EQ(data.Description, QString::fromUtf8(c.expectedDescription));
        // The link has no separate folder given; the working folder is the target up to its last
        // slash.
        EXPECT_EQ(data.WorkingFolder, target.left(target.lastIndexOf(QLatin1Char('/'))));
        EXPECT_EQ(data.Arguments, QString());
        EXPECT_EQ(data.ShowCommand, win::SW_SHOWNORMAL);
        // The flags are the caller's input and must come out of the read unchanged.
        EXPECT_EQ(data.Flags, TShellLinkData::kNoUserInterface);
        EXPECT_TRUE(data.IdList.isEmpty());
    }
}

TEST(ShellLink, ALinkWrittenElsewhereIsReadWithItsArguments)
{
    // Holds things the writer does not produce: a comment, a translated name and a second group.
    // The Exec line of that group must not replace the one from "[Desktop Entry]".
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
    // The placeholder "%U" stands for files to open and is removed; the quotes stay, so the
    // arguments can still be split correctly.
    EXPECT_EQ(data.Arguments, QStringLiteral("--queue \"two words\""));
    EXPECT_EQ(data.Description, QStringLiteral("Player"));
    EXPECT_EQ(data.IconLocation, QStringLiteral("player"));
}

TEST(ShellLink, AFavouriteFolderIsALinkEntryThatKeepsTheFolderNamesBytes)
{
    const QByteArray base = EncodeFileNameBytes(linksFolder());
    // Each name is paired with its form in the URL, where single bytes are encoded: "ö" is the two
    // bytes C3 B6 and gives %C3%B6, while the lone byte E9 gives %E9 and is not valid UTF-8.
    const struct {
        QByteArray name;
        const char* url;
    } cases[] = {
        {"Best of", "Best%20of"},
        {"Mot\xc3\xb6rhead 100% #1", "Mot%C3%B6rhead%20100%25%20%231"},
        {"Latin1 \xe9t\xe9", "Latin1%20%E9t%E9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const QByteArray folderBytes = base + "/fav/" + c.name;
        ASSERT_TRUE(QDir().mkpath(linksFolder() + QStringLiteral("/fav")));
        // The folder is made with the system call so that its name has exactly these bytes. One
        // that already exists is accepted.
        ASSERT_TRUE(::mkdir(folderBytes.constData(), 0700) == 0 || errno == EEXIST);
        const QString target = DecodeFileNameBytes(folderBytes);
        const QString link = linksFolder() + QStringLiteral("/favourite.lnk");
        // The folder has to exist by now, since that makes the target a folder link rather than a
        // program.
        ASSERT_EQ(CreateShellLink(link, target, QString()), link);

        const QByteArray written = zv::test::readFile(link);
        EXPECT_TRUE(written.contains("\nType=Link\n")) << written.constData();
        // The slashes of the base path are left out of the encoding, as they separate the folders
        // in the URL.
        EXPECT_TRUE(written.contains("\nURL=file://" + base.toPercentEncoding("/") + "/fav/" + c.url + "\n"))
            << written.constData();
        EXPECT_FALSE(written.contains("Exec="));

        TShellLinkData data;
        ASSERT_EQ(ReadShellLink(link, data, false, true), kShellLinkOk);
        // Compares bytes instead of texts, because a replaced character could look right in a
        // QString and still name no existing folder.
        EXPECT_EQ(EncodeFileNameBytes(data.Target), folderBytes);
        EXPECT_EQ(data.WorkingFolder, linksFolder() + QStringLiteral("/fav"));
        // The name is only shown: a byte that is no UTF-8 cannot be kept in it, the URL keeps it.
        if (QString::fromUtf8(folderBytes).toUtf8() == folderBytes) {
            EXPECT_EQ(data.Description, target);
        }
    }
    // A link entry of another program, with a host part, reads as well; one to another
    // address is no folder link.
    const QString byHand = zv::test::writeFile(
        QStringLiteral("links/byhand.lnk"),
        "[Desktop Entry]\nType=Link\nName=Music\nURL=file://localhost/srv/m%C3%BCsic\n");
    TShellLinkData data;
    ASSERT_EQ(ReadShellLink(byHand, data, false, false), kShellLinkOk);
    // The host part "localhost" is dropped and the bytes C3 BC are decoded to one letter.
    EXPECT_EQ(data.Target, QStringLiteral("/srv/m\u00fcsic"));
    EXPECT_EQ(data.Description, QStringLiteral("Music"));
    const QString web = zv::test::writeFile(
        QStringLiteral("links/web.lnk"), "[Desktop Entry]\nType=Link\nName=Web\nURL=https://example.org/\n");
    EXPECT_EQ(ReadShellLink(web, data, false, false), kShellLinkInvalid);
    // Not QDir: it cannot remove a name that is not UTF-8.
    std::filesystem::remove_all((base + "/fav").toStdString());
}

TEST(ShellLink, FailuresSayWhatWentWrong)
{
    TShellLinkData data;
    EXPECT_EQ(ReadShellLink(linksFolder() + QStringLiteral("/missing.desktop"), data, false, false),
              kShellLinkNotFound);
    const QString notALink = zv::test::writeFile(QStringLiteral("links/notes.desktop"), "just some text\n");
    EXPECT_EQ(ReadShellLink(notALink, data, false, false), kShellLinkInvalid);
    // A proper entry of the type Application is still no link without an Exec line, as there is no
    // target to take from it.
    const QString noExec = zv::test::writeFile(QStringLiteral("links/noexec.desktop"),
                                               "[Desktop Entry]\nType=Application\nName=x\n");
    EXPECT_EQ(ReadShellLink(noExec, data, false, false), kShellLinkInvalid);

    // Resolving asks for the target itself.
    const QString link = linksFolder() + QStringLiteral("/gone.desktop");
    // The target was never created, and writing a link to it works nonetheless.
    ASSERT_EQ(CreateShellLink(link, linksFolder() + QStringLiteral("/gone"), QString()), link);
    EXPECT_EQ(ReadShellLink(link, data, false, false), kShellLinkOk);
    EXPECT_EQ(ReadShellLink(link, data, false, true), kShellLinkNotFound);
    // Here the link file itself is missing, and the result is the same code as for a missing
    // target: callers cannot tell the two apart by it.
    EXPECT_EQ(ReadShellLink(linksFolder() + QStringLiteral("/links.desktop"), data, false, true),
              kShellLinkNotFound);

    // The folder for the link is not created on demand, unlike the target folder of ShellMoveFile.
    EXPECT_EQ(CreateShellLink(linksFolder() + QStringLiteral("/no/such/folder/x.desktop"),
                              QStringLiteral("/bin/true"), QString()),
              QString());
    // A description alone is not enough: without a target no link is written.
    EXPECT_EQ(CreateShellLink(link, QString(), QStringLiteral("nothing")), QString());
}

}  // namespace
