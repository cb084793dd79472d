// The mini player's ways out, offscreen through the real window: its options menu opened by the
// command the strip's painted options square carries, with "Close Theater on Exit" and the two
// exit items; the strip's painted close cross; and a close by the window system. The theater is stood in for by a window
// of the theater's class in this process (shown, minimised, hidden in the tray, or none), which
// records the close commands it is sent; the question goes through the scripted prompt.

#include "theater/window/frm_images/frm_images.h"

#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/support/event_pump.h"
#include "tests/support/library_host.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/frm_images/mini_player_form.h"
#include "theater/window/menus/menus.h"
#include "theater/window/menus/top_menu_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using zv::test::pumpUntil;

const QString kExitOptionSection = QStringLiteral("MiniPlayer");
const QString kHiddenTheaterQuestion
    = QStringLiteral("Zorvane is hidden in Tray, do you want to close it now ?");
constexpr win::WPARAM kTheaterCloseCode = 1001;
// Posted to the stand-in theater after the close: the mini player's posts came before it.
constexpr win::WPARAM kAfterCloseSentinel = 4242;

enum class ExitTheaterState { None, Visible, Minimized, InTray };
enum class ExitWay { ExitMiniPlayer, ExitAll, CloseCross, WindowSystem };

class FrmImagesExitTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        gSettings->WriteSectionBool(kExitOptionSection, QStringLiteral("ExitTheaterOnClose"), false);
    }
    void TearDown() override { endRow(); }

    // What one row made goes; the option the closing mini player stored is off again.
    void endRow()
    {
        mini.reset();
        if (theater)
            win::DestroyWindow(theater);
        theater = 0;
        received.clear();
        prompt.MessageAnswers.clear();
        gSettings->WriteSectionBool(kExitOptionSection, QStringLiteral("ExitTheaterOnClose"), false);
    }

    void standInTheater(ExitTheaterState state)
    {
        if (state == ExitTheaterState::None)
            return;
        theater = win::CreateWindow(QStringLiteral("TfrmImages"), QStringLiteral("Zorvane - Theater"),
                                    [this](win::HWND, win::UINT msg, win::WPARAM wParam, win::LPARAM) {
                                        if (msg == gWmMessage)
                                            received.push_back(wParam);
                                        return win::LRESULT(0);
                                    });
        if (state == ExitTheaterState::Visible)
            win::ShowWindow(theater, win::SW_SHOW);
        else if (state == ExitTheaterState::Minimized)
            win::ShowWindow(theater, win::SW_MINIMIZE);
    }
    void openMini()
    {
        mini = std::make_unique<TfrmMiniPlayer>(QStringList {QStringLiteral("/MiniPlayer")});
        mini->Show();
        ASSERT_TRUE(pumpUntil([this] { return mini->FirstShowDone(); }));
        mini->RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }
    TMiniTopBar topBar() const { return MiniTopBarLayout(mini->ClientWidth(), gLineHeight, false, true); }
    // What a click on the top bar's cell runs: the command its painted element carries (the
    // window's own mouse rules for a press are the mouse tests').
    void runCellCommand(const vcl::TRect& cell)
    {
        const TElem* elem = gElemManager->FindTopElemAt(
            vcl::TPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
        ASSERT_NE(elem, nullptr);
        const int command = int(elem->Value);
        const vcl::TRect rect = elem->Rect;
        mini->TopMenuCommand(command, rect);
    }
    // The options menu opened from the strip's square; the item is chosen there (none: the
    // menu is dismissed).
    void chooseFromOptions(const QString& item)
    {
        const std::size_t asked = prompt.Asked().size();
        prompt.PopupAnswers.push_back(item);
        runCellCommand(topBar().Options);
        ASSERT_GT(prompt.Asked().size(), asked);
        ASSERT_EQ(prompt.Asked().at(asked).text, QStringLiteral("mnSkins"));
    }
    vcl::TMenuItem* optionsItem(const char* name) const
    {
        return mini->Parts().Menus()->mnSkins->Items()->FindByName(QLatin1String(name));
    }
    int questions() const
    {
        int count = 0;
        for (const auto& q : prompt.Asked())
            count += q.kind == QStringLiteral("message") && q.text == kHiddenTheaterQuestion;
        return count;
    }
    // The close commands the stand-in theater got from the mini player.
    int closeCommands()
    {
        if (!theater)
            return 0;
        win::PostMessage(theater, gWmMessage, kAfterCloseSentinel, 0);
        EXPECT_TRUE(
            pumpUntil([this] { return !received.empty() && received.back() == kAfterCloseSentinel; }));
        return int(std::count(received.begin(), received.end(), kTheaterCloseCode));
    }

    vcl::ScriptedPrompt prompt;
    std::unique_ptr<TFrmImages> mini;
    win::HWND theater = 0;
    std::vector<win::WPARAM> received;
};

