/*
 * Checks small helpers for menus, monitors, rectangles, control placement, text and starting
 * programs. The tests share no state and mostly compare a helper's result with numbers worked out
 * by hand. Where a result depends on the monitors, fake screens with fixed bounds stand in for the
 * real ones. The last test starts a real script and waits for the log it writes, to see what a
 * launched program receives.
 */
#include "foundation/gui/window_helpers.h"
#include "foundation/text/xrect.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/list_controls.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/std_controls.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/test_font.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using namespace vcl;

// A menu from a pattern: "-" a separator, "h" a hidden item, any other letter a visible item.
QString tidied(const QString& pattern)
{
    // Builds the menu, tidies it and joins the captions still visible, so the expected result can
    // be written as a plain string.
    TMenuItem root(nullptr);
    for (const QChar c : pattern) {
        TMenuItem* item = AddMenuItem(&root, c == QLatin1Char('-') ? QStringLiteral("-") : QString(c), 0, {});
        item->SetVisible(c != QLatin1Char('h'));
    }
    TidyMenuSeparators(&root, false);
    QString shown;
    for (int i = 0; i < root.Count(); ++i)
        if (root.Items(i)->Visible())
            shown += root.Items(i)->Caption();
    return shown;
}

TEST(MenuHelpers, TidySeparators)
{
    // In "-a--b-" the leading line, one of the middle pair and the trailing line go, which leaves
    // "a-b". In "a-h-b" the item between the two lines is hidden, so they count as neighbours and
    // one of them goes.
    const struct {
        const char* menu;
        const char* shown;
    } cases[] = {
        {"-a--b-", "a-b"}, {"---", ""}, {"a-h-b", "a-b"}, {"a-b", "a-b"}, {"ab--", "ab"}, {"a-hh", "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tidied(QString::fromLatin1(c.menu)), QString::fromLatin1(c.shown)) << c.menu;
}

TEST(MenuHelpers, TidyDescendsAndShowSeparatorsUndoes)
{
    TPopupMenu popup(nullptr);
    TMenuItem* sub = AddMenuItem(popup.Items(), QStringLiteral("sub"), 1, {});
    TMenuItem* line = AddMenuItem(sub, QStringLiteral("-"), 0, {});
    AddMenuItem(sub, QStringLiteral("x"), 0, {});
    // The menu passed in is also returned, so the call can stand where the menu itself is
    // expected.
    EXPECT_EQ(TidyPopupMenuSeparators(&popup, true), &popup);
    EXPECT_FALSE(line->Visible()) << "leading separator of the sub-menu";
    ShowMenuSeparators(popup.Items(), false);
    EXPECT_FALSE(line->Visible()) << "not recursive";
    ShowMenuSeparators(popup.Items(), true);
    EXPECT_TRUE(line->Visible());
}

TEST(MenuHelpers, AddMenuItemAppendsOrInserts)
{
    TMenuItem root(nullptr);
    int clicked = 0;
    TMenuItem* a = AddMenuItem(&root, QStringLiteral("a"), 1, [&](TComponent*) { ++clicked; });
    // The last argument is the position to insert at. Left out, as for "a", the item goes to the
    // end, so "b" at 0 pushes "a" to 1.
    TMenuItem* b = AddMenuItem(&root, QStringLiteral("b"), 2, {}, 0);
    EXPECT_EQ(root.Items(0), b);
    EXPECT_EQ(root.Items(1), a);
    EXPECT_EQ(a->Owner(), &root);
    EXPECT_EQ(a->Tag, 1);
    a->Click();
    EXPECT_EQ(clicked, 1);
}

TEST(Monitors, PointsEdgesAndWidths)
{
    // Bounds takes left, top, width and height, so the second monitor starts at x = 1920, just
    // where the first one ends.
    FakeScreens screens({Bounds(0, 0, 1920, 1080), Bounds(1920, 0, 1280, 1024)});
    EXPECT_EQ(MonitorAtPoint(0, 500).MonitorNum, 0) << "the left edge of the primary: the first monitor";
    // x = 1920 is the right edge of one monitor and the left edge of the other. Neither claims it,
    // and a point without a monitor falls back to the first.
    EXPECT_EQ(MonitorAtPoint(1920, 500).MonitorNum, 0) << "an edge belongs to no monitor";
    EXPECT_EQ(MonitorAtPoint(2000, 500).MonitorNum, 1);
    EXPECT_EQ(TotalMonitorWidth(), 3200);
}

TEST(Rectangles, Helpers)
{
    EXPECT_TRUE(RectsIntersect(Rect(0, 0, 10, 10), Rect(9, 9, 20, 20)));
    EXPECT_FALSE(RectsIntersect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10))) << "touching is not overlapping";
    TRect r = Rect(10, 10, 20, 20);
    // Changes the rectangle in place and returns the result too: 10 - 2 = 8 and 10 - 3 = 7 on one
    // side, 20 + 2 = 22 and 20 + 3 = 23 on the other.
    EXPECT_EQ(InflateRectBy(r, 2, 3), Rect(8, 7, 22, 23));
    EXPECT_EQ(r, Rect(8, 7, 22, 23));
    // The outer rectangle is 101 by 51, so left is (101 - 20) / 2 = 40 and top is (51 - 10) / 2 =
    // 20, both rounded down. The result is relative to the outer rectangle, so its offset of 100
    // is not added.
    EXPECT_EQ(CenterRectIn(Rect(100, 100, 201, 151), Bounds(0, 0, 20, 10)), Bounds(40, 20, 20, 10));
    TXRect x;
    // The right edge is 10 + 5 = 15, where QRect::right() would give 14. The centre rounds halves
    // up: 12.5 becomes 13 and 23.5 becomes 24.
    x.SetRect(QRect(10, 20, 5, 7));
    EXPECT_EQ(x.GetRight(), 15);
    EXPECT_EQ(x.GetBottom(), 27);
    EXPECT_EQ(x.GetCenter(), QPoint(13, 24));
}

