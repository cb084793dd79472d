/*
 * Checks that registering the folder verb writes a desktop entry below the user's data folder and
 * that removing it deletes the entry again. Both tests set gMainExePath before they call
 * RegisterShellVerbs, since the path ends up in the Exec line. The entries are looked up through
 * XDG_DATA_HOME, which must be set beforehand.
 */
#include "foundation/process/environment.h"
#include "foundation/process/shell_verbs.h"
#include "tests/support/files.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString entryFile(const char* name)
{
    return QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/applications/")
        + QString::fromLatin1(name);
}

TEST(ShellVerbs, RegisterWritesAnEntryThatStartsTheProgramWithTheFolder)
{
    gMainExePath = QStringLiteral("/opt/my $apps/Zorvane \"x\"/Zorvane");
    RegisterShellVerbs();
    const QString entry = QString::fromUtf8(zv::test::readFile(entryFile("zorvane-explore.desktop")));
    EXPECT_TRUE(entry.contains(QStringLiteral("MimeType=inode/directory;\n")));
    // The desktop entry format escapes twice: quoting puts a backslash before $ and the inner
    // quotes, and the string value then doubles that backslash.
    EXPECT_TRUE(
        entry.contains(QStringLiteral("Exec=\"/opt/my \\\\$apps/Zorvane \\\\\"x\\\\\"/Zorvane\" %f\n")))
        << entry.toStdString();
}

TEST(ShellVerbs, RemoveDeletesTheEntriesOfBothNames)
{
    gMainExePath = QStringLiteral("/opt/Zorvane");
    RegisterShellVerbs();
    QFile old(entryFile("zorvel-explore.desktop"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    RemoveShellVerbs();
    EXPECT_FALSE(QFileInfo::exists(entryFile("zorvane-explore.desktop")));
    EXPECT_FALSE(QFileInfo::exists(entryFile("zorvel-explore.desktop")));
    RemoveShellVerbs();  // nothing left: nothing happens
}

}  // namespace
