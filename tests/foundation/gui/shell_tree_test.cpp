#include "foundation/gui/shell_tree.h"

#include "tests/support/temp_env.h"

#include <QDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

class ShellTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = zv::test::TempEnv::root() + QStringLiteral("/shell-tree");
        QDir(root).removeRecursively();
        for (const char* folder : {"/music/rock/old", "/music/jazz", "/music/.hidden", "/other"})
            ASSERT_TRUE(QDir().mkpath(root + QString::fromLatin1(folder)));
    }
    void TearDown() override { QDir(root).removeRecursively(); }

    QString root;
    TShellTree tree {nullptr};
};

}  // namespace

TEST_F(ShellTreeTest, SelectingAPathExpandsDownToItAndLeavesHiddenFoldersOut)
{
    int changes = 0;
    tree.OnChange = [&](vcl::TComponent*) { ++changes; };
    tree.SetRoots({root + QStringLiteral("/music"), root});
    ASSERT_TRUE(tree.SelectPath(root + QStringLiteral("/music/rock/old/")));
    EXPECT_EQ(tree.SelectedPath(), root + QStringLiteral("/music/rock/old"));
    EXPECT_EQ(changes, 1);
    // The deepest top folder holding the path was taken, so "other" below the second root
    // is not listed yet.
    EXPECT_EQ(
        tree.ListedPaths(),
        (QStringList {root + QStringLiteral("/music"), root + QStringLiteral("/music/jazz"),
                      root + QStringLiteral("/music/rock"), root + QStringLiteral("/music/rock/old"), root}));
    EXPECT_FALSE(tree.SelectPath(root + QStringLiteral("/music/missing")));
    EXPECT_FALSE(tree.SelectPath(QStringLiteral("/proc/../nowhere-at-all")));
    EXPECT_EQ(tree.SelectedPath(), root + QStringLiteral("/music/rock/old"));
}

TEST_F(ShellTreeTest, RefreshListsNewFoldersAndAppliesTheRowLook)
{
    tree.SetRoots({root});
    ASSERT_TRUE(tree.Expand(root));
    tree.OnRowLook = [&](const QString& path, TShellRowLook& look) {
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
    EXPECT_EQ(tree.Tree()->topLevelItem(0)->child(0)->font(0).bold(), true);
}
