/*
 * Checks which programs are offered for a MIME type, in which order and with which command, from
 * desktop files and mimeapps.list files. The fixture saves the four XDG variables and points them
 * into its temporary folder, so they must be set before ReadOpenWithPrograms is called and put
 * back afterwards. Tests write entries with desktopFile and compare the answer through names,
 * which keeps its order. The last test does without the fixture and checks the types derived from
 * a file name.
 */
#include "platform/xdg/open_with.h"
#include "tests/support/files.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// The desktop's "Open with" programs from a desktop of the test's own (XDG folders in a
// temporary folder).

namespace {

class OpenWithTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"}) {
            saved.append({name, qgetenv(name)});
        }
        qputenv("XDG_DATA_HOME", dir.filePath("home-data").toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath("system-data").toUtf8());
        qputenv("XDG_CONFIG_HOME", dir.filePath("home-config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", dir.filePath("system-config").toUtf8());
    }

    void TearDown() override
    {
        for (const auto& [name, value] : saved) {
            // qgetenv gives a null array for an unset variable and an empty one for a variable set
            // to nothing, so the two are restored differently.
            if (value.isNull())
                qunsetenv(name);
            else
                qputenv(name, value);
        }
    }

    // `id` may hold a subfolder, as in "kde/gamma.desktop". The two header lines come first, so
    // `body` starts inside the [Desktop Entry] group.
    void desktopFile(const char* where, const char* id, const QByteArray& body)
    {
        zv::test::writeAll(dir.filePath(QLatin1String(where) + "/applications/" + QLatin1String(id)),
                           "[Desktop Entry]\nType=Application\n" + body);
    }

    static QStringList names(const QList<TOpenWithProgram>& programs)
    {
        QStringList list;
        for (const TOpenWithProgram& program : programs)
            list.append(program.Name);
        return list;
    }

    QTemporaryDir dir;
    QList<std::pair<const char*, QByteArray>> saved;
};

TEST_F(OpenWithTest, DefaultsAddedAndDeclaredProgramsInTheDesktopsOrder)
{
    desktopFile("system-data", "alpha.desktop",
                "Name=Alpha Player\nExec=alpha --play %U\nMimeType=audio/x-mpegurl;\n");
    desktopFile("system-data", "beta.desktop",
                "Name=Beta\nExec=beta %f\nMimeType=audio/mpeg;audio/x-mpegurl;\n");
    // Gamma declares no type at all. It can be listed only through the added association below,
    // which names it "kde-gamma.desktop": the subfolder's slash becomes a dash in the id.
    desktopFile("system-data", "kde/gamma.desktop", "Name=Gamma\nExec=/opt/gamma/bin/gamma -q\n");
    desktopFile("system-data", "delta.desktop", "Name=Delta\nExec=delta %F\nMimeType=audio/x-mpegurl;\n");
    desktopFile("system-data", "epsilon.desktop", "Name=Epsilon\nExec=eps %u\nMimeType=audio/mpegurl;\n");
    // It declares the type, yet NoDisplay keeps it out of the expected list.
    desktopFile("system-data", "hidden.desktop",
                "Name=Hidden\nNoDisplay=true\nExec=hidden %u\nMimeType=audio/x-mpegurl;\n");
    desktopFile("system-data", "link.desktop", "Name=Link\nType=Link\nURL=https://x.example\n");
    // The user's own copy of beta wins over the system's.
    desktopFile("home-data", "beta.desktop",
                "Name=Beta (mine)\nExec=beta --enqueue %u %i --icon x\nMimeType=audio/x-mpegurl;\n");
    // The association with missing.desktop has no desktop file behind it and must be passed over
    // without ending the list.
    zv::test::writeAll(dir.filePath("home-config/mimeapps.list"),
                       "[Default Applications]\naudio/x-mpegurl=delta.desktop;\n"
                       "[Added Associations]\naudio/x-mpegurl=kde-gamma.desktop;missing.desktop;\n"
                       "[Removed Associations]\naudio/x-mpegurl=alpha.desktop;\n");
    // A lower list's default of a program the user removed does not bring it back.
    zv::test::writeAll(dir.filePath("system-config/mimeapps.list"),
                       "[Default Applications]\naudio/x-mpegurl=alpha.desktop\n");

    const QList<TOpenWithProgram> programs = ReadOpenWithPrograms({QStringLiteral("audio/x-mpegurl")});
    // Delta comes first as the default, Gamma second as an added association, and Beta last as it
    // only declares the type. Alpha declares it too but is removed.
    EXPECT_EQ(names(programs), (QStringList {"Delta", "Gamma", "Beta (mine)"}));
    // Asked by the type and its alias, a program that names only the alias joins.
    EXPECT_EQ(
        names(ReadOpenWithPrograms({QStringLiteral("audio/x-mpegurl"), QStringLiteral("audio/mpegurl")})),
        (QStringList {"Delta", "Gamma", "Beta (mine)", "Epsilon"}));
    // The lines below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(programs.size(), 3);
    // The field code %F turns into the placeholder %1, as %u does for Beta below.
    EXPECT_EQ(programs[0].Command, "delta %1");
    // An Exec line without a field code stays as it is; no %1 is appended.
    EXPECT_EQ(programs[1].Command, "/opt/gamma/bin/gamma -q");
    EXPECT_EQ(programs[1].DesktopId, "kde-gamma.desktop");
    // Of "%u %i --icon x" the first code becomes %1 and %i is dropped, while the literal arguments
    // after it stay.
    EXPECT_EQ(programs[2].Command, "beta --enqueue %1 --icon x");

    EXPECT_TRUE(ReadOpenWithPrograms({QStringLiteral("image/png")}).isEmpty());
}

TEST_F(OpenWithTest, ALiteralPercentAndGarbageLeaveTheProgramOut)
{
    // The type matches and %f is a usable code, so the escaped percent sign is what leaves this
    // program out.
    desktopFile("system-data", "pct.desktop",
                "Name=Percent\nExec=pct --volume 50%% %f\nMimeType=image/png;\n");
    desktopFile("system-data", "noexec.desktop", "Name=None\nMimeType=image/png;\n");
    // The type list has no closing semicolon here and must still be read.
    desktopFile("system-data", "ok.desktop", "Name=Viewer\nExec=viewer\nMimeType=image/png\n");
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    zv::test::writeAll(dir.filePath("system-data/applications/junk.desktop"),
                       QByteArray("\x00\xff[[[=\n=x\n", 10));
    zv::test::writeAll(dir.filePath("home-config/mimeapps.list"), "garbage\n[Default Applications\n=;\n");
    EXPECT_EQ(names(ReadOpenWithPrograms({QStringLiteral("image/png")})), QStringList {"Viewer"});
}

TEST(OpenWith, TypesByExtension)
{
    // A playlist is asked by every type its extension may have, aliases included.
    const QStringList playlist = MimeTypesOfFileName(QStringLiteral("/tmp/OpenWithPlaylist.m3u"));
    EXPECT_TRUE(playlist.contains(QStringLiteral("audio/x-mpegurl")));
    EXPECT_TRUE(playlist.contains(QStringLiteral("audio/mpegurl")));
    // The extension is matched without regard to case.
    EXPECT_TRUE(MimeTypesOfFileName(QStringLiteral("cover.JPG")).contains(QStringLiteral("image/jpeg")));
    EXPECT_TRUE(MimeTypesOfFileName(QStringLiteral("noextension")).isEmpty());
}

}  // namespace
