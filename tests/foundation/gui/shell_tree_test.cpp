/*
 * Drives a folder tree control over real folders and checks which rows it lists, what it selects
 * and what it reports. The fixture makes the same small folder set before each test and removes it
 * afterwards. Each test gives the tree its top folders, acts on the tree or on the disk, and then
 * reads paths, rows and callback counters back. One test steps the change delay with a fake clock,
 * and another pumps disk changes by hand, so both decide themselves when the tree gets to react.
 */
#include "foundation/gui/shell_tree.h"

#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/prompt.h"
#include "tests/support/temp_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QStandardPaths>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ShellTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the folder first removes what a run that stopped before TearDown may have left,
        // since one leftover folder would change the exact row lists compared below.
        root = zv::test::TempEnv::root() + QStringLiteral("/shell-tree");
        QDir(root).removeRecursively();
        // mkpath makes the parents too, so "/music/rock/old" also gives music and rock. The dotted
        // folder exists only to be missing from the listings.
        for (const char* folder : {"/music/rock/old", "/music/jazz", "/music/.hidden", "/other"})
            ASSERT_TRUE(QDir().mkpath(root + QString::fromLatin1(folder)));
    }
    void TearDown() override { QDir(root).removeRecursively(); }

    QString root;
    // Built together with the fixture, so before SetUp makes the folders. It gets its top folders
    // only inside a test, when they exist on disk.
    TShellTree tree {nullptr};
};

}  // namespace

TEST_F(ShellTreeTest, SelectingAPathExpandsDownToItAndLeavesHiddenFoldersOut)
{
    int changes = 0;
    tree.OnChange = [&](vcl::TComponent*) { ++changes; };
    // The first top folder lies inside the second, so the path selected next fits both of them.
    tree.SetRoots({root + QStringLiteral("/music"), root});
    // The trailing slash is dropped: the selected path is compared without it.
    ASSERT_TRUE(tree.SelectPath(root + QStringLiteral("/music/rock/old/")));
    EXPECT_EQ(tree.SelectedPath(), root + QStringLiteral("/music/rock/old"));
    // With no delay set the change is already reported when SelectPath returns, and once for the
    // whole way down, not once for each level opened.
    EXPECT_EQ(changes, 1);
    // The deepest top folder holding the path was taken, so "other" below the second root
    // is not listed yet.
    EXPECT_EQ(
        tree.ListedPaths(),
        (QStringList {root + QStringLiteral("/music"), root + QStringLiteral("/music/jazz"),
                      root + QStringLiteral("/music/rock"), root + QStringLiteral("/music/rock/old"), root}));
    // A failed selection returns false and leaves the earlier one standing, which the last check
    // of this test confirms.
    EXPECT_FALSE(tree.SelectPath(root + QStringLiteral("/music/missing")));
    // Cleaned up, this path is "/nowhere-at-all", which lies below neither top folder.
    EXPECT_FALSE(tree.SelectPath(QStringLiteral("/proc/../nowhere-at-all")));
    EXPECT_EQ(tree.SelectedPath(), root + QStringLiteral("/music/rock/old"));
}

TEST_F(ShellTreeTest, RefreshListsNewFoldersAndAppliesTheRowLook)
{
    tree.SetRoots({root});
    ASSERT_TRUE(tree.Expand(root));
    // Set after the rows were listed, so the rows that already exist can get their look only from
    // the Refresh below.
    tree.OnRowLook = [&](const QString& path, TShellRowLook& look) {
        // Bold and colour follow from the flags, so one test on the path yields two looks that
        // differ in all three fields.
        look.Flags = path.endsWith(QLatin1String("music")) ? 17 : 1;
        look.Bold = look.Flags == 17;
        look.FontColor = look.Bold ? vcl::clNavy : vcl::clNone;
    };
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/new")));
    tree.Refresh();
    EXPECT_TRUE(tree.ListedPaths().contains(root + QStringLiteral("/new")));
    const TShellRowLook music = tree.RowLook(root + QStringLiteral("/music"));
    EXPECT_EQ(music.Flags, 17);
    EXPECT_TRUE(music.Bold);
    EXPECT_EQ(music.FontColor, vcl::clNavy);
    const TShellRowLook other = tree.RowLook(root + QStringLiteral("/other"));
    EXPECT_EQ(other.Flags, 1);
    EXPECT_FALSE(other.Bold);
    EXPECT_EQ(other.FontColor, vcl::clNone);
    // The look has to reach the item that is drawn, not just the answer of RowLook. Rows are
    // sorted by name, so below root the order is music, new, other, and child 0 is music.
    EXPECT_EQ(tree.Tree()->topLevelItem(0)->child(0)->font(0).bold(), true);
}

