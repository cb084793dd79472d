/*
 * Sends the window's settings through a TkxIniFile and back, and checks the placement arithmetic
 * with plain numbers, all without opening a window. One settings value changed throughout and one
 * field-by-field comparison carry the round trip, and the comparison also serves the fresh
 * install. Keys that the reader does not take back are looked up in the store directly. Each test
 * that needs a store opens it under a key name of its own, so the values of one test are not the
 * starting state of another.
 */
#include "studio/window/studio_settings.h"

#include "foundation/system/settings_store.h"

#include <gtest/gtest.h>

// The studio window's settings: every key read back as written, the defaults of a fresh
// install, lists of the wrong length, and where a stored placement puts the window.

namespace {

// The names passed in must differ between tests. "Fresh" in particular must stay a key that no
// test writes to, because its test expects to find nothing stored there.
QString studioSettingsKey(const char* name)
{
    return gRegistryRoot + QStringLiteral("\\StudioSettingsTest\\") + QString::fromLatin1(name);
}

// Every value that is read back, changed from its default.
TStudioWindowSettings changedSettings()
{
    TStudioWindowSettings v;
    // A value equal to its default would pass the round trip even if its key were never written,
    // so a field added here needs a value that differs from the default.
    v.CaseInsensitive = false;
    v.SwapPanels = 3;
    v.ShowBrainzSubmission = v.ShowFilterBar = v.ShowDetailedInfoBar = v.ShowCopyTextBar = true;
    v.BrainzBottom = v.EditsBottom = true;
    v.MoveGenre = 2;
    v.MoveArtist = 0;
    v.MoveYear = 2;
    v.MoveAlbum = 1;
    v.MoveSeparator = QStringLiteral("_");
    v.RenameArtist = 0;
    v.RenameYear = 1;
    v.RenameAlbum = 2;
    v.RenameTrack = 0;
    v.RenameSong = 2;
    // The spaces around the sign matter: the round trip fails if the store trims them.
    v.RenameSeparator = QStringLiteral(" ~ ");
    v.AdditionalOptions = true;
    v.ReplaceInvalidWith = QStringLiteral("_");
    v.Replace1 = QStringLiteral("&");
    v.ReplaceWith1 = QStringLiteral("and");
    // A letter outside ASCII, so the round trip also covers the encoding of stored text.
    v.Replace2 = QStringLiteral("ä");
    v.ReplaceWith2 = QStringLiteral("ae");
    v.CharCase = 2;
    v.MaxLengthArtistChecked = v.MaxLengthAlbumChecked = v.MaxLengthTotalChecked = v.CutWholeWords = true;
    v.MaxLengthArtist = 11;
    v.MaxLengthAlbum = 12;
    v.MaxLengthTotal = 99;
    v.FileFilter = false;
    v.ShowImage = {false, true, false, true, false};
    // The five numbers within this list, and within the next, all differ, so a value read back
    // into the wrong slot fails the comparison.
    v.EditPanelPos2 = {1, 2, 3, 4, 5};
    v.ImagePanelPos = {60, 70, 80, 90, 10};
    v.Favorites = 1;
    // Each width is built from its place, for example 23 for row 2, column 3, so swapped rows or
    // shifted columns are noticed.
    for (int row = 0; row < kColumnRows; ++row)
        for (int c = 0; c < kStudioColumnCount; ++c)
            v.Columns[size_t(row)][size_t(c)] = 10 * row + c;
    // Maximized is deliberately not changed along with these: a maximised window does not store
    // its Width, and the round trip would then read back the default instead of 640.
    v.Left = 11;
    v.Top = 22;
    v.Width = 640;
    v.Height = 480;
    v.LastSelected = QStringLiteral("/music/Band - Album");
    v.LastBase = QStringLiteral("/music");
    return v;
}

// Covers just the fields that the reader takes from the store; ShowBrainzBars, SplitMain,
// Folders2Horz, LastBaseDir, LastSelDir and LastFavorite are left out. A new setting that is read
// back has to be added both here and in changedSettings(), or its loss goes unnoticed. The checks
// are EXPECTs, so one run reports every group that differs.
void expectSameReadKeys(const TStudioWindowSettings& a, const TStudioWindowSettings& b)
{
    EXPECT_EQ(a.CaseInsensitive, b.CaseInsensitive);
    EXPECT_EQ(a.SwapPanels, b.SwapPanels);
    EXPECT_EQ(a.ShowBrainzSubmission, b.ShowBrainzSubmission);
    EXPECT_EQ(a.ShowFilterBar, b.ShowFilterBar);
    EXPECT_EQ(a.ShowDetailedInfoBar, b.ShowDetailedInfoBar);
    EXPECT_EQ(a.ShowCopyTextBar, b.ShowCopyTextBar);
    EXPECT_EQ(a.BrainzBottom, b.BrainzBottom);
    EXPECT_EQ(a.EditsBottom, b.EditsBottom);
    EXPECT_EQ(std::tie(a.MoveGenre, a.MoveArtist, a.MoveYear, a.MoveAlbum, a.MoveSeparator),
              std::tie(b.MoveGenre, b.MoveArtist, b.MoveYear, b.MoveAlbum, b.MoveSeparator));
    EXPECT_EQ(
        std::tie(a.RenameArtist, a.RenameYear, a.RenameAlbum, a.RenameTrack, a.RenameSong, a.RenameSeparator),
        std::tie(b.RenameArtist, b.RenameYear, b.RenameAlbum, b.RenameTrack, b.RenameSong,
                 b.RenameSeparator));
    EXPECT_EQ(std::tie(a.AdditionalOptions, a.ReplaceInvalidWith, a.Replace1, a.ReplaceWith1, a.Replace2,
                       a.ReplaceWith2, a.CharCase),
              std::tie(b.AdditionalOptions, b.ReplaceInvalidWith, b.Replace1, b.ReplaceWith1, b.Replace2,
                       b.ReplaceWith2, b.CharCase));
    EXPECT_EQ(std::tie(a.MaxLengthArtistChecked, a.MaxLengthAlbumChecked, a.MaxLengthTotalChecked,
                       a.CutWholeWords, a.MaxLengthArtist, a.MaxLengthAlbum, a.MaxLengthTotal),
              std::tie(b.MaxLengthArtistChecked, b.MaxLengthAlbumChecked, b.MaxLengthTotalChecked,
                       b.CutWholeWords, b.MaxLengthArtist, b.MaxLengthAlbum, b.MaxLengthTotal));
    EXPECT_EQ(a.FileFilter, b.FileFilter);
    EXPECT_EQ(a.ShowImage, b.ShowImage);
    EXPECT_EQ(a.EditPanelPos2, b.EditPanelPos2);
    EXPECT_EQ(a.ImagePanelPos, b.ImagePanelPos);
    EXPECT_EQ(a.Favorites, b.Favorites);
    EXPECT_EQ(a.Columns, b.Columns);
    EXPECT_EQ(std::tie(a.Left, a.Top, a.Width, a.Height, a.Maximized),
              std::tie(b.Left, b.Top, b.Width, b.Height, b.Maximized));
    EXPECT_EQ(a.LastSelected, b.LastSelected);
    EXPECT_EQ(a.LastBase, b.LastBase);
}

}  // namespace

