/*
 * Covers the start directories of TFileManager, from adding, looking up and reordering them to
 * storing them in settings, and the free function GuessStartFolders, which proposes such folders
 * from a list of album paths. The list holds no folder together with one inside it, and paths are
 * compared without a trailing slash. The managers here work on their own lists, and the settings
 * are what carries a list from one manager to another. Paths are plain strings, and no folder is
 * created for them.
 */
#include "foundation/system/settings_store.h"
#include "library/scan/file_manager.h"

#include <gtest/gtest.h>

namespace {

// Reads the list through its public index access, so the tests compare the order as well as the
// content.
QStringList startDirectories(const TFileManager& manager)
{
    QStringList folders;
    for (int i = 0; i < manager.GetStartDirectoryCount(); ++i)
        folders.append(manager.GetStartDirectory(i));
    return folders;
}

}  // namespace

// "/music" takes out "/music/rock" at 0 and "/music/jazz" at 2. "/other" moves up to 0, and the
// new folder lands behind it at index 1.
TEST(StartDirectories, AddingAFolderReplacesTheStartDirectoriesInIt)
{
    TFileManager manager(0);
    manager.AddStartDirectory(QStringLiteral("/music/rock"));
    manager.AddStartDirectory(QStringLiteral("/other"));
    manager.AddStartDirectory(QStringLiteral("/music/jazz"));
    EXPECT_EQ(manager.AddStartDirectory(QStringLiteral("/music")), 1);
    EXPECT_EQ(startDirectories(manager), (QStringList {QStringLiteral("/other"), QStringLiteral("/music")}));
}

// "/b/" equals the stored "/b", so its index 1 comes back and the count stays at 2.
TEST(StartDirectories, AddingAnEqualFolderGivesItsIndex)
{
    TFileManager manager(0);
    manager.AddStartDirectory(QStringLiteral("/a"));
    manager.AddStartDirectory(QStringLiteral("/b"));
    EXPECT_EQ(manager.AddStartDirectory(QStringLiteral("/b/")), 1);
    EXPECT_EQ(manager.GetStartDirectoryCount(), 2);
}

// With true, a path inside a start directory finds it; with false, the path must equal the start
// directory, apart from a trailing slash.
TEST(StartDirectories, LookupsByContainingAndEqualPaths)
{
    TFileManager manager(0);
    manager.AddStartDirectory(QStringLiteral("/music"));
    manager.AddStartDirectory(QStringLiteral("/audio/books"));
    EXPECT_EQ(manager.IndexOfStartDirectory(QStringLiteral("/audio/books/x/y.mp3"), true), 1);
    EXPECT_EQ(manager.IndexOfStartDirectory(QStringLiteral("/audio/books/x"), false), -1);
    EXPECT_EQ(manager.IndexOfStartDirectory(QStringLiteral("/audio/books/"), false), 1);
    EXPECT_EQ(manager.GetStartDirectoryOf(QStringLiteral("/music/a/b")), QStringLiteral("/music"));
    // "/musical" begins with the letters of "/music" but is a different folder, so a match has to
    // end at a path separator.
    EXPECT_EQ(manager.FindStartDirectory(QStringLiteral("/musical")), QString());
    // A start directory counts as lying in itself, and the next check shows that upper and lower
    // case differ.
    EXPECT_TRUE(manager.IsInStartDirectory(QStringLiteral("/music")));
    EXPECT_FALSE(manager.IsInStartDirectory(QStringLiteral("/Music/a")));
}

TEST(StartDirectories, DeleteAndExchangeIgnoreIndexesOutOfRange)
{
    TFileManager manager(0);
    manager.AddStartDirectory(QStringLiteral("/a"));
    manager.AddStartDirectory(QStringLiteral("/b"));
    manager.DeleteStartDirectory(5);
    // One bad index is enough to leave the list alone; the next call has two valid ones and swaps
    // them.
    manager.ExchangeStartDirectories(0, 7);
    manager.ExchangeStartDirectories(0, 1);
    EXPECT_EQ(startDirectories(manager), (QStringList {QStringLiteral("/b"), QStringLiteral("/a")}));
    // The list has two entries, so index 2 is just past the end and gives an empty string.
    EXPECT_EQ(manager.GetStartDirectory(2), QString());
}