TEST_F(ShellTreeTest, TheChangeComesAfterTheDelayOnceForAQuickRunOfSelections)
{
    // The tree's delay runs on this clock, so the test can stop one unit before it ends without
    // really waiting.
    vcl::FakeClock clock;
    int changes = 0;
    QString changedTo;
    tree.OnChange = [&](vcl::TComponent*) {
        ++changes;
        // Read inside the callback, to show that the selection reported is the one current when
        // the delay ends, not the one that started it.
        changedTo = tree.SelectedPath();
    };
    tree.SetChangeDelay(60);
    tree.SetRoot(root);
    ASSERT_TRUE(tree.SelectPath(root + QStringLiteral("/music/jazz")));
    clock.Advance(59);
    EXPECT_EQ(changes, 0);
    // The first selection at 0 would report at 60. This one comes at 59 and moves the report to 59
    // + 60 = 119, so nothing is heard at 118 and one change at 119.
    ASSERT_TRUE(tree.SelectPath(root + QStringLiteral("/music/rock")));  // restarts the delay
    clock.Advance(59);
    EXPECT_EQ(changes, 0);
    clock.Advance(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(changedTo, root + QStringLiteral("/music/rock"));
    // Shows that the first selection left no second report waiting.
    clock.Advance(1000);
    EXPECT_EQ(changes, 1);
}

TEST_F(ShellTreeTest, EveryListingAsksTheAddItemTestBetweenFillStartAndComplete)
{
    QStringList events;
    tree.OnFillStart = [&](vcl::TComponent*) { events << QStringLiteral("start"); };
    tree.OnFillComplete = [&](vcl::TComponent*) { events << QStringLiteral("complete"); };
    tree.OnAddItem = [&](const QString& path) {
        // Cuts off the temporary folder, so "<root>/music/jazz" is logged as "/music/jazz". The
        // path is logged before the answer is given, so a refused folder shows up in the events
        // too.
        events << path.mid(root.size());
        return !path.endsWith(QLatin1String("/jazz"));
    };
    tree.SetRoot(root + QStringLiteral("/music/"));
    EXPECT_EQ(tree.Root(), root + QStringLiteral("/music"));
    EXPECT_EQ(tree.Roots(), QStringList {root + QStringLiteral("/music")});
    ASSERT_TRUE(tree.Expand(root + QStringLiteral("/music")));
    EXPECT_TRUE(tree.IsExpanded(root + QStringLiteral("/music")));
    // The first start and complete come from SetRoot, which lists the top folder without asking
    // about it. Expand causes the second pair, with one question for each subfolder in name order.
    // The hidden folder is not even asked about.
    EXPECT_EQ(events, (QStringList {"start", "complete", "start", "/music/jazz", "/music/rock", "complete"}));
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/jazz")), nullptr);
    EXPECT_NE(tree.FindRow(root + QStringLiteral("/music/rock")), nullptr);
    // Paths compare exactly.
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/Music/rock")), nullptr);
    EXPECT_FALSE(tree.SelectPath(root + QStringLiteral("/music/Rock")));

    // A folder that is not on disk yields no top folder at all, and the earlier one does not stay
    // behind.
    tree.SetRoot(root + QStringLiteral("/missing"));
    EXPECT_TRUE(tree.Roots().isEmpty());
}

TEST_F(ShellTreeTest, NewFoldersAndRenamesNeverTakeAnExistingName)
{
    vcl::ScriptedPrompt prompt;
    tree.SetRoot(root);
    ASSERT_TRUE(tree.SelectPath(root + QStringLiteral("/music")));
    // Takes the default name on disk, so that CreateNewFolder has to move on to "New Folder (2)".
    // The new folder goes below the selected one and becomes the selection itself.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/music/New Folder")));
    const QString made = tree.CreateNewFolder();
    EXPECT_EQ(made, root + QStringLiteral("/music/New Folder (2)"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(tree.SelectedPath(), made);

    // A rename onto a taken name is refused and changes nothing on disk.
    ASSERT_TRUE(QFile(root + QStringLiteral("/music/jazz/keep.txt")).open(QIODevice::WriteOnly));
    // Lists "old" below rock, so that there is a child row whose path must follow the rename.
    ASSERT_TRUE(tree.Expand(root + QStringLiteral("/music/rock")));
    // The refused names are one already taken, an empty one, one with a separator and the parent
    // folder. They are tried on the folder just made, and only "blues" is applied to rock.
    const struct {
        const char* name;
        bool renamed;
    } cases[] = {{"jazz", false}, {"", false}, {"a/b", false}, {"..", false}, {"blues", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = c.renamed ? root + QStringLiteral("/music/rock") : made;
        EXPECT_EQ(tree.RenameFolder(from, QString::fromLatin1(c.name)), c.renamed);
    }
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/music/jazz/keep.txt")));
    EXPECT_TRUE(QFileInfo(made).isDir());
    // The renamed row keeps its rows below, with their new paths.
    EXPECT_NE(tree.FindRow(root + QStringLiteral("/music/blues/old")), nullptr);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/music/blues/old")).isDir());
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/rock")), nullptr);

    // Editing the caption in place renames; a taken name puts the caption back and says so.
    QTreeWidgetItem* row = tree.FindRow(made);
    ASSERT_NE(row, nullptr);
    // Setting the text acts like an edit by the user: the tree handles it before setText returns,
    // so the next line already sees the old caption again.
    row->setText(0, QStringLiteral("jazz"));
    EXPECT_EQ(row->text(0), QStringLiteral("New Folder (2)"));
    // One message in total, so the names refused by RenameFolder above asked nothing, and putting
    // the caption back did not count as another edit.
    ASSERT_EQ(prompt.Asked().size(), 1u);
    EXPECT_TRUE(prompt.Asked()[0].text.contains(QStringLiteral("\"jazz\"")));
    row->setText(0, QStringLiteral("Singles"));
    // The same row is found under the new path, so it was renamed in place and pointers to it stay
    // valid.
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/Singles")), row);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/music/Singles")).isDir());
    EXPECT_FALSE(QFileInfo::exists(made));
}

TEST_F(ShellTreeTest, FoldersMadeRemovedOrRenamedOnDiskReachTheTreeRowByRow)
{
    tree.SetRoot(root);
    ASSERT_TRUE(tree.Expand(root + QStringLiteral("/music")));
    QTreeWidgetItem* jazz = tree.FindRow(root + QStringLiteral("/music/jazz"));
    ASSERT_NE(jazz, nullptr);
    // Changes may arrive spread over several reads, so the counts are added up until the expected
    // number is reached or 20 rounds have passed. Too many changes fail as well as too few. The
    // ASSERT leaves only this lambda, and the test itself goes on.
    const auto pump = [&](int changes) {
        int read = 0;
        for (int round = 0; round < 20 && read < changes; ++round)
            read += tree.PumpDiskChanges(500);
        ASSERT_EQ(read, changes);
    };

    ASSERT_TRUE(QDir().mkdir(root + QStringLiteral("/music/blues")));
    pump(1);
    EXPECT_NE(tree.FindRow(root + QStringLiteral("/music/blues")), nullptr);
    ASSERT_TRUE(QDir().rename(root + QStringLiteral("/music/blues"), root + QStringLiteral("/music/soul")));
    // A rename is read as two changes, one for the name that goes and one for the name that comes.
    pump(2);
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/blues")), nullptr);
    EXPECT_NE(tree.FindRow(root + QStringLiteral("/music/soul")), nullptr);
    ASSERT_TRUE(QDir().rmdir(root + QStringLiteral("/music/soul")));
    pump(1);
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/soul")), nullptr);
    // A file is no folder row; rows of other folders stay the same rows.
    ASSERT_TRUE(QFile(root + QStringLiteral("/music/notes.txt")).open(QIODevice::WriteOnly));
    // Making the file is read as two changes, and neither may add a row.
    pump(2);
    EXPECT_EQ(tree.FindRow(root + QStringLiteral("/music/jazz")), jazz);
    EXPECT_EQ(tree.ListedPaths(),
              (QStringList {root, root + QStringLiteral("/music"), root + QStringLiteral("/music/jazz"),
                            root + QStringLiteral("/music/rock"), root + QStringLiteral("/other")}));
}

TEST_F(ShellTreeTest, APlaceGivesTheTopFoldersAndFocusIsReported)
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    ASSERT_TRUE(QDir().mkpath(desktop + QStringLiteral("/Mixes")));
    tree.SetRootPlace(TPlaceKind::Desktop);
    EXPECT_EQ(tree.RootPlace(), TPlaceKind::Desktop);
    // A place is not a path, so Root stays empty while Roots gives the folder that the place
    // stands for.
    EXPECT_EQ(tree.Root(), QString());
    EXPECT_EQ(tree.Roots(), QStringList {QDir::cleanPath(desktop)});
    EXPECT_TRUE(tree.SelectPath(desktop + QStringLiteral("/Mixes")));
    tree.SetRootPlace(TPlaceKind::Computer);
    ASSERT_GE(tree.Roots().size(), 2);
    EXPECT_EQ(tree.Roots().first(), QDir::cleanPath(QDir::homePath()));
    EXPECT_TRUE(tree.Roots().contains(QStringLiteral("/")));
    QDir(desktop).removeRecursively();

    int focused = 0;
    tree.OnReceiveFocus = [&](vcl::TComponent*) { ++focused; };
    QFocusEvent focusIn(QEvent::FocusIn);
    // sendEvent delivers before it returns, so the counter can be read at once and no window needs
    // the real focus.
    QCoreApplication::sendEvent(tree.Tree(), &focusIn);
    EXPECT_EQ(focused, 1);
}
