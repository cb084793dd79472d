// The online services' texts follow the language the user picks, like the foundation's own.

#include "foundation/process/environment.h"
#include "foundation/process/languages.h"
#include "foundation/process/startup_texts.h"
#include "foundation/system/settings_store.h"
#include "online/lyrics/lyrics_store.h"
#include "online/services/lastfm_strings.h"
#include "online/services/online_texts.h"
#include "tests/support/files.h"

#include <QFileInfo>

#include <gtest/gtest.h>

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

TEST(OnlineTexts, ALanguageSwitchTranslatesTheRegisteredArraysInTheirPlace)
{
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
