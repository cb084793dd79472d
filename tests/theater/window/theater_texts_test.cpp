#include "theater/window/theater_texts.h"

#include "foundation/process/languages.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <memory>

// The window's text arrays: their English texts where other parts read them by index, and a
// language table replacing them by name, entry by entry.

namespace {

class TheaterTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        gControlTextChanger = std::move(saved_);
        gAToGoStrings = toGo_;
        mgHotkeyStrings = hotkeys_;
        mgTransHotkeyIds = ids_;
    }
    // Loads a language table of these lines (padded past the table's minimum size).
    void loadTable(const QByteArray& lines)
    {
        QByteArray file = lines;
        for (int i = 0; i < 60; ++i)
            file += "pad" + QByteArray::number(i) + "=x\n";
        gControlTextChanger = std::make_unique<TControlTextChanger>();
        ASSERT_TRUE(
            gControlTextChanger->LoadFromFile(zv::test::writeFile(QStringLiteral("lang/theater.txt"), file)));
    }

private:
    std::unique_ptr<TControlTextChanger> saved_ = std::move(gControlTextChanger);
    QStringList toGo_ = gAToGoStrings, hotkeys_ = mgHotkeyStrings, ids_ = mgTransHotkeyIds;
};

TEST_F(TheaterTexts, TheEnglishTextsSitAtTheIndexesOtherPartsRead)
{
    struct Case {
        const QStringList& array;
        int size;
        int index;
        const char* text;
    };
    for (const Case& c :
         {Case {gAToGoStrings, 13, 0, "Cancel"}, Case {gAToGoStrings, 13, 5, "device is not ready, need "},
          Case {gAToGoStrings, 13, 12, "Drives"}, Case {mgHotkeyStrings, 5, 2, "Hotkey 2"},
          Case {mgHotkeyStrings, 5, 4, "No global hotkeys"}, Case {mgTransHotkeyIds, 58, 0, "play"},
          Case {mgTransHotkeyIds, 58, 9, "track 1"}, Case {mgTransHotkeyIds, 58, 18, "track 10"},
          Case {mgTransHotkeyIds, 58, 27, "delete song rating"},
          Case {mgTransHotkeyIds, 58, 41, "toggle fullscreen"},
          Case {mgTransHotkeyIds, 58, 57, "toggle autoamp"}}) {
        ASSERT_EQ(c.array.size(), c.size) << c.text;
        EXPECT_EQ(c.array[c.index], QLatin1String(c.text));
    }
}

TEST_F(TheaterTexts, ALanguageTableReplacesWhatItProvidesAndLeavesTheRest)
{
    // No entry for the key grids; a short to-go entry; the hotkey captions by another case of
    // their name.
    loadTable("gAToGoStrings=Abbrechen;Starten\n"
              "MGTRANSHOTKEYIDS=abspielen;pause\n");
    LoadTheaterTexts();
    EXPECT_EQ(gAToGoStrings.mid(0, 3), (QStringList {"Abbrechen", "Starten", "Remove All Jobs"}));
    EXPECT_EQ(gAToGoStrings.size(), 13);
    EXPECT_EQ(mgHotkeyStrings[0], QLatin1String("Function"));
    EXPECT_EQ(mgTransHotkeyIds[0], QLatin1String("abspielen"));
    EXPECT_EQ(mgTransHotkeyIds[2], QLatin1String("play/pause"));
    EXPECT_EQ(mgTransHotkeyIds.size(), 58);
}

TEST_F(TheaterTexts, WithoutATableNothingChanges)
{
    gControlTextChanger.reset();
    gAToGoStrings[0] = QStringLiteral("kept");
    LoadTheaterTexts();
    EXPECT_EQ(gAToGoStrings[0], QLatin1String("kept"));
}

}  // namespace