TEST(StartDirectories, SaveAndLoadKeepTheListWithoutTrailingSlashes)
{
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StartDirectoriesTest"));
    settings.SetSection(QStringLiteral("Start Directories"));
    // The count covers the empty entry too. Loading skips that entry, so "/more", stored under
    // "2", ends up at index 1.
    settings.WriteIntegerValue(QStringLiteral("Count"), 3);
    settings.WriteStringValue(QStringLiteral("0"), QStringLiteral("/music/"));
    settings.WriteStringValue(QStringLiteral("1"), QString());
    settings.WriteStringValue(QStringLiteral("2"), QStringLiteral("/more"));
    TFileManager loaded(0);
    loaded.LoadStartDirectories(settings);
    EXPECT_EQ(startDirectories(loaded), (QStringList {QStringLiteral("/music"), QStringLiteral("/more")}));

    // Two folders are saved over a stored list of three, and loading must give just those two
    // again.
    loaded.SaveStartDirectories(settings);
    TFileManager again(0);
    again.LoadStartDirectories(settings);
    EXPECT_EQ(startDirectories(again), startDirectories(loaded));
}

// "/removed" is in the manager's list but not in the settings, so it must be gone after loading,
// and "/kept" must not appear twice.
TEST(StartDirectories, LoadingReplacesTheListInsteadOfAppending)
{
    TkxIniFile settings(gRegistryRoot + QStringLiteral("\\StartDirectoriesReload"));
    TFileManager dialog(0);
    dialog.AddStartDirectory(QStringLiteral("/kept"));
    dialog.SaveStartDirectories(settings);
    TFileManager theater(0);
    theater.AddStartDirectory(QStringLiteral("/removed"));
    theater.AddStartDirectory(QStringLiteral("/kept"));
    theater.LoadStartDirectories(settings);
    EXPECT_EQ(startDirectories(theater), QStringList {QStringLiteral("/kept")});
}

TEST(GuessStartFolders, GroupsAlbumFoldersUnderCommonParents)
{
    struct Case {
        const char* name;
        QStringList albums;
        QStringList guessed;
    };
    // In the second row the abba albums share "/m/abba", but "/m/queen/jazz" has only "/m" in
    // common with them, so a single guess is left. In the third row the common folder would be the
    // root, so two guesses remain.
    const Case cases[] = {
        {"one artist's albums", {"/m/abba/arrival", "/m/abba/gold"}, {"/m/abba"}},
        {"artists side by side climb to their common folder",
         {"/m/abba/arrival", "/m/abba/gold", "/m/queen/jazz"},
         {"/m"}},
        {"never up to the root", {"/m/a", "/n/b"}, {"/m", "/n/b"}},
        {"unsorted input is sorted first", {"/m/b/x", "/m/a/x"}, {"/m"}},
        {"nothing for no albums", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GuessStartFolders(c.albums), c.guessed);
    }
}

// The 101 folders from 000 to 100 join at "/m/big". Being over a hundred, the group does not climb
// on to "/m", and "/m/small/x" stays a guess of its own.
TEST(GuessStartFolders, AGroupOfMoreThanAHundredFoldersStopsClimbing)
{
    QStringList albums;
    for (int i = 0; i < 101; ++i)
        albums.append(QStringLiteral("/m/big/%1").arg(i, 3, 10, QLatin1Char('0')));
    albums.append(QStringLiteral("/m/small/x"));
    EXPECT_EQ(GuessStartFolders(albums),
              (QStringList {QStringLiteral("/m/big"), QStringLiteral("/m/small/x")}));
}

TEST(GuessStartFolders, MoreThanThirtyGroupsAreGroupedOnceMore)
{
    QStringList albums;
    // Forty top-level folders, each its own group at first; the second pass may climb to the
    // root, as the first pass never does.
    for (int i = 0; i < 40; ++i)
        albums.append(QStringLiteral("/d%1/music/album").arg(i, 2, 10, QLatin1Char('0')));
    // The paths from "/d00" to "/d39" share nothing but the root. The forty groups of the first
    // pass exceed thirty, so the second pass runs and joins them there.
    EXPECT_EQ(GuessStartFolders(albums), QStringList {QStringLiteral("/")});
}