TEST(StudioSettings, EveryKeyReadsBackAsWritten)
{
    TkxIniFile settings(studioSettingsKey("RoundTrip"));
    // Selects a section first, so that the check after the write can tell whether the writer puts
    // the caller's current section back.
    settings.SetSection(QStringLiteral("Somewhere"));
    const TStudioWindowSettings written = changedSettings();
    // Both flags must be true here; otherwise the placement and the "Last" keys are not written
    // and would read back as defaults.
    WriteStudioWindowSettings(settings, written, true, true);
    EXPECT_EQ(settings.Section(), QStringLiteral("Somewhere"));
    expectSameReadKeys(ReadStudioWindowSettings(settings), written);
}

TEST(StudioSettings, AFreshInstallReadsTheDefaults)
{
    TkxIniFile settings(studioSettingsKey("Fresh"));
    const TStudioWindowSettings read = ReadStudioWindowSettings(settings);
    // This only proves that the reader's fallbacks agree with the struct's own defaults. The
    // literal values below pin some of those defaults themselves, which could otherwise change on
    // both sides without a failure.
    expectSameReadKeys(read, TStudioWindowSettings());
    EXPECT_EQ(read.Width, 0);  // no placement: the window keeps its own
    EXPECT_TRUE(read.FileFilter);
    EXPECT_EQ(read.Columns[3], kDefaultColumnWidths);
    EXPECT_EQ(read.RenameSeparator, QStringLiteral(" - "));
    EXPECT_EQ(std::tie(read.MaxLengthArtist, read.MaxLengthAlbum, read.MaxLengthTotal),
              std::tuple(20, 20, 60));
}

