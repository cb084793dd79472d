// The online services' texts follow the language the user picks, like the foundation's own.

#include "foundation/process/environment.h"
#include "foundation/process/help_texts.h"
#include "foundation/process/languages.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/settings_store.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/lastfm_strings.h"
#include "online/services/online_texts.h"
#include "tests/support/files.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// English built in, and a German language whose control texts translate the lyrics labels,
// the similar-artist texts and one of the foundation's arrays on each side of them.
QString writeLanguages()
{
    const QString ini = zv::test::writeFile(QStringLiteral("help/Languages.ini"),
                                            "[English]\nShort=en\n"
                                            "[Deutsch]\nShort=de\nControls=de_controls.txt\n"
                                            "OldControls=de_help.txt\n");
    zv::test::writeFile(QStringLiteral("help/de_help.txt"), "[5]\nCaption=c\nText=Hilfe\n");
    QByteArray lines = "gMsgColorManager=Farbverwaltung\n"
                       "gLyricsStrings=Netz;Nachrichten;Blogs\n"
                       "gLastFMStrings=Bitte warten!;Keine Verbindung\n"
                       "gaAlbumBrowserTexts=nie\n";
    for (int i = 0; i < 60; ++i)
        lines += "pad" + QByteArray::number(i) + "=x\n";
    zv::test::writeFile(QStringLiteral("help/de_controls.txt"), lines);
    return ini;
}

// A language switch changes the whole process: its languages, control and help texts, the
// translated arrays and the help folder. The later tests of the program find them as they were.
class KeptLanguage {
public:
    KeptLanguage() : helpDir_(gHelpDir)
    {
        for (QStringList* texts : arrays())
            saved_.emplace_back(texts, *texts);
        std::swap(languages_, gLanguageManager);
        std::swap(controls_, gControlTextChanger);
        std::swap(help_, gHelpInfos);
        gLanguageManager = std::make_unique<TLanguageManager>();
        gControlTextChanger = std::make_unique<TControlTextChanger>();
        gHelpInfos = std::make_unique<THelpInfos>();
    }
    ~KeptLanguage()
    {
        std::swap(languages_, gLanguageManager);
        std::swap(controls_, gControlTextChanger);
        std::swap(help_, gHelpInfos);
        for (auto& [texts, kept] : saved_)
            *texts = kept;
        gHelpDir = helpDir_;
    }
    KeptLanguage(const KeptLanguage&) = delete;
    KeptLanguage& operator=(const KeptLanguage&) = delete;

private:
    static std::vector<QStringList*> arrays()
    {
        return {&gErrMsgInstallCheck, &gErrMsgFilesNotFound, &gMsgLibraryManagement, &gMsgColorManager,
                &gLyricsStrings,      &gLastFMStrings,       &gFilterTexts,          &gaAlbumBrowserTexts};
    }

    QString helpDir_;
    std::vector<std::pair<QStringList*, QStringList>> saved_;
    std::unique_ptr<TLanguageManager> languages_;
    std::unique_ptr<TControlTextChanger> controls_;
    std::unique_ptr<THelpInfos> help_;
};

TEST(OnlineTexts, ALanguageSwitchTranslatesTheRegisteredArraysInTheirPlace)
{
    const KeptLanguage kept;
    const QString ini = writeLanguages();
    gHelpDir = QFileInfo(ini).absolutePath();
    const QStringList lyricsBefore = gLyricsStrings;
    const QStringList lastFmBefore = gLastFMStrings;

    RegisterOnlineStringArrays();
    gLanguageManager->LoadLanguages(ini, false);
    ASSERT_TRUE(gLanguageManager->SetLanguage(1));
    LoadGlobalStringArrays();

    EXPECT_EQ(gMsgColorManager.value(0), QStringLiteral("Farbverwaltung"));
    EXPECT_EQ(gaAlbumBrowserTexts.value(0), QStringLiteral("nie"));
    // The entries given replace the first texts; the rest keep their English texts.
    ASSERT_EQ(gLyricsStrings.size(), lyricsBefore.size());
    EXPECT_EQ(gLyricsStrings.mid(0, 3),
              (QStringList {QStringLiteral("Netz"), QStringLiteral("Nachrichten"), QStringLiteral("Blogs")}));
    EXPECT_EQ(gLyricsStrings.mid(3), lyricsBefore.mid(3));
    ASSERT_EQ(gLastFMStrings.size(), lastFmBefore.size());
    EXPECT_EQ(gLastFMStrings.value(0), QStringLiteral("Bitte warten!"));
    EXPECT_EQ(gLastFMStrings.value(1), QStringLiteral("Keine Verbindung"));
    EXPECT_EQ(gLastFMStrings.mid(2), lastFmBefore.mid(2));
}

TEST(OnlineTexts, OnlyTheKeysOfTheOrderCanBeRegistered)
{
    EXPECT_FALSE(RegisterGlobalStringArray(QStringLiteral("gSomethingElse"), &gLastFMStrings));
    // The foundation's own arrays are not taken over by another list.
    EXPECT_FALSE(RegisterGlobalStringArray(QStringLiteral("gFilterTexts"), &gLastFMStrings));
    EXPECT_TRUE(RegisterGlobalStringArray(QStringLiteral("gLastFMStrings"), &gLastFMStrings));
    EXPECT_TRUE(RegisterGlobalStringArray(QStringLiteral("gLastFMStrings"), &gLastFMStrings))
        << "again: no change";
    // Once registered, its place is not given to another list.
    EXPECT_FALSE(RegisterGlobalStringArray(QStringLiteral("gLastFMStrings"), &gLyricsStrings));
}

}  // namespace
