// The theater window's language menu, offscreen: opened from the title bar's Options menu as a
// user opens it, one radio item per installed language with the current one checked, and a
// click on a language switching the window's menu texts while it runs.

#include "theater/window/frm_images/frm_images.h"

#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "tests/support/build_paths.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/menus.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace {

using zv::test::pumpUntil;

// A controls file of the language: its entries, padded past the 50 lines of a valid file.
QByteArray controlsFile(QByteArray entries)
{
    for (int i = 0; i < 60; ++i)
        entries += "pad" + QByteArray::number(i) + "=x\n";
    return entries;
}

class FrmImagesLanguageTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        // Two installed languages, English the stored one; the process's language and its
        // texts come back after the test.
        const QString ini = zv::test::writeFile(QStringLiteral("languages/Languages.ini"),
                                                "[English]\nShort=en\nControls=en_controls.txt\n"
                                                "[Deutsch]\nShort=de\nControls=de_controls.txt\n");
        zv::test::writeFile(QStringLiteral("languages/en_controls.txt"),
                            controlsFile("mnLanguages=Language\nmnOptionsSettings=Settings\n"
                                         "mnAbout=About\nmnMainViewFullscreen=Toggle Fullscreen\n"));
        zv::test::writeFile(QStringLiteral("languages/de_controls.txt"),
                            controlsFile("mnLanguages=Sprache\nmnOptionsSettings=Einstellungen\n"
                                         "mnAbout=Programminfo\nmnMainViewFullscreen=Vollbild umschalten\n"));
        // Both use the shipped help texts.
        QFile::copy(zv::test::sourcePath("resources/help/help.txt"),
                    QFileInfo(ini).absolutePath() + QStringLiteral("/help.txt"));
        userLanguage_ = ReadUserSetting(QStringLiteral("Language"), QString());
        machineLanguage_ = ReadMachineSetting(QStringLiteral("Language"), QString());
        helpDir_ = gHelpDir;
        savedManager_ = std::move(gLanguageManager);
        savedTable_ = std::move(gControlTextChanger);
        savedHelp_ = std::move(gHelpInfos);
        gLanguageManager = std::make_unique<TLanguageManager>();
        gControlTextChanger = std::make_unique<TControlTextChanger>();
        gHelpInfos = std::make_unique<THelpInfos>();
        WriteUserSetting(QStringLiteral("Language"), QStringLiteral("en"));
        gHelpDir = QFileInfo(ini).absolutePath();
        gLanguageManager->LoadLanguages(ini, false);
    }
    void TearDown() override
    {
        clock.reset();
        window.reset();
        gLanguageManager = std::move(savedManager_);
        gControlTextChanger = std::move(savedTable_);
        gHelpInfos = std::move(savedHelp_);
        gHelpDir = helpDir_;
        WriteUserSetting(QStringLiteral("Language"), userLanguage_);
        WriteMachineSetting(QStringLiteral("Language"), machineLanguage_);
    }

    void open()
    {
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        clock = std::make_unique<vcl::FakeClock>(1000000);
    }

    // A press on the title bar's "Options" opens the Options menu; the user leaves it closed.
    void pressOptionsTitle()
    {
        ASSERT_TRUE(pumpUntil([this] { return !window->TitleMenuRects()[1].isEmpty(); }))
            << "the title-bar menu was painted";
        const QRect options = window->TitleMenuRects()[1];
        // A press right after a menu closed only closes it.
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        prompt.PopupAnswers.push_back(QString());
        pump.MouseMove(window->Widget(), vcl::TPoint(options.center()));
        pump.MouseDown(window->Widget(), vcl::TPoint(options.center()));
        pump.MouseUp(window->Widget(), vcl::TPoint(options.center()));
        ASSERT_FALSE(prompt.Asked().empty());
        EXPECT_EQ(prompt.Asked().back().kind, QStringLiteral("popup"));
        EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnMainOptions"));
    }

    vcl::ScriptedPrompt prompt;
    // The clock of the window's mouse, from the first show on.
    std::unique_ptr<vcl::FakeClock> clock;
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    std::unique_ptr<TFrmImages> window;

private:
    QString userLanguage_, machineLanguage_, helpDir_;
    std::unique_ptr<TLanguageManager> savedManager_;
    std::unique_ptr<TControlTextChanger> savedTable_;
    std::unique_ptr<THelpInfos> savedHelp_;
};

// Each language in turn: its item chosen from the Options menu's "Language" sub-menu checks it
// alone, stores its code, and gives the window's menus its texts.
TEST_F(FrmImagesLanguageTest, TheLanguageMenuSwitchesTheWindowsMenuTextsWhileItRuns)
{
    open();
    TTheaterMenus& menus = *window->Parts().Menus();
    vcl::TMenuItem* languages = menus.mnMainOptions->Items()->FindByName(QStringLiteral("mnLanguages"));
    ASSERT_EQ(languages, menus.mnLanguages) << "the language menu sits in the Options menu";

    // What the menu holds when the user first opens it.
    pressOptionsTitle();
    EXPECT_TRUE(languages->Visible());
    ASSERT_EQ(languages->Count(), 2);
    const QStringList names {QStringLiteral("English"), QStringLiteral("Deutsch")};
    for (int i = 0; i < languages->Count(); ++i) {
        SCOPED_TRACE(i);
        vcl::TMenuItem* item = languages->Items(i);
        EXPECT_EQ(item->Caption(), names[i]);
        EXPECT_EQ(item->Tag, i);
        EXPECT_TRUE(item->RadioItem());
        EXPECT_TRUE(item->Visible());
        EXPECT_EQ(item->Checked(), i == 0) << "the stored language is checked";
    }

    struct Row {
        int item;
        const char* code;
        // The texts of the Options menu's sub-menu and first item, the Help menu's "About" and
        // the View menu's full-screen item.
        QStringList texts;
    };
    const Row rows[] = {
        {1,
         "de",
         {QStringLiteral("Sprache"), QStringLiteral("Einstellungen"), QStringLiteral("Programminfo"),
          QStringLiteral("Vollbild umschalten")}},
        {0,
         "en",
         {QStringLiteral("Language"), QStringLiteral("Settings"), QStringLiteral("About"),
          QStringLiteral("Toggle Fullscreen")}},
    };
    const auto menuTexts = [&] {
        return QStringList {
            languages->Caption(),
            menus.mnMainOptions->Items()->FindByName(QStringLiteral("mnOptionsSettings"))->Caption(),
            menus.mnMainHelp->Items()->FindByName(QStringLiteral("mnAbout"))->Caption(),
            menus.mnMainView->Items()->FindByName(QStringLiteral("mnMainViewFullscreen"))->Caption()};
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        pressOptionsTitle();
        // The user's pick in the sub-menu: the prompt picks by name and these items have none,
        // so the item's action fires as the window system fires it.
        languages->Items(row.item)->Action()->trigger();
        EXPECT_EQ(menuTexts(), row.texts);
        for (int i = 0; i < languages->Count(); ++i)
            EXPECT_EQ(languages->Items(i)->Checked(), i == row.item) << i;
        EXPECT_EQ(gLanguageManager->CurrentIndex(), row.item);
        EXPECT_EQ(ReadUserSetting(QStringLiteral("Language"), QString()), QLatin1String(row.code));
    }
}

}  // namespace
