/*
 * Checks the decisions a save depends on before anything is written: which rows a button or menu
 * mode reaches, whether a row has anything to save, what the save button says and when it is
 * enabled, and which tag versions the new tag gets. Rows come from the rows fixture under made-up
 * /music paths, and the version cases set up their tags by hand. DecideSaveScope turns menu,
 * button, list and focused row into a scope, and RowInSaveScope then answers for one row at a
 * time. No test here calls the saver.
 */
#include "studio/editing/save_rules.h"
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

// Which rows a save reaches, what a row has to save, the button's caption and the tag versions.

namespace {

// Artist and album are the same for all the rows while path, title and number differ, so rows can
// be told apart by index without standing for different albums.
void AddRows(TRowsFixture& f, int count)
{
    for (int i = 0; i < count; ++i)
        f.Add({QStringLiteral("/music/%1.mp3").arg(i), QStringLiteral("Kites"), QStringLiteral("Harbour"),
               QStringLiteral("Song %1").arg(i), i + 1});
}

// Collects the indexes in rising order, so a case can compare the whole reach of a scope with one
// literal list; a row too many fails as surely as a missing one.
std::vector<int> RowsInScope(const TRowsFixture& f, const TSaveScope& scope)
{
    std::vector<int> in;
    for (int i = 0; i < f.List.Count(); ++i) {
        if (RowInSaveScope(f.List, i, scope))
            in.push_back(i);
    }
    return in;
}

}  // namespace

TEST(SaveScope, SaveAllAsksAboveTwentyFourRows)
{
    // Both sides of the limit: 24 rows are saved without a question and 25 is the first count that
    // asks.
    EXPECT_FALSE(SaveAllAsks(24));
    EXPECT_TRUE(SaveAllAsks(25));
    EXPECT_EQ(SaveAllQuestionText(25), u"25 items will be updated.\nDo you want to proceed ?");
    EXPECT_EQ(SaveAllQuestionTitle(), u"Save All");
}

TEST(SaveScope, RowsEachButtonReaches)
{
    TRowsFixture f;
    AddRows(f, 5);
    f.Add({QStringLiteral("/music/cover.jpg"), {}, {}, {}, 0, {}, {}, false});
    // Rows 1 and 3 are matched, the focus is on row 1 and row 5 was added with its last value
    // false. That makes the scopes distinct: the focused row gives {1}, the matched rows give {1,
    // 3}, and Save All gives 0 to 4 without the cover.
    f.List.Row(1).State |= kLookupMatchedBit;
    f.List.Row(3).State |= kLookupMatchedBit;
    f.List.Click(1);
    TSaveMenu trackMenu;
    // A new TSaveMenu starts in album mode, as the untouched albumMenu below relies on, so the two
    // other menus switch SaveAlbum off to hold a single mode.
    trackMenu.SaveAlbum = false;
    trackMenu.SaveTrack = true;
    TSaveMenu albumMenu;
    TSaveMenu allMenu;
    allMenu.SaveAlbum = false;
    allMenu.SaveAll = true;

    struct TCase {
        const char* What;
        TSaveMenu Menu;
        bool Single, All;
        std::vector<int> Expected;
    };
    // Single and All stand for the pressed button; with both false the menu's mode decides. The
    // second case shows that the button outranks the mode: SaveTrack is set, yet All reaches every
    // tagged row.
    const TCase cases[] = {
        {"Save: the focused row", trackMenu, true, false, {1}},
        {"Save All: every row with a tag", trackMenu, false, true, {0, 1, 2, 3, 4}},
        {"Save Album on a matched row: the matched rows", albumMenu, false, false, {1, 3}},
        {"menu Save All", allMenu, false, false, {0, 1, 2, 3, 4}},
    };
    for (const TCase& c : cases) {
        const TSaveScope scope = DecideSaveScope(c.Menu, c.Single, c.All, f.List, f.Rows.CurrentRow());
        EXPECT_EQ(RowsInScope(f, scope), c.Expected) << c.What;
    }

    // Album mode on a row the lookup did not match saves that row alone.
    f.List.Click(2);
    EXPECT_EQ(RowsInScope(f, DecideSaveScope(albumMenu, false, false, f.List, f.Rows.CurrentRow())),
              std::vector<int>({2}));

    // Two rows selected: Save and Save All both reach just those.
    f.List.Select({0, 4});
    // The focus is put on a selected row explicitly, so the case does not depend on where the
    // click on row 2 left it.
    f.List.SetFocus(4);
    // The loop value becomes exactly one pressed button at a time. With all true the result is {0,
    // 4} and not {0, 1, 2, 3, 4}, so a selection of two rows narrows Save All as well.
    for (const bool all : {false, true})
        EXPECT_EQ(RowsInScope(f, DecideSaveScope(trackMenu, !all, all, f.List, f.Rows.CurrentRow())),
                  std::vector<int>({0, 4}));
}