TEST(Controls, CenterControl)
{
    FakeScreens screens({Bounds(0, 0, 800, 600)});
    TForm parent(nullptr);
    parent.SetClientSize(400, 300);
    TPanel panel(&parent);
    panel.SetParent(&parent);
    panel.SetBounds(5, 5, 100, 50);
    // The last two flags choose the horizontal and the vertical direction. Left becomes (400 -
    // 100) / 2 = 150.
    CenterControl(&parent, &panel, true, true, false);
    EXPECT_EQ(panel.Left(), 150);
    EXPECT_EQ(panel.Top(), 5) << "vertical not asked";
    TForm wide(nullptr);
    wide.SetBounds(0, 0, 1000, 100);
    // Without a parent the screen is used, so top is (600 - 100) / 2 = 250. For a form that is too
    // wide, left takes the whole difference of -200, not half of it, so the right edges meet.
    CenterControl(nullptr, &wide, false, true, true);
    EXPECT_EQ(wide.Left(), 800 - 1000) << "wider than the screen: negative";
    EXPECT_EQ(wide.Top(), 250);
}

TEST(Controls, ScrollNodeIntoView)
{
    TForm form(nullptr);
    TTreeView tree(&form);
    tree.SetParent(&form);
    tree.SetBounds(0, 0, 200, 100);
    form.Show();
    std::vector<TTreeNode*> nodes;
    for (int i = 0; i < 40; ++i)
        nodes.push_back(tree.Add(nullptr, QStringLiteral("node %1").arg(i)));
    QApplication::processEvents();
    ScrollNodeIntoView(&tree, nodes[30], false);
    // The number of whole rows that fit, counting a row as the text height plus 2. If 5 fit,
    // showing node 30 scrolls to 26, and rows 26 to 30 are visible.
    const int rows = tree.Height() / (tree.TextHeight(QStringLiteral("HeigypIT")) + 2);
    EXPECT_EQ(tree.ScrollPos(), 30 - rows + 1) << "the node is the last visible row";
    // Node 2 now lies above the visible part, and scrolling up puts it in the first row instead of
    // the last.
    ScrollNodeIntoView(&tree, nodes[2], false);
    EXPECT_EQ(tree.ScrollPos(), 2);
}

TEST(Texts, MaxTextWidthAndErrorTexts)
{
    ASSERT_FALSE(zv::test::loadTestFont().isEmpty());
    TBitmap bitmap(10, 10);
    EXPECT_EQ(MaxTextWidth(bitmap.Canvas(), {}), 0);
    EXPECT_EQ(
        MaxTextWidth(bitmap.Canvas(), {QStringLiteral("a"), QStringLiteral("Hello"), QStringLiteral("b")}),
        bitmap.Canvas().TextWidth(QStringLiteral("Hello")));
    EXPECT_EQ(SystemErrorText(2), QStringLiteral("No such file or directory"));
}

TEST(Launch, CommandTemplatesSplitOnceBeforeTheFileGoesIn)
{
    qputenv("ZV_PLAYER_DIR", "/opt/player");
    // The spaces and quotes would break the name into pieces if it were put into the command
    // before the split.
    const QString file = QStringLiteral("/music/My Song \"live\".mp3");
    // Quotes keep a program path with spaces together, %NAME% is filled from the environment, and
    // %1 is replaced even inside a longer argument. Without %1 the file is added as the last
    // argument.
    const struct {
        const char* command;
        QStringList expected;
    } cases[] = {
        {"\"/opt/My Player/play\" \"%1\"", {QStringLiteral("/opt/My Player/play"), file}},
        {"/usr/bin/play", {QStringLiteral("/usr/bin/play"), file}},
        {"%ZV_PLAYER_DIR%/play --enqueue=%1",
         {QStringLiteral("/opt/player/play"), QStringLiteral("--enqueue=") + file}},
        {"/usr/bin/play --queue %1 --now",
         {QStringLiteral("/usr/bin/play"), QStringLiteral("--queue"), file, QStringLiteral("--now")}},
        {"ab", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLineArguments(QString::fromLatin1(c.command), file), c.expected) << c.command;
}

TEST(Launch, AFileNameReachesThePlayerAsOneArgumentThroughNoShell)
{
    // A fake player that writes each argument it gets on a line of its own.
    const QString dir = QFileInfo(zv::test::writeFile(QStringLiteral("launch/.keep"), "")).absolutePath();
    const QString log = dir + QStringLiteral("/args.txt");
    // The script collects its lines in a ".part" file and renames that at the end, so once the log
    // exists it is complete and the wait below cannot read half of it.
    const QString player = zv::test::writeFile(QStringLiteral("launch/player.sh"),
                                               "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> \""
                                                   + log.toUtf8() + ".part\"; done\nmv \"" + log.toUtf8()
                                                   + ".part\" \"" + log.toUtf8() + "\"\n");
    QFile::setPermissions(player, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Read by a shell, this name would end the quoting and run "touch X", so a file X would give
    // it away.
    const QString song = zv::test::writeFile(QStringLiteral("launch/a \"b\";$(touch X).mp3"), "ID3");
    RunCommandLine(0, QStringLiteral("\"") + player + QStringLiteral("\" \"%1\""), song);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return QFile::exists(log); }));
    EXPECT_EQ(zv::test::readLines(log), QStringList({song}));
    // X would appear beside the script or in the current folder, depending on where the command
    // ran, so both are checked.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/X")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("X")));
}

}  // namespace
