// The folder tree's commands on whole folders: favourites of folders and of the library's start
// folders, and a folder moved into another, never over what is there.
#include "studio/editing/folder_commands.h"

#include "foundation/files/shell_link.h"
#include "foundation/system/settings_store.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The path is returned whether or not mkpath succeeded. Missing parents are created too, so
// "a/Music" needs no folder "a" beforehand.
QString MakeFolder(const QString& relative)
{
    const QString folder = zv::test::TempEnv::root() + QLatin1Char('/') + relative;
    QDir().mkpath(folder);
    return folder;
}

// An unreadable link gives an empty string, so comparing it with a real folder fails instead of
// using half-filled data.
QString LinkTarget(const QString& link)
{
    TShellLinkData data;
    return ReadShellLink(link, data, false, false) == kShellLinkOk ? data.Target : QString();
}

}  // namespace

TEST(FolderCommands, AFavoriteIsNamedAfterItsFolderAndNeverReplacesAnother)
{
    const QString favorites = zv::test::TempEnv::root() + QStringLiteral("/Shortcuts");
    const QString first = MakeFolder(QStringLiteral("a/Music"));
    // Same last name under another parent: both links would be called Music.lnk, so the second has
    // to get a suffix.
    const QString second = MakeFolder(QStringLiteral("b/Music"));
    const QString one = AddFolderFavorite(favorites, first);
    const QString two = AddFolderFavorite(favorites, second);
    EXPECT_EQ(QFileInfo(one).fileName(), QStringLiteral("Music.lnk"));
    EXPECT_EQ(QFileInfo(two).fileName(), QStringLiteral("Music(1).lnk"));
    EXPECT_EQ(LinkTarget(one), first);
    EXPECT_EQ(LinkTarget(two), second);
    QStringList targets = FavoriteTargets(favorites);
    targets.sort();
    // Targets come back in lower case, and the sort above makes the comparison independent of the
    // order in which the links are listed.
    EXPECT_EQ(targets, (QStringList {first.toLower(), second.toLower()}));
    // The root has no last name to call the link after, so it gets a fixed one.
    EXPECT_EQ(QFileInfo(AddFolderFavorite(favorites, QStringLiteral("/"))).fileName(),
              QStringLiteral("Root.lnk"));
    EXPECT_TRUE(AddFolderFavorite(QString(), first).isEmpty());
}

TEST(FolderCommands, ImportMakesFavoritesOfTheStartFoldersNotYetFavorites)
{
    const QString favorites = zv::test::TempEnv::root() + QStringLiteral("/Shortcuts");
    const QString known = MakeFolder(QStringLiteral("Library/Known"));
    const QString fresh = MakeFolder(QStringLiteral("Library/Fresh"));
    ASSERT_FALSE(AddFolderFavorite(favorites, known).isEmpty());
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\FolderCommandsImport"));
    settings.SetSection(QStringLiteral("Start Directories"));
    // Count bounds the entries, which are numbered from zero: 4 covers "0" to "3".
    settings.WriteIntegerValue(QStringLiteral("Count"), 4);
    // Already a favourite (the letters' case aside), new (with a trailing slash), empty, new again.
    settings.WriteStringValue(QStringLiteral("0"), known.toUpper());
    settings.WriteStringValue(QStringLiteral("1"), fresh + QLatin1Char('/'));
    settings.WriteStringValue(QStringLiteral("2"), QString());
    settings.WriteStringValue(QStringLiteral("3"), fresh);

    // Entry "0" is known, "1" adds Fresh, "2" is skipped and "3" names the folder that "1" added
    // in this same run, so the result is 1 and not 2.
    EXPECT_EQ(ImportStartFoldersAsFavorites(settings, favorites), 1);
    // The trailing slash of entry "1" shows up in neither the link's name nor its target.
    EXPECT_EQ(LinkTarget(favorites + QStringLiteral("/Fresh.lnk")), fresh);
    EXPECT_EQ(QDir(favorites).entryList(QDir::Files).size(), 2);
    // A second import finds every start folder a favourite already.
    EXPECT_EQ(ImportStartFoldersAsFavorites(settings, favorites), 0);

    // No Count was written under this key, so there is nothing to import.
    TkxIniFile empty(gRegistryRoot + QStringLiteral("\\FolderCommandsNothing"));
    EXPECT_EQ(ImportStartFoldersAsFavorites(empty, favorites), 0);
}

TEST(FolderCommands, AFolderMovesIntoAnotherButNeverOverOneOfItsName)
{
    const QString album = MakeFolder(QStringLiteral("from/Album"));
    zv::test::writeFile(QStringLiteral("from/Album/01.mp3"), "one");
    const QString target = MakeFolder(QStringLiteral("to"));
    const QString moved = MoveFolderInto(album, target);
    EXPECT_EQ(moved, target + QStringLiteral("/Album"));
    EXPECT_EQ(zv::test::readFile(moved + QStringLiteral("/01.mp3")), QByteArray("one"));
    EXPECT_FALSE(QFileInfo::exists(album));

    // Another "Album" there already: both stay as they were.
    const QString second = MakeFolder(QStringLiteral("again/Album"));
    zv::test::writeFile(QStringLiteral("again/Album/02.mp3"), "two");
    // An empty result means the move was refused: `target` still holds the Album moved above.
    EXPECT_TRUE(MoveFolderInto(second, target).isEmpty());
    EXPECT_EQ(zv::test::readFile(second + QStringLiteral("/02.mp3")), QByteArray("two"));
    // The two folders are not merged either: 02.mp3 must not turn up here.
    EXPECT_EQ(QDir(moved).entryList(QDir::Files), QStringList {QStringLiteral("01.mp3")});
    // Not into itself or below it.
    EXPECT_TRUE(MoveFolderInto(second, second).isEmpty());
    // MakeFolder runs before the call, so the target exists and the refusal comes from its place
    // below `second`.
    EXPECT_TRUE(MoveFolderInto(second, MakeFolder(QStringLiteral("again/Album/sub"))).isEmpty());
}