TEST(SaveScope, WhatARowHasToSave)
{
    TRowsFixture f;
    AddRows(f, 1);
    TFileRow& row = f.List.Row(0);
    // No State bit is set anywhere in this test: the comparison of the row's texts with its tag
    // and path is enough to report a change, and a fresh row has none.
    EXPECT_FALSE(RowSaveChanges(row).Any);

    row.Texts[kColComment] = QStringLiteral("new comment");
    EXPECT_TRUE(RowSaveChanges(row).Tags) << "an edited comment alone is saved";
    // Putting the tag's comment back also ends the edit above, so the file name case that follows
    // starts from a row with nothing to save.
    row.Texts[kColComment] = row.Tag->Comment() + QStringLiteral("  ");
    EXPECT_FALSE(RowSaveChanges(row).Any) << "blanks at the ends do not count";

    row.Texts[kColFileName] = QStringLiteral("other.mp3");
    EXPECT_TRUE(RowSaveChanges(row).Any);
    EXPECT_FALSE(RowSaveChanges(row).Tags) << "a new name alone writes no tag";
    // The new name is still in place, so a name change and a tag change stand together here, and
    // Tags turns true for the artist alone.
    row.Texts[kColArtist] = QStringLiteral("Moths");
    EXPECT_TRUE(RowSaveChanges(row).Tags);
}

TEST(SaveButton, CaptionsAndState)
{
    TRowsFixture f;
    AddRows(f, 3);
    f.List.Click(0);
    f.List.Row(2).State |= kLookupMatchedBit;
    struct TCase {
        bool Rename, Remove, All, Track;
        int Focus;
        bool TwoSelected;
        QString Expected;
    };
    // Only row 2 is matched, so the focus decides between "Save track" and "Save album" while no
    // mode is forced; SaveTrack then brings "Save track" back even on row 2. In the last case
    // SaveAll is set, but the two selected rows win and the caption is "Save tracks".
    const TCase cases[] = {
        {false, false, false, false, 0, false, QStringLiteral("Save track")},
        {false, false, false, false, 2, false, QStringLiteral("Save album")},
        {false, false, false, true, 2, false, QStringLiteral("Save track")},
        {false, false, true, false, 2, false, QStringLiteral("Save all")},
        {true, false, false, false, 0, false, QStringLiteral("Save and rename track")},
        {false, true, false, false, 0, false, QStringLiteral("Save and remove track")},
        {true, true, true, false, 0, false, QStringLiteral("Save, rename and remove all")},
        {false, false, true, false, 0, true, QStringLiteral("Save tracks")},
    };
    for (const TCase& c : cases) {
        TSaveMenu menu;
        menu.RenameFiles = c.Rename;
        menu.RemoveFromView = c.Remove;
        menu.SaveAll = c.All;
        menu.SaveTrack = c.Track;
        f.List.Click(c.Focus);
        if (c.TwoSelected)
            f.List.Select({0, 1});
        EXPECT_EQ(SaveButtonCaption(menu, f.List), c.Expected);
    }

    TSaveMenu menu;
    f.List.Click(0);
    EXPECT_FALSE(SaveButtonEnabled(menu, f.List)) << "nothing pending";
    // Row 1 stays pending to the end of the test while the focus is on row 0. It counts once
    // SaveAll is on or once it belongs to the selection, and not otherwise, which is what the next
    // checks go through.
    f.List.Row(1).State |= FixedBit(TRowField::Artist);
    EXPECT_FALSE(SaveButtonEnabled(menu, f.List)) << "the pending row is not the focused one";
    menu.SaveAll = true;
    EXPECT_TRUE(SaveButtonEnabled(menu, f.List));
    menu.SaveAll = false;
    f.List.Select({0, 1});
    EXPECT_TRUE(SaveButtonEnabled(menu, f.List)) << "a selected row is pending";
    f.List.Click(0);
    f.List.Row(0).State |= kCommentFixedBit;
    EXPECT_TRUE(SaveButtonEnabled(menu, f.List)) << "a comment edit is a pending change";
    // Both rows still carry pending bits, so it is the missing focused row alone that disables the
    // button.
    f.List.SetFocus(-1);
    EXPECT_FALSE(SaveButtonEnabled(menu, f.List));
}

