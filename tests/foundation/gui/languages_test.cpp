/*
 * Loads a list of languages from an ini file and checks which control texts and help texts become
 * current. The manager picks the language from the stored settings or from SetLanguage, then fills
 * the shared gControlTextChanger and gHelpInfos, which the tests read back. The help folder and
 * the settings are shared state too, so the fixture sets them before each test creates a manager.
 */
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "foundation/system/settings_store.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Two installed languages in a help folder of their own, each with a control-text file (over
// 50 lines) and a help file whose entry 5 names the language.
class Languages : public testing::Test {
protected:
    void SetUp() override
    {
        // English names no files of its own, Deutsch names its help file under OldControls, and
        // Espanol has the short "Deutsch" to collide with the second language's name.
        const QString ini = zv::test::writeFile(QStringLiteral("help/Languages.ini"),
                                                "[English]\nShort=en\n"
                                                "[Deutsch]\nShort=de\nControls=de_controls.txt\n"
                                                "OldControls=de_help.txt\n"
                                                "[Espanol]\nShort=Deutsch\nControls=es_controls.txt\n");
        // The ini file is written first because its folder becomes the help folder, where the text
        // files below must lie.
        gHelpDir = QFileInfo(ini).absolutePath();
        iniFile_ = ini;
        writeLanguage("controls.txt", "help.txt", "English");
        writeLanguage("de_controls.txt", "de_help.txt", "Deutsch");
        writeLanguage("es_controls.txt", "es_help.txt", "Espanol");
        // Both stores are reset, since an earlier test may have left a language in either one.
        WriteMachineSetting(QStringLiteral("Language"), QString());
        WriteUserSetting(QStringLiteral("Language"), QString());
    }
    // The language's name is the value in both files, so a single lookup tells which file was
    // loaded.
    void writeLanguage(const char* controls, const char* help, const char* name)
    {
        QByteArray lines = QByteArray("frm_lbl=") + name + "\n";
        // With the frm_lbl line this makes 61 lines.
        for (int i = 0; i < 60; ++i)
            lines += "pad" + QByteArray::number(i) + "=x\n";
        zv::test::writeFile(QStringLiteral("help/") + QString::fromLatin1(controls), lines);
        zv::test::writeFile(QStringLiteral("help/") + QString::fromLatin1(help),
                            QByteArray("[5]\nCaption=c\nText=") + name + "\n");
    }
    QString iniFile_;
};

TEST_F(Languages, WithoutAStoredLanguageTheBuiltInFilesLoad)
{
    TLanguageManager manager;
    manager.LoadLanguages(iniFile_, false);
    EXPECT_EQ(manager.GetCount(), 3);
    // No listed language is current, not even English at index 0, yet GetCurrent still answers
    // with the built-in files.
    EXPECT_EQ(manager.CurrentIndex(), -1);
    EXPECT_TRUE(manager.IsDefaultLanguage());
    EXPECT_EQ(manager.GetCurrent().Controls, JoinPath(gHelpDir, QStringLiteral("controls.txt")));
    EXPECT_EQ(gControlTextChanger->TextsOf(QStringLiteral("frm_lbl")),
              QStringList({QStringLiteral("English")}));
    EXPECT_EQ(gHelpInfos->GetHelpText(5), QStringLiteral("English"));
}

TEST_F(Languages, TheUsersValueWinsOverTheMachines)
{
    WriteMachineSetting(QStringLiteral("Language"), QStringLiteral("en"));
    // The stores hold different shorts, "en" at index 0 and "de" at index 1, so the index shows
    // which one was used.
    WriteUserSetting(QStringLiteral("Language"), QStringLiteral("de"));
    TLanguageManager manager;
    manager.LoadLanguages(iniFile_, false);
    EXPECT_EQ(manager.CurrentIndex(), 1);
    EXPECT_FALSE(manager.IsDefaultLanguage());
    EXPECT_EQ(gControlTextChanger->TextsOf(QStringLiteral("frm_lbl")),
              QStringList({QStringLiteral("Deutsch")}));
}

TEST_F(Languages, ANameWinsOverAnotherLanguagesShort)
{
    TLanguageManager manager;
    manager.LoadLanguages(iniFile_, false);
    // "Deutsch" is the second language's name and the third one's short.
    EXPECT_EQ(manager.IndexOfLanguage(QStringLiteral("deutsch")), 1);
    // Case is ignored for names and shorts alike; an unknown language gives -1.
    EXPECT_EQ(manager.IndexOfLanguage(QStringLiteral("EN")), 0);
    EXPECT_EQ(manager.IndexOfLanguage(QStringLiteral("fr")), -1);
    EXPECT_EQ(manager.GetInfo(7).Name, QStringLiteral("English")) << "out of range: the built-in default";
}

TEST_F(Languages, SettingTheLanguageTwiceGivesTheNewLanguagesHelp)
{
    TLanguageManager manager;
    manager.LoadLanguages(iniFile_, false);
    // SetLanguage reloads the texts by itself, and the lookup after it fills the cache for entry
    // 5.
    ASSERT_TRUE(manager.SetLanguage(1));
    EXPECT_EQ(gHelpInfos->GetHelpText(5), QStringLiteral("Deutsch"));
    ASSERT_TRUE(manager.SetLanguage(0));
    // Entry 5 was replaced by the reload; the lookup cache must not answer the old one.
    EXPECT_EQ(gHelpInfos->GetHelpText(5), QStringLiteral("English"));
    // The setting stores the short, not the name or the index.
    EXPECT_EQ(ReadUserSetting(QStringLiteral("Language"), QString()), QStringLiteral("en"));
    EXPECT_FALSE(manager.SetLanguage(-1));
}

TEST_F(Languages, TheTrayLoadsItsOwnControlTexts)
{
    zv::test::writeFile(QStringLiteral("help/tray_controls.txt"), "tray_lbl=Tray\n");
    TLanguageManager manager;
    // The second argument selects the tray: its control texts come from tray_controls.txt in the
    // help folder, which the ini file does not mention.
    manager.LoadLanguages(iniFile_, true);
    EXPECT_TRUE(manager.ForTray());
    EXPECT_EQ(gControlTextChanger->TextsOf(QStringLiteral("tray_lbl")),
              QStringList({QStringLiteral("Tray")}));
}

}  // namespace
