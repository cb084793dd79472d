/*
 * Drives TLanguageSwitch through menu clicks and direct calls and compares the host calls it
 * makes, in order. A click passes the item's Tag to SetLanguage, takes new texts from
 * gControlTextChanger into global lists, and has the host rename, translate and repaint. The table
 * and the lists are globals, so the fixture sets them aside and puts them back, and a test that
 * switches the language installs its own table first.
 */
#include "theater/window/menus/language_switch.h"

#include "foundation/gui/window_helpers.h"
#include "foundation/process/languages.h"
#include "platform/vcl/menus.h"
#include "tests/support/files.h"
#include "theater/views/view_texts.h"
#include "theater/window/base/texts.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

// The language switch on a recording host, with a language table of its own.

namespace {

class TRecordingLanguageHost : public TLanguageSwitchHost {
public:
    // ControlsLoaded is what SetLanguage returns, so a test can play a language whose controls
    // file did not load.
    bool Theater = true, ControlsLoaded = true;
    QStringList Log;
    QStringList Languages;
    int Current = -1;
    bool TheaterMode() const override { return Theater; }
    QStringList LanguageNames() const override { return Languages; }
    int CurrentLanguage() const override { return Current; }
    bool SetLanguage(int index) override
    {
        Log << QStringLiteral("SetLanguage %1").arg(index);
        return ControlsLoaded;
    }
    void RebuildHistoryCaptions() override { Log << QStringLiteral("RebuildHistoryCaptions"); }
    void RenameSongListHistories(const QString& a, const QString& b, const QString& c,
                                 const QString& d) override
    {
        Log << QStringList {a, b, c, d}.join(QLatin1Char(','));
    }
    void TranslateWindow() override { Log << QStringLiteral("TranslateWindow"); }
    void RepaintAll() override { Log << QStringLiteral("RepaintAll"); }
    void CopyRolloverCaption() override { Log << QStringLiteral("CopyRolloverCaption"); }
    void TopMenuCommand(int command) override { Log << QStringLiteral("TopMenuCommand %1").arg(command); }
};

class LanguageSwitch : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Without this, the German texts set by one test would still be in the global lists when
        // the next one starts.
        gControlTextChanger = std::move(saved_);
        gMRListNames = listNames_;
        mgScanActionStrings = scan_;
    }
    TRecordingLanguageHost host;
    TLanguageSwitch languages {host};

private:
    // These initializers run when the fixture is built, before the test body. Moving the pointer
    // out leaves gControlTextChanger null until a test sets a table.
    std::unique_ptr<TControlTextChanger> saved_ = std::move(gControlTextChanger);
    QStringList listNames_ = gMRListNames, scan_ = mgScanActionStrings;
};

TEST_F(LanguageSwitch, ALanguageItemSwitchesAndRenamesTheHistoriesFromTheNewTexts)
{
    QByteArray file = "gMRListNames=Listen;Warteschlangen;Browser;Verlauf;Hitparade\n"
                      "mgScanActionStrings=neu\n";
    for (int i = 0; i < 60; ++i)
        file += "pad" + QByteArray::number(i) + "=x\n";
    gControlTextChanger = std::make_unique<TControlTextChanger>();
    // The table must be loaded before the click, since the click reads the list names from it.
    ASSERT_TRUE(gControlTextChanger->LoadFromFile(zv::test::writeFile(QStringLiteral("lang/de.txt"), file)));

    vcl::TMenuItem item(nullptr);
    item.Tag = 2;
    languages.mnLanguageGermanClick(&item);
    EXPECT_TRUE(item.Checked());
    // The list names are split at the semicolons and passed on as entries 3, 4, 0 and 1: Verlauf,
    // Hitparade, Listen, Warteschlangen. Browser, entry 2, is not among them.
    EXPECT_EQ(host.Log,
              (QStringList {QStringLiteral("SetLanguage 2"), QStringLiteral("RebuildHistoryCaptions"),
                            QStringLiteral("Verlauf,Hitparade,Listen,Warteschlangen"),
                            QStringLiteral("TranslateWindow"), QStringLiteral("RepaintAll"),
                            QStringLiteral("CopyRolloverCaption")}));
    EXPECT_EQ(mgScanActionStrings[0], QLatin1String("neu"));
    // The file gives a single scan text, which goes into entry 0; entry 1 is not blanked by the
    // shorter list.
    EXPECT_EQ(mgScanActionStrings[1], QLatin1String("updated"));
}

TEST_F(LanguageSwitch, WithoutItsControlsFileOrInTheMiniPlayerLessHappens)
{
    // The program always holds a text table; this one has no entries.
    gControlTextChanger = std::make_unique<TControlTextChanger>();
    host.ControlsLoaded = false;
    vcl::TMenuItem item(nullptr);
    languages.mnLanguageGermanClick(&item);
    EXPECT_FALSE(host.Log.contains(QStringLiteral("RepaintAll")));
    host.Theater = false;
    host.Log.clear();
    // ApplyLanguage is called directly, so no SetLanguage is logged. Outside theater mode the
    // history renames and the rollover caption are skipped.
    languages.ApplyLanguage(true);
    EXPECT_EQ(host.Log, (QStringList {QStringLiteral("TranslateWindow"), QStringLiteral("RepaintAll")}));
}

// The menu is made anew: what it held goes, each language gets a radio item tagged with its
// index, and the current one is checked.
TEST_F(LanguageSwitch, TheLanguageMenuHoldsOneRadioItemPerLanguageWithTheCurrentOneChecked)
{
    vcl::TMenuItem menu(nullptr);
    AddMenuItem(&menu, QStringLiteral("Built before"), 7, nullptr);
    host.Languages = {QStringLiteral("English"), QStringLiteral("Deutsch"), QStringLiteral("Svenska")};
    host.Current = 1;
    languages.BuildLanguageMenu(&menu);
    ASSERT_EQ(menu.Count(), 3);
    for (int i = 0; i < menu.Count(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.Items(i)->Caption(), host.Languages[i]);
        EXPECT_EQ(menu.Items(i)->Tag, i);
        EXPECT_TRUE(menu.Items(i)->RadioItem());
        EXPECT_EQ(menu.Items(i)->Checked(), i == 1);
    }
    // The click runs a whole language switch, which needs a table, and the fixture has moved the
    // program's one away.
    gControlTextChanger = std::make_unique<TControlTextChanger>();
    menu.Items(2)->Click();
    EXPECT_EQ(host.Log.value(0), QStringLiteral("SetLanguage 2"));
    // host.Current is still 1, so the check mark moves because of the click and not because the
    // host reports a new language.
    EXPECT_FALSE(menu.Items(1)->Checked()) << "the group keeps one check mark";
    EXPECT_TRUE(menu.Items(2)->Checked());
}

TEST_F(LanguageSwitch, HelpItemsRunTheirTopMenuCommand)
{
    vcl::TMenuItem about(nullptr);
    about.Tag = TLanguageSwitch::kAbout;
    languages.mnAboutClick(&about);
    // The item's Tag goes through as the command number, and kAbout is 101.
    EXPECT_EQ(host.Log, QStringList {QStringLiteral("TopMenuCommand 101")});
}

}  // namespace