// Each way out in each state: whether the question comes (only after an exit item, with "Close
// Theater on Exit" off and a theater that runs unseen), and how many close commands the theater
// gets. "Exit Theater" sends its own command first and then does not ask: the theater closes
// whatever the answer would be.
TEST_F(FrmImagesExitTest, TheMiniPlayersExitsAskAboutAHiddenTheaterOnlyWhenTheyLeaveItRunning)
{
    struct Row {
        const char* name;
        ExitWay way;
        bool closeTheaterOnExit;
        ExitTheaterState theater;
        int answer;  // to the question, when it comes
        bool asked;
        int commands;
    };
    const Row rows[] = {
        {"Exit Mini Player, theater in the tray, Yes", ExitWay::ExitMiniPlayer, false,
         ExitTheaterState::InTray, vcl::IDYES, true, 1},
        {"Exit Mini Player, theater in the tray, No", ExitWay::ExitMiniPlayer, false,
         ExitTheaterState::InTray, vcl::IDNO, true, 0},
        {"Exit Mini Player, theater minimised, Yes", ExitWay::ExitMiniPlayer, false,
         ExitTheaterState::Minimized, vcl::IDYES, true, 1},
        {"Exit Mini Player, theater shown", ExitWay::ExitMiniPlayer, false, ExitTheaterState::Visible,
         vcl::IDYES, false, 0},
        {"Exit Mini Player, no theater", ExitWay::ExitMiniPlayer, false, ExitTheaterState::None, vcl::IDYES,
         false, 0},
        {"Exit Mini Player, Close Theater on Exit", ExitWay::ExitMiniPlayer, true, ExitTheaterState::InTray,
         vcl::IDNO, false, 1},
        {"Exit Theater, theater shown", ExitWay::ExitAll, false, ExitTheaterState::Visible, vcl::IDNO, false,
         1},
        {"Exit Theater, theater in the tray", ExitWay::ExitAll, false, ExitTheaterState::InTray, vcl::IDNO,
         false, 1},
        {"the close cross, theater in the tray, Yes", ExitWay::CloseCross, false, ExitTheaterState::InTray,
         vcl::IDYES, true, 1},
        {"the window system's close, theater in the tray", ExitWay::WindowSystem, false,
         ExitTheaterState::InTray, vcl::IDYES, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        endRow();
        const int askedBefore = questions();
        standInTheater(row.theater);
        openMini();
        if (row.closeTheaterOnExit) {
            chooseFromOptions(QStringLiteral("mnExitTheaterOnClose"));
            ASSERT_TRUE(mini->Settings().MiniPlayer.ExitTheaterOnClose);
        }

        // The menu as the user sees it before leaving.
        chooseFromOptions(QString());
        for (const char* exit : {"mnExitMiniPlayer", "mnExitAll"}) {
            ASSERT_NE(optionsItem(exit), nullptr) << exit;
            EXPECT_TRUE(optionsItem(exit)->Visible() && optionsItem(exit)->Enabled()) << exit;
        }
        EXPECT_EQ(optionsItem("mnExitTheaterOnClose")->Checked(), row.closeTheaterOnExit);

        prompt.MessageAnswers.push_back(row.answer);
        switch (row.way) {
        case ExitWay::ExitMiniPlayer:
            chooseFromOptions(QStringLiteral("mnExitMiniPlayer"));
            break;
        case ExitWay::ExitAll:
            chooseFromOptions(QStringLiteral("mnExitAll"));
            break;
        case ExitWay::CloseCross:
            ASSERT_FALSE(topBar().Close.IsEmpty());
            runCellCommand(topBar().Close);
            break;
        case ExitWay::WindowSystem:
            mini->Close();
            break;
        }
        ASSERT_TRUE(pumpUntil([this] { return !mini->Widget()->isVisible(); })) << "the mini player closed";

        EXPECT_EQ(questions() - askedBefore, row.asked ? 1 : 0);
        if (row.asked) {
            const auto& asked = prompt.Asked().back();
            EXPECT_EQ(asked.text, kHiddenTheaterQuestion);
            EXPECT_EQ(asked.caption, QStringLiteral("Mini-Player"));
            EXPECT_EQ(asked.flags & 0xF, vcl::MB_YESNO);
        }
        EXPECT_EQ(closeCommands(), row.commands);
    }
}

// While the question is open (its loop handles what comes meanwhile) a second exit item does
// nothing: "Exit Theater" chosen then sends no close command, and the answer No stands.
TEST_F(FrmImagesExitTest, AnExitItemChosenWhileTheQuestionIsOpenDoesNothing)
{
    standInTheater(ExitTheaterState::InTray);
    openMini();
    prompt.OnMessageBox = [this] {
        prompt.OnMessageBox = nullptr;
        chooseFromOptions(QStringLiteral("mnExitAll"));
    };
    prompt.MessageAnswers.push_back(vcl::IDNO);
    chooseFromOptions(QStringLiteral("mnExitMiniPlayer"));
    ASSERT_FALSE(mini->Widget()->isVisible()) << "the mini player closed";
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnSkins")) << "the menu opened behind the question";
    EXPECT_EQ(closeCommands(), 0);
}

}  // namespace
