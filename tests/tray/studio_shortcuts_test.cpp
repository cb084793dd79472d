// The studio-shortcut submenu: the studio's favourite folders as items that start the main
// program on the folder, with a recording stand-in for the main program.

#include "foundation/files/shell_link.h"
#include "foundation/process/environment.h"
#include "platform/vcl/menus.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/tray/tray_fixture.h"

#include <QDir>
#include <QFile>

namespace {

class StudioShortcuts : public zv::test::TrayFixture {
protected:
    void SetUp() override
    {
        TrayFixture::SetUp();
        root_ = zv::test::TempEnv::root();
        ASSERT_TRUE(QDir().mkpath(gMyShortcutsDir));
        // The stand-in writes how many arguments it got, then each on a line of its own.
        gMainExePath = root_ + QStringLiteral("/Zorvane");
        zv::test::writeAll(
            gMainExePath,
            "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.tmp\" && mv \"$0.tmp\" \"$0.args\"\n");
        QFile::setPermissions(gMainExePath, QFile::permissions(gMainExePath) | QFile::ExeOwner);
    }

    QString folder(const QString& name)
    {
        const QString path = root_ + QStringLiteral("/music/") + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    QStringList captions()
    {
        QStringList out;
        for (int i = 0; i < tray().mnLaunchStudio->Count(); ++i)
            out << tray().mnLaunchStudio->Items(i)->Caption();
        return out;
    }

    vcl::TMenuItem* item(const QString& caption)
    {
        for (int i = 0; i < tray().mnLaunchStudio->Count(); ++i)
            if (tray().mnLaunchStudio->Items(i)->Caption() == caption)
                return tray().mnLaunchStudio->Items(i);
        return nullptr;
    }

    // The arguments the stand-in was started with, after the count line.
    QByteArray startedWith()
    {
        const QString record = gMainExePath + QStringLiteral(".args");
        if (!zv::test::pumpUntil([&] { return QFile::exists(record); }))
            return "not started";
        const QByteArray got = zv::test::readFile(record);
        QFile::remove(record);
        return got;
    }

    QString root_;
};

TEST_F(StudioShortcuts, FavouritesAreListedByCaptionAndSkippedWhenUnreadableOrUnnamed)
{
    const QString links = gMyShortcutsDir + QLatin1Char('/');
    // A short description is the caption whole; a longer one gives its last path part.
    ASSERT_FALSE(CreateShellLink(links + QStringLiteral("1.lnk"), folder(QStringLiteral("jazz")),
                                 QStringLiteral("Jazz"))
                     .isEmpty());
    ASSERT_FALSE(CreateShellLink(links + QStringLiteral("2.lnk"), folder(QStringLiteral("Kind of Blue")),
                                 QStringLiteral("/home/me/Albums/Kind of Blue"))
                     .isEmpty());
    ASSERT_FALSE(CreateShellLink(links + QStringLiteral("3.lnk"), folder(QStringLiteral("live")),
                                 QStringLiteral("C:Archive"))
                     .isEmpty());
    // Not listed: a link named by nothing, a file that is no link, and a link of another kind.
    zv::test::writeAll(links + QStringLiteral("4.lnk"),
                       "[Desktop Entry]\nType=Link\nName=\nURL=file:///tmp\n");
    zv::test::writeAll(links + QStringLiteral("5.lnk"), "not a desktop entry\n");
    ASSERT_FALSE(CreateShellLink(links + QStringLiteral("6.desktop"), folder(QStringLiteral("other")),
                                 QStringLiteral("Other"))
                     .isEmpty());

    tray().RebuildStudioShortcuts();
    EXPECT_EQ(captions(),
              QStringList({QStringLiteral("Desktop"), QStringLiteral("-"), QStringLiteral("Archive"),
                           QStringLiteral("Jazz"), QStringLiteral("Kind of Blue")}));

    // Built again from the folder, not added to the last list.
    QFile::remove(links + QStringLiteral("1.lnk"));
    tray().RebuildStudioShortcuts();
    EXPECT_EQ(captions(),
              QStringList({QStringLiteral("Desktop"), QStringLiteral("-"), QStringLiteral("Archive"),
                           QStringLiteral("Kind of Blue")}));
}

TEST_F(StudioShortcuts, AFavouriteStartsTheMainProgramWithItsFolderAsOneArgument)
{
    const QString target = folder(QStringLiteral("Miles Davis/Kind of Blue \"1959\""));
    ASSERT_FALSE(CreateShellLink(gMyShortcutsDir + QStringLiteral("/kob.lnk"), target, QStringLiteral("Blue"))
                     .isEmpty());
    tray().RebuildStudioShortcuts();

    ASSERT_NE(item(QStringLiteral("Blue")), nullptr);
    item(QStringLiteral("Blue"))->Click();
    EXPECT_EQ(startedWith(), "1\n" + target.toUtf8() + '\n');

    item(QStringLiteral("Desktop"))->Click();
    EXPECT_EQ(startedWith(), "0\n") << "the main program with no argument";
}

}  // namespace