TEST(StudioSettings, WriteOnlyKeysAreWrittenAndTheLayoutOnlyForAShownWindow)
{
    TkxIniFile settings(studioSettingsKey("WriteOnly"));
    TStudioWindowSettings v = changedSettings();
    v.ShowBrainzBars = false;
    v.SplitMain = 321;
    v.Folders2Horz = 1;
    v.LastBaseDir = QStringLiteral("/base");
    v.LastSelDir = QStringLiteral("/base/sel");
    v.LastFavorite = 4;
    WriteStudioWindowSettings(settings, v, false, false);
    // The fallback -7 is not a value that this test stores, so getting it back means that the key
    // is absent.
    const auto readInt = [&](const char* section, const char* key) {
        return settings.ReadInteger(QLatin1String(section), QLatin1String(key), -7);
    };
    // The fallback is the opposite of the written value, so false can only come from the store.
    EXPECT_FALSE(settings.ReadBool(QStringLiteral("StudioGUIMode"), QStringLiteral("ShowBrainzBars"), true));
    EXPECT_EQ(readInt("Panels", "Folders2Horz"), 1);
    EXPECT_EQ(readInt("Editor", "LastFavorite"), 4);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Editor"), QStringLiteral("LastSelDir"), {}), v.LastSelDir);
    // Hidden window, no tree: no placement, no "Last".
    EXPECT_EQ(readInt("Layout", "Width"), -7);
    EXPECT_EQ(readInt("Layout", "SplitMain"), -7);
    EXPECT_EQ(settings.ReadString(QStringLiteral("Last"), QStringLiteral("Selected"), QStringLiteral("none")),
              QStringLiteral("none"));
    // The next start shows the bars whatever was written.
    EXPECT_TRUE(ReadStudioWindowSettings(settings).ShowBrainzBars);

    // A maximised window keeps the place it returns to.
    v.Maximized = true;
    // The first write stored no Width, so the -7 expected below shows that this second write left
    // it out as well. Had the first write been made for a shown window, the check would find its
    // 640 instead.
    v.Width = 999;
    WriteStudioWindowSettings(settings, v, true, true);
    EXPECT_EQ(readInt("Layout", "Width"), -7);
    EXPECT_EQ(readInt("Layout", "SplitMain"), 321);
    EXPECT_TRUE(ReadStudioWindowSettings(settings).Maximized);
}

TEST(StudioSettings, ShortListsKeepTheRestsDefaultsAndLongOnesAreCut)
{
    TkxIniFile settings(studioSettingsKey("Lists"));
    // The lists are planted directly, past the settings writer, to get lengths other than the
    // expected ones. The key is the row's index, and the numbers are separated by spaces.
    settings.WriteSectionString(QStringLiteral("Columns"), QStringLiteral("2"), QStringLiteral("5 6 7 "));
    settings.WriteSectionString(QStringLiteral("Columns"), QStringLiteral("3"),
                                QStringLiteral("1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 "));
    settings.WriteSectionString(QStringLiteral("Panels"), QStringLiteral("ShowImage"),
                                QStringLiteral("0 1 "));
    const TStudioWindowSettings read = ReadStudioWindowSettings(settings);
    // The expected row starts from the default widths, and only its first three entries are
    // replaced by 5, 6 and 7.
    TColumnWidths shortRow = kDefaultColumnWidths;
    shortRow[0] = 5;
    shortRow[1] = 6;
    shortRow[2] = 7;
    EXPECT_EQ(read.Columns[2], shortRow);
    // Of the fifteen stored numbers the first twelve are kept; 13, 14 and 15 are dropped without
    // disturbing the others.
    EXPECT_EQ(read.Columns[3], (TColumnWidths {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    // "0 1" sets the first two entries to false and true; the other three keep their default,
    // true.
    EXPECT_EQ(read.ShowImage, (std::array<bool, kPanelTabs> {false, true, true, true, true}));
}

TEST(StudioSettings, SplitterPositionsAreKeptByTheSplittersName)
{
    TkxIniFile settings(studioSettingsKey("Splitters"));
    // Nothing is stored yet, so the fallback 200 comes back. After the write 345 wins over the
    // same fallback, while another splitter's name still gets its own fallback, 50.
    EXPECT_EQ(ReadSplitterSetting(settings, QStringLiteral("splitMain"), 200), 200);
    WriteSplitterSetting(settings, QStringLiteral("splitMain"), 345);
    EXPECT_EQ(ReadSplitterSetting(settings, QStringLiteral("splitMain"), 200), 345);
    EXPECT_EQ(ReadSplitterSetting(settings, QStringLiteral("splitTreeViews"), 50), 50);
}

TEST(StudioSettings, AStoredPlacementIsPulledOntoTheScreen)
{
    struct Case {
        TStoredPlacement stored;
        TStoredPlacement placed;
    };
    // On a 1920 x 1080 screen a left of 1900 becomes 1920 - 100 = 1820 and a top of 1200 becomes
    // 1080 - 100 = 980. The other side is stricter: a negative left or top becomes 0 even where
    // part of the window would still show, as at -500 with a width of 800. Width and height are
    // held between 200 and the screen's size.
    const Case cases[] = {
        {{100, 50, 800, 600}, {100, 50, 800, 600}},  // on screen: unchanged
        {{1900, 1200, 800, 600}, {1820, 980, 800, 600}},  // off to the right and below: 100 px stay
        {{-500, -40, 800, 600}, {0, 0, 800, 600}},  // off to the left and above
        {{10, 10, 50, 20}, {10, 10, 200, 200}},  // too small
        {{0, 0, 5000, 3000}, {0, 0, 1920, 1080}},  // larger than the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlaceOnScreen(c.stored, 1920, 1080), c.placed) << c.stored.Left << "," << c.stored.Top;
}
