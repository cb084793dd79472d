/*
 * Drives TopMenuCommand against a host that turns the actions it is asked for into lines of a
 * string list, so a test compares the whole sequence of calls at once. Questions put to the host,
 * such as the scanned folder or whether the theater is visible, are answered from fixed values or
 * fields and leave no line. A new host is made for each case, which keeps one command's lines out
 * of the next one's log.
 */
#include "theater/window/menus/top_menu_commands.h"

#include "theater/window/base/commands.h"

#include <gtest/gtest.h>

#include <QStringList>

// The top-menu command table on a recording host: each number reaches its action (menus open
// below the element), unknown numbers do nothing, and the mini player's show/hide brings up a
// theater it cannot hide.

namespace {

class RecordingTopMenuHost : public TTopMenuHost {
public:
    QStringList Log;
    bool Visible = true;
    // A refused post is still logged, so the refusal case expects the post line first and "bring
    // up" after it.
    bool PostAccepted = true;

    void ExitTheater() override { Log << QStringLiteral("exit"); }
    void MinimizeApplication() override { Log << QStringLiteral("minimize"); }
    void OpenTopMenu(TTopMenuKind menu, vcl::TPoint at) override
    {
        // The number of the menu kind is the index here, so the names must stand in the order of
        // TTopMenuKind's values 0 to 3; a reordered enum would log the wrong menu.
        static const char* names[] = {"Files", "Options", "Help", "View"};
        Log << QStringLiteral("menu %1 %2,%3").arg(QLatin1String(names[int(menu)])).arg(at.x()).arg(at.y());
    }
    void ShowStudio() override { Log << QStringLiteral("studio"); }
    void ShowAbout() override { Log << QStringLiteral("about"); }
    void HideInTray() override { Log << QStringLiteral("tray"); }
    void ToggleAlbumArtSearchPanel() override { Log << QStringLiteral("art search"); }
    void ToggleMiniMode() override { Log << QStringLiteral("mini"); }
    void ShowSkinsMenu() override { Log << QStringLiteral("skins"); }
    void ShowToGo() override { Log << QStringLiteral("to go"); }
    void ToggleAutoHidePlaylist() override { Log << QStringLiteral("auto-hide"); }
    void OpenLibraryManager(const QString& folder) override { Log << QStringLiteral("library ") + folder; }
    // Command 31 is expected to pass this folder on, which is why its log line ends in the same
    // path.
    QString ScannedFolder() const override { return QStringLiteral("/music/new"); }
    bool TheaterVisible() const override { return Visible; }
    bool PostToTheater(int code) override
    {
        Log << QStringLiteral("post %1").arg(code);
        return PostAccepted;
    }
    void BringUpTheater() override { Log << QStringLiteral("bring up"); }
    // The id becomes part of the text, so the message logged for command 98 proves which two texts
    // were fetched and in which order.
    QString HelpText(int id) const override { return QStringLiteral("text%1").arg(id); }
    void ShowMessage(const QString& text, const QString&) override
    {
        Log << QStringLiteral("message ") + text;
    }
    void OpenUrl(const QString& address) override { Log << QStringLiteral("url ") + address; }
    void EnterQuickHelp() override { Log << QStringLiteral("quick help"); }
    void OpenHelpDocument() override { Log << QStringLiteral("help document"); }
};

TEST(TopMenuCommands, EachNumberRunsItsActionAndMenusOpenBelowTheElement)
{
    // The edges differ so that a mixed-up corner would show: the menus are expected at 99,26, one
    // pixel left of the left edge 100 and one below the bottom edge 25.
    const vcl::TRect elem = vcl::Rect(100, 5, 160, 25);
    struct Case {
        int command;
        QStringList log;
    };
    const Case cases[] = {
        {1, {"exit"}},
        {2, {"minimize"}},
        {3, {"menu Files 99,26"}},
        {4, {"studio"}},
        {5, {"about"}},
        {8, {"menu Options 99,26"}},
        {10, {"menu Help 99,26"}},
        {11, {"tray"}},
        {12, {"art search"}},
        {13, {"mini"}},
        {14, {"skins"}},
        {15, {"to go"}},
        {20, {"menu View 99,26"}},
        {30, {"auto-hide"}},
        {31, {"library /music/new"}},
        {98, {"message text793\n\ntext794", "url " + OnlineHelpAddress()}},
        {99, {"quick help"}},
        {100, {"help document"}},
        {101, {"about"}},
        {102, {"url " + ProductPageAddress()}},
    };
    for (const Case& c : cases) {
        RecordingTopMenuHost host;
        EXPECT_TRUE(TopMenuCommand(c.command, elem, host)) << c.command;
        EXPECT_EQ(host.Log, c.log) << c.command;
    }
    // These numbers lie in the gaps between the known commands and just past them; both the false
    // result and the empty log matter, since a caller can only tell an unknown number by the
    // result.
    for (int unknown : {0, 6, 7, 9, 16, 21, 32, 42, 97, 103}) {
        RecordingTopMenuHost host;
        EXPECT_FALSE(TopMenuCommand(unknown, elem, host)) << unknown;
        EXPECT_TRUE(host.Log.isEmpty()) << unknown;
    }
}

TEST(TopMenuCommands, TheMiniPlayersTriangleHidesAVisibleTheaterAndBringsUpAnyOther)
{
    struct Case {
        bool visible;
        bool posted;
        QStringList log;
    };
    // Built from the constant itself, so a renumbered command does not break the expectation.
    const QString hide = QStringLiteral("post %1").arg(theater_commands::cmdHideInTray);
    const Case cases[] = {
        {true, true, {hide}},
        {false, true, {"bring up"}},  // minimised or hidden: shown, not hidden again
        {true, false, {hide, "bring up"}},  // the theater went meanwhile
    };
    for (int command : {TopMenu::kMiniShowTheater, TopMenu::kMiniShowTheater2})
        for (const Case& c : cases) {
            RecordingTopMenuHost host;
            host.Visible = c.visible;
            host.PostAccepted = c.posted;
            TopMenuCommand(command, vcl::Rect(0, 0, 10, 10), host);
            EXPECT_EQ(host.Log, c.log) << command << " " << c.visible << c.posted;
        }
}

}  // namespace
