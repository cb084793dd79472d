#include "theater/window/base/texts.h"

#include "foundation/process/languages.h"
#include "library/filters/date_filters.h"
#include "library/model/album_texts.h"
#include "tests/support/files.h"
#include "theater/views/nav_history_texts.h"
#include "theater/views/view_texts.h"

#include <gtest/gtest.h>

#include <array>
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
        mgOtherMainStrings = other_;
        mgScanActionStrings = scan_;
        aFilterNames = filterNames_;
        aFilterHints = filterHints_;
        DATE_FILTER_NAMES = dateNames_;
        gARatingsText = ratings_;
        gMRListNames = listNames_;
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
    QStringList other_ = mgOtherMainStrings, scan_ = mgScanActionStrings, filterNames_ = aFilterNames;
    QStringList filterHints_ = aFilterHints, dateNames_ = DATE_FILTER_NAMES, listNames_ = gMRListNames;
    std::array<QString, 6> ratings_ = gARatingsText;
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

TEST_F(TheaterTexts, EveryArrayOfTheWindowsTableHasItsNumberOfEntries)
{
    const struct {
        const char* name;
        qsizetype size;
        qsizetype expected;
    } arrays[] = {{"aFilterNames", aFilterNames.size(), 53},
                  {"aFilterHints", aFilterHints.size(), 53},
                  {"mgSortTitles", mgSortTitles.size(), 10},
                  {"mgAltSortTitles", mgAltSortTitles.size(), 2},
                  {"mgAltSortHints", mgAltSortHints.size(), 4},
                  {"mgSortHints", mgSortHints.size(), 10},
                  {"gAAlbumArtSearchText", gAAlbumArtSearchText.size(), 5},
                  {"gAAlbumArtInfoText", gAAlbumArtInfoText.size(), 4},
                  {"mgClipboardText", mgClipboardText.size(), 2},
                  {"mgClipboardHint", mgClipboardHint.size(), 2},
                  {"mgColorStrings", mgColorStrings.size(), 3},
                  {"mgScrobblerStrings", mgScrobblerStrings.size(), 18},
                  {"mgThumbStrings", mgThumbStrings.size(), 7},
                  {"mgConnTestStrings", mgConnTestStrings.size(), 4},
                  {"mgOtherMainStrings", mgOtherMainStrings.size(), 10},
                  {"mgScanActionStrings", mgScanActionStrings.size(), 3},
                  {"mgHelpTexts", mgHelpTexts.size(), 2},
                  {"mgMiniPlayStrings", mgMiniPlayStrings.size(), 2},
                  {"mgDiskCacheStrings", mgDiskCacheStrings.size(), 17}};
    for (const auto& a : arrays)
        EXPECT_EQ(a.size, a.expected) << a.name;
    // Entries other parts read by index, and the filter row's ends around the chart entries.
    EXPECT_EQ(mgOtherMainStrings[1], QLatin1String("Stop"));
    EXPECT_EQ(mgOtherMainStrings[2], QLatin1String("Start"));
    EXPECT_EQ(mgOtherMainStrings[7], QLatin1String("The following files will be deleted:"));
    EXPECT_EQ(mgOtherMainStrings[9], QLatin1String("Deleting files"));
    EXPECT_EQ(aFilterNames[29], QLatin1String("Top 10"));
    EXPECT_EQ(aFilterHints[37], QLatin1String("Show Top 1000 Albums"));
    EXPECT_EQ(aFilterNames[38], QLatin1String("|"));
    EXPECT_EQ(aFilterHints[46], QLatin1String("Show Albums from the 2000's"));
    EXPECT_EQ(aFilterNames.mid(47, 2), (QStringList {QStringLiteral("10's"), QStringLiteral("20's")}));
    EXPECT_EQ(aFilterHints[48], QLatin1String("Show Albums from the 2020's"));
    EXPECT_EQ(aFilterHints[52], QLatin1String("Sort by Publishing Year"));
}

TEST_F(TheaterTexts, TheLastThreeYearEntriesFollowTheCurrentYear)
{
    const struct {
        int year;
        QStringList captions;
        const char* lastHint;
    } cases[] = {{2005, {"03", "04", "05"}, "Show Albums from 2005"},
                 {2001, {"99", "00", "01"}, "Show Albums from 2001"},
                 {2026, {"24", "25", "26"}, "Show Albums from 2026"}};
    for (const auto& c : cases) {
        SetFilterYearTexts(c.year);
        EXPECT_EQ(aFilterNames.mid(49, 3), c.captions) << c.year;
        EXPECT_EQ(aFilterHints[51], QLatin1String(c.lastHint));
        EXPECT_EQ(aFilterHints[49], QStringLiteral("Show Albums from %1").arg(c.year - 2));
        EXPECT_EQ(aFilterNames[52], QLatin1String("|")) << "the separator after them stays";
    }
}

TEST_F(TheaterTexts, ArraysOwnedElsewhereAreReplacedByNameAndAMissingArrayKeepsItsEnglishTexts)
{
    loadTable("aFilterNames=Alle;|;Aehnlich\n"
              "gARatingsText=Unbewertet;Schlecht\n"
              "DATE_FILTER_NAMES=-;letzte Woche\n"
              "gMRListNames=Wiedergabelisten\n"
              "mgScanActionStrings=neu;aktualisiert;entfernt\n");
    LoadTheaterTexts();
    EXPECT_EQ(aFilterNames.mid(0, 4), (QStringList {"Alle", "|", "Aehnlich", "|"}));
    EXPECT_EQ(aFilterNames.size(), 53);
    EXPECT_EQ(gARatingsText[0], QLatin1String("Unbewertet"));
    EXPECT_EQ(gARatingsText[1], QLatin1String("Schlecht"));
    EXPECT_EQ(gARatingsText[5], QLatin1String("Best")) << "entries the table lacks keep their text";
    EXPECT_EQ(DATE_FILTER_NAMES[1], QLatin1String("letzte Woche"));
    EXPECT_EQ(gMRListNames[0], QLatin1String("Wiedergabelisten"));
    EXPECT_EQ(gMRListNames[3], QLatin1String("History"));
    EXPECT_EQ(mgScanActionStrings, (QStringList {"neu", "aktualisiert", "entfernt"}));
    EXPECT_EQ(mgOtherMainStrings[1], QLatin1String("Stop")) << "no entry for the array: English stays";
    EXPECT_EQ(mgOtherMainStrings.size(), 10);
}

TEST_F(TheaterTexts, WithoutATableNothingChanges)
{
    gControlTextChanger.reset();
    gAToGoStrings[0] = QStringLiteral("kept");
    LoadTheaterTexts();
    EXPECT_EQ(gAToGoStrings[0], QLatin1String("kept"));
}

}  // namespace