TEST(TagVersions, DecidedFromTheFileAndThePolicy)
{
    using C = TTagWriteChoice;
    // HadV1 and HadV2 are what the file had; V1 and V2 are what the new tag must carry after the
    // decision.
    struct TCase {
        const char* What;
        bool HadV1, HadV2;
        TTagWritePolicy Policy;  // V1, V2
        QString Title;
        QString Genre;
        bool V1, V2;
    };
    // An ID3v1 title holds 30 bytes, so 31 characters is the shortest title that no longer fits
    // and makes Smart add ID3v2.
    const QString longTitle(31, u'x');
    const QString shortTitle = QStringLiteral("short");
    // Two rules run through the table. A version the file had is not taken away, even by Never: V1
    // stays under V1 Never and V2 stays under V2 Never. A file without a tag gets ID3v2 whatever
    // the V2 policy says, and V1 beside it only with V1 Always.
    const TCase cases[] = {
        {"no tag: ID3v2 only (V2 Always)", false, false, {C::Smart, C::Always}, {}, {}, false, true},
        {"no tag: ID3v2 only (V2 Never)", false, false, {C::Smart, C::Never}, {}, {}, false, true},
        {"no tag, V1 Always: both", false, false, {C::Always, C::Smart}, {}, {}, true, true},
        {"V2 Never keeps a V2 the file had", false, true, {C::Smart, C::Never}, longTitle, {}, true, true},
        {"V2 Never with V1 only", true, false, {C::Smart, C::Never}, longTitle, {}, true, false},
        {"Smart, short fields",
         true,
         false,
         {C::Smart, C::Smart},
         shortTitle,
         QStringLiteral("Rock"),
         true,
         false},
        {"Smart, a 31-character title", true, false, {C::Smart, C::Smart}, longTitle, {}, true, true},
        {"Smart, a genre outside the table",
         true,
         false,
         {C::Smart, C::Smart},
         {},
         QStringLiteral("Harbour Pop"),
         true,
         true},
        {"V2 Always", true, false, {C::Smart, C::Always}, {}, {}, true, true},
        {"V2 stays", false, true, {C::Smart, C::Smart}, {}, {}, false, true},
        {"V1 Always adds V1 beside V2", false, true, {C::Always, C::Smart}, shortTitle, {}, true, true},
        {"V1 Smart adds none beside V2", false, true, {C::Smart, C::Always}, shortTitle, {}, false, true},
        {"V1 Never keeps the V1 the file had",
         true,
         false,
         {C::Never, C::Smart},
         shortTitle,
         {},
         true,
         false},
        {"V1 Never, V2 Smart: a file with V2 only gets no V1",
         false,
         true,
         {C::Never, C::Smart},
         shortTitle,
         {},
         false,
         true},
        // Both "Never" cannot be chosen; should it come anyway the file keeps what it had.
        {"both Never", true, false, {C::Never, C::Never}, longTitle, {}, true, false},
    };
    for (const TCase& c : cases) {
        TMP3Tag oldTag;
        oldTag.SetFilePath(QStringLiteral("/music/a.mp3"));
        oldTag.Valid = true;
        oldTag.HasID3v1 = c.HadV1;
        oldTag.HasID3v2 = c.HadV2;
        TMP3Tag newTag;
        // The new tag starts as a copy and takes the case's title and genre afterwards, so old and
        // new differ in just the edited texts when the versions are decided.
        oldTag.CopyTo(&newTag);
        newTag.SetTitle(c.Title);
        newTag.SetGenreText(c.Genre);
        DecideTagVersions(oldTag, newTag, c.Policy);
        EXPECT_EQ(newTag.HasID3v1, c.V1) << c.What;
        EXPECT_EQ(newTag.HasID3v2, c.V2) << c.What;
    }

    // Other types keep the versions they report.
    TMP3Tag ogg;
    ogg.SetFilePath(QStringLiteral("/music/a.ogg"));
    ogg.Valid = true;
    TMP3Tag oggNew;
    ogg.CopyTo(&oggNew);
    oggNew.SetTitle(longTitle);
    // The strongest demand for both versions, Always twice and a 31-character title, still must
    // not set a flag on an .ogg file.
    DecideTagVersions(ogg, oggNew, {C::Always, C::Always});
    EXPECT_FALSE(oggNew.HasID3v1);
    EXPECT_FALSE(oggNew.HasID3v2);

    // An mp3 file without any tag reads as not valid (NoTag); with its audio found it still gets
    // its tag.
    TMP3Tag untagged;
    untagged.SetFilePath(QStringLiteral("/music/b.mp3"));
    untagged.NoTag = true;
    untagged.Bitrate = 128;
    untagged.Duration = 3;
    // Guards the premise of the case: a decision that went by IsMP3File alone would leave this
    // file without any version.
    ASSERT_FALSE(untagged.IsMP3File());
    for (const C v1 : {C::Smart, C::Always}) {
        TMP3Tag untaggedNew;
        untagged.CopyTo(&untaggedNew);
        // V2 is Never in both rounds and ID3v2 is expected all the same, since the file would
        // otherwise end up with no tag at all. Smart gives ID3v2 alone, Always gives both.
        EXPECT_TRUE(DecideTagVersions(untagged, untaggedNew, {v1, C::Never}));
        EXPECT_EQ(untaggedNew.HasID3v1, v1 == C::Always);
        EXPECT_TRUE(untaggedNew.HasID3v2);
    }
    // Without audio it is a damaged file: no version, so the write fails and the file stays.
    untagged.Bitrate = 0;
    TMP3Tag damagedNew;
    untagged.CopyTo(&damagedNew);
    // Only Bitrate changed, from 128 to 0, while Duration is still 3: the bitrate alone is enough
    // to turn the untagged file into a damaged one, even with both policies at Always.
    DecideTagVersions(untagged, damagedNew, {C::Always, C::Always});
    EXPECT_FALSE(damagedNew.HasID3v1);
    EXPECT_FALSE(damagedNew.HasID3v2);
}
