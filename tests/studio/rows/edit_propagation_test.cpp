/*
 * Checks how a text typed into the tag pane, or a lock, release or copy action, spreads from the
 * focused row to other rows of the list. The fixture builds the same four rows before each test,
 * and loops over row cases call SetUp again, so marks left by one case cannot leak into the next.
 * A test sets options, focus and selection, calls the operation on f.Rows, then compares row
 * texts, state bits and the recorded repaint events with the expected rows. Two plain tests at the
 * end cover the tag write policy and the edit mode captions.
 */
#include "studio/rows/edit_options.h"
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

#include <set>

// Edits typed into the tag pane spreading over the rows, locks, releases and use-for-all.

namespace {

// A field owns a group of four bits in a row's state, with its fixed bit eight times its summary
// bit. The artist has 0x8 and 0x1, the album 0x80 and 0x10, the year 0x800 and 0x100, the title
// 0x800000 and 0x100000. The hexadecimal masks in the tests below follow this pattern.
constexpr uint32_t kArtistFixed = 0x8;
// The summary bit goes along with the fixed bit and also with a mark for a value from another
// source. Code that writes State by hand has to call UpdateSummaryBits afterwards to bring it up
// to date.
constexpr uint32_t kArtistSummary = 0x1;

// Four rows of one folder: two by the focused row's artist, one by a near spelling of it, one
// by somebody else.
class EditPropagation : public ::testing::Test {
protected:
    void SetUp() override
    {
        f.Reset();
        f.Add({QStringLiteral("a.mp3"), QStringLiteral("Pink Floyd"), QStringLiteral("The Wall"),
               QStringLiteral("In the Flesh"), 1, QStringLiteral("1979"), QStringLiteral("Rock")});
        f.Add({QStringLiteral("b.mp3"), QStringLiteral("Pink Floyd"), QStringLiteral("The Wall"),
               QStringLiteral("Mother"), 2, QStringLiteral("1979"), QStringLiteral("Rock")});
        f.Add({QStringLiteral("c.mp3"), QStringLiteral("Pink Floid"), QStringLiteral("The Wal"),
               QStringLiteral("Hey You"), 3, QStringLiteral("1979"), QStringLiteral("Rock")});
        f.Add({QStringLiteral("d.mp3"), QStringLiteral("Metallica"), QStringLiteral("Load"),
               QStringLiteral("Until"), 4, QStringLiteral("1996"), QStringLiteral("Metal")});
        f.List.Click(0);
        // Adding and clicking rows may already have recorded repaints, so the list is emptied last
        // and a test sees just those of its own operation.
        f.Events.Repainted.clear();
    }

    // Builds the whole pane as the focused row shows it and replaces one field, because the edit
    // calls take the texts of every field. It reads the row at FocusedIndex, so a row must have
    // the focus when it is called.
    TEditTexts Typed(TEditField field, const QString& text) const
    {
        TEditTexts edits = TRowsFixture::EditsOf(f.List.Row(f.List.FocusedIndex()));
        edits[static_cast<size_t>(field)] = text;
        return edits;
    }

    // Rows whose column shows text with the fixed bit set; every other row must keep its tag's value
    // and carry no fixed bit.
    std::set<int> RowsTaking(int column, const QString& text, uint32_t fixedBit) const
    {
        // A row that shows the text without the fixed bit is not counted as taking it. It goes to
        // the else branch, where it also has to match its own tag, so a half-applied edit fails
        // there.
        std::set<int> taking;
        for (int i = 0; i < f.List.Count(); ++i) {
            const TFileRow& row = f.List.Row(i);
            if (row.Texts[static_cast<size_t>(column)] == text && row.HasBits(fixedBit)) {
                taking.insert(i);
            } else {
                EXPECT_FALSE(row.HasBits(fixedBit)) << "row " << i;
                EXPECT_FALSE(TStudioRows::RowFieldDiffers(row, column, false)) << "row " << i;
            }
        }
        return taking;
    }

    // The set drops order and repeats, so a row painted twice still compares equal to a row
    // painted once.
    std::set<int> Repainted() const { return {f.Events.Repainted.begin(), f.Events.Repainted.end()}; }

    TRowsFixture f;
};

TEST_F(EditPropagation, TypedArtistReachesTheRowsTheEditModeChooses)
{
    const QString typed = QStringLiteral("Pink Floyd UK");
    struct TCase {
        TEditMode Mode;
        std::set<int> Rows;
    };
    // Row 2 is spelled "Pink Floid", which is near enough to "Pink Floyd" for the similar mode,
    // while "Metallica" in row 3 is reached by EditAll alone.
    for (const TCase& c : {TCase {TEditMode::EditTrack, {0}}, TCase {TEditMode::EditAlbumSimilar, {0, 1, 2}},
                           TCase {TEditMode::EditAll, {0, 1, 2, 3}}}) {
        SCOPED_TRACE(static_cast<int>(c.Mode));
        SetUp();
        f.Rows.Options.EditMode = c.Mode;
        f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, typed), true, 3);
        EXPECT_EQ(RowsTaking(kColArtist, typed, kArtistFixed), c.Rows);
        EXPECT_EQ(Repainted(), c.Rows);
        for (const int i : c.Rows)
            EXPECT_TRUE(f.List.Row(i).HasBits(kArtistSummary));
    }
}

// When the focused row carries the lookup match mark, that mark decides which rows are similar and
// the spelling does not. Rows 1 and 2 stay out although their artist is like the one in row 0, and
// row 3 joins although its artist is not.
TEST_F(EditPropagation, SimilarModeFollowsTheLookupMatchOfTheCurrentRow)
{
    for (const int i : {0, 3})
        f.List.Row(i).State |= kLookupMatchedBit;
    f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, QStringLiteral("Roger Waters")), true,
                          3);
    EXPECT_EQ(RowsTaking(kColArtist, QStringLiteral("Roger Waters"), kArtistFixed), (std::set<int> {0, 3}));
}

TEST_F(EditPropagation, YearAndGenreGoToRowsOfTheEditedAlbum)
{
    struct TCase {
        TEditField Field;
        int Column;
        uint32_t Fixed;
    };
    // "1980" is neither the year nor the genre of a row, so each row that takes it visibly
    // changes. Row 2 counts as the same album by its near spelling "The Wal", and row 3 with
    // "Load" does not.
    for (const TCase& c :
         {TCase {TEditField::Year, kColYear, 0x800}, TCase {TEditField::Genre, kColGenre, 0x8000}}) {
        SetUp();
        f.Rows.ApplyFieldEdit(c.Field, Typed(c.Field, QStringLiteral("1980")), true, 3);
        EXPECT_EQ(RowsTaking(c.Column, QStringLiteral("1980"), c.Fixed), (std::set<int> {0, 1, 2}));
    }
}

TEST_F(EditPropagation, SeveralSelectedRowsTakeTheValueWhateverTheMode)
{
    f.Rows.Options.EditMode = TEditMode::EditTrack;
    f.List.Select({1, 3});
    // The focused row 0 is not among the selected rows 1 and 3, yet it takes the value with them.
    // EditTrack alone would have stopped at row 0.
    f.List.SetFocus(0);
    f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, QStringLiteral("Various")), true, 3);
    EXPECT_EQ(RowsTaking(kColArtist, QStringLiteral("Various"), kArtistFixed), (std::set<int> {0, 1, 3}));
}

TEST_F(EditPropagation, TitleGoesToTheFocusedRowOrToTheSelection)
{
    struct TCase {
        std::initializer_list<int> Selected;
        int Focused;
        std::set<int> Rows;
    };
    // A title is not spread by likeness: in the first case row 0 has the same artist and album as
    // the edited row 1 and still keeps its title. With an empty selection the focused row takes
    // the edit.
    for (const TCase& c : {TCase {{1}, 1, {1}}, TCase {{}, 2, {2}}, TCase {{1, 2}, 1, {1, 2}}}) {
        SetUp();
        f.List.Select(c.Selected);
        f.List.SetFocus(c.Focused);
        f.Rows.ApplyFieldEdit(TEditField::Title, Typed(TEditField::Title, QStringLiteral("Vera")), true, 3);
        EXPECT_EQ(RowsTaking(kColTitle, QStringLiteral("Vera"), 0x800000), c.Rows);
    }
}

// The edit timer fires after the last key: a key that left the text as the row shows it (an
// arrow key) changes nothing; a changed text spreads, cut to 255 characters.
TEST_F(EditPropagation, TheEditTimerSpreadsOnlyAChangedText)
{
    f.Rows.Options.EditMode = TEditMode::EditTrack;
    EXPECT_FALSE(
        f.Rows.ApplyTypedEdit(TEditField::Title, Typed(TEditField::Title, QStringLiteral("In the Flesh"))));
    EXPECT_FALSE(f.List.Row(0).HasBits(kAllFixedBits));
    EXPECT_TRUE(f.Events.Repainted.empty());

    const QString longTitle(300, u'x');
    EXPECT_TRUE(f.Rows.EditDiffersFromCurrent(TEditField::Title, longTitle));
    EXPECT_TRUE(f.Rows.ApplyTypedEdit(TEditField::Title, Typed(TEditField::Title, longTitle)));
    EXPECT_EQ(f.List.Row(0).Texts[kColTitle], QString(255, u'x'));
    EXPECT_TRUE(f.List.Row(0).IsFixed(TRowField::Title));
    // The comparison has to cut the typed text in the same way as the edit does. The pane still
    // holds 300 characters and the row 255, and comparing them uncut would report a change after
    // each further key.
    EXPECT_FALSE(f.Rows.EditDiffersFromCurrent(TEditField::Title, longTitle));
}

TEST_F(EditPropagation, NothingHappensWithoutAFocusedRow)
{
    // The edits are built while row 0 still has the focus, because Typed reads the focused row.
    const TEditTexts edits = Typed(TEditField::Artist, QStringLiteral("X"));
    f.List.SetFocus(-1);
    const std::vector<uint32_t> states = f.States();
    f.Rows.ApplyFieldEdit(TEditField::Artist, edits, true, 3);
    EXPECT_EQ(f.States(), states);
    EXPECT_EQ(f.Column(kColArtist).count(QStringLiteral("X")), 0);
    EXPECT_TRUE(f.Events.Repainted.empty());
}

TEST_F(EditPropagation, OpeningTheLockRefillsRowsFromTheirTags)
{
    f.Rows.Options.EditMode = TEditMode::EditAll;
    f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, QStringLiteral("Anyone")), true, 3);
    // One row gets a lookup mark and another a mark for a different source, both on fields other
    // than the released artist. The release must bring back what those sources give to the row,
    // whichever field is marked.
    f.List.Row(1).State |= LookupBit(TRowField::Title);
    f.List.Row(2).State |= OtherSourceBit(TRowField::Album);
    f.Namer.Named.clear();

    // The last argument 0 in place of 3 turns the same call into a release. The typed text is then
    // not used: each row returns to the artist in its own tag, so row 2 gets its odd spelling
    // back.
    f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, QStringLiteral("Anyone")), true, 0);

    EXPECT_EQ(f.Column(kColArtist),
              (QStringList {QStringLiteral("Pink Floyd"), QStringLiteral("Pink Floyd"),
                            QStringLiteral("Pink Floid"), QStringLiteral("Metallica")}));
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(f.List.Row(i).HasBits(kArtistFixed | kArtistSummary)) << i;
    // The other sources of a released row come back: its new name, its lookup values.
    EXPECT_EQ(f.Namer.Named, (std::vector<uint64_t> {f.List.Row(2).Id}));
    EXPECT_EQ(f.Lookup.Applied, (std::vector<uint64_t> {f.List.Row(1).Id}));
}

TEST_F(EditPropagation, WithRenameFilesAnEditRenamesTheRowsThatTakeIt)
{
    f.Rows.Options.RenameFiles = true;
    f.Rows.Options.EditMode = TEditMode::EditTrack;
    // Names made while the rows were set up are dropped, so the list shows just those caused by
    // the edit.
    f.Namer.Named.clear();
    f.Rows.ApplyFieldEdit(TEditField::Artist, Typed(TEditField::Artist, QStringLiteral("Waters")), true, 3);
    EXPECT_EQ(f.Namer.Named, (std::vector<uint64_t> {f.List.Row(0).Id}));
    // The new name is put together from the typed artist and the row's existing title, with the
    // extension kept.
    EXPECT_EQ(f.List.Row(0).Texts[kColFileName], QStringLiteral("Waters - In the Flesh.mp3"));
    EXPECT_TRUE(f.List.Row(0).HasBits(kFileNameBit));
}

// Rows whose values came from a source; the lock buttons fix them.
class LockSourceValues : public EditPropagation {
protected:
    void SetUp() override
    {
        EditPropagation::SetUp();
        f.List.Row(0).State |= OtherSourceBit(TRowField::Title) | LookupBit(TRowField::Artist);
        f.List.Row(1).State |= OtherSourceBit(TRowField::Album);
        f.List.Row(3).State |= OtherSourceBit(TRowField::Title);
        // The marks above were written straight into State, so the summary bits are recomputed
        // before the snapshot is taken. Otherwise they could turn up later as a difference that
        // the lock did not make.
        for (int i = 0; i < 4; ++i)
            TStudioRows::UpdateSummaryBits(f.List.Row(i));
        before = f.States();
    }
    // Row states just before the lock. The expected state is this value with the added fixed bits,
    // which also proves that the source marks stay.
    std::vector<uint32_t> before;
};

TEST_F(LockSourceValues, FixesTheMaskedSourceFieldsOfTheEditedAlbum)
{
    struct TCase {
        uint32_t Mask;
        std::vector<uint32_t> Added;
    };
    // With the full mask row 0 gains 0x800008, title and artist together, and row 1 gains 0x80 for
    // its album. Row 2 has no source value, and row 3 has one but belongs to another album. The
    // mask 0x100000 narrows this to titles, and 0x10000 means the track, which no row has from a
    // source.
    for (const TCase& c : {TCase {kAllSummaryBits, {0x800008, 0x80, 0, 0}},
                           TCase {0x100000, {0x800000, 0, 0, 0}}, TCase {0x10000, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.Mask);
        SetUp();
        f.Rows.LockSourceValues(c.Mask, true, TRowsFixture::EditsOf(f.List.Row(0)));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(f.List.Row(i).State, before[static_cast<size_t>(i)] | c.Added[static_cast<size_t>(i)])
                << i;
        // The focused row is shown again even in the last case, where the lock changes no row.
        EXPECT_EQ(f.Events.FocusedShown, 1);
    }
}

TEST_F(LockSourceValues, ReachesTheLookupAlbumsRowsAndTheSelection)
{
    // Naming the album of row 3 as the lookup's album brings that row in, although it is unlike
    // the focused one.
    f.Lookup.Artist = QStringLiteral("Metallica");
    f.Lookup.Title = QStringLiteral("Load");
    f.Rows.LockSourceValues(kAllSummaryBits, true, TRowsFixture::EditsOf(f.List.Row(0)));
    EXPECT_EQ(f.List.Row(3).State, before[3] | 0x800000);

    // Starts over from unlocked rows and takes a new snapshot. With several rows selected just
    // those are locked, so row 0 stays as it was although the edits are its own.
    SetUp();
    f.List.Select({1, 3});
    f.Rows.LockSourceValues(kAllSummaryBits, true, TRowsFixture::EditsOf(f.List.Row(0)));
    EXPECT_EQ(f.States(),
              (std::vector<uint32_t> {before[0], before[1] | 0x80, before[2], before[3] | 0x800000}));
    EXPECT_EQ(Repainted(), (std::set<int> {1, 3}));
}

TEST_F(EditPropagation, ReleasingFixedArtistsReachesSimilarRowsOrAll)
{
    struct TCase {
        TCopyTextMode Mode;
        int OnlyRow;  // -1: every row
        std::set<int> Released;
    };
    // Passing a row limits the release to that row even in the All mode, as the last case shows.
    for (const TCase& c :
         {TCase {TCopyTextMode::Similar, -1, {0, 1, 2}}, TCase {TCopyTextMode::All, -1, {0, 1, 2, 3}},
          TCase {TCopyTextMode::All, 3, {3}}}) {
        SetUp();
        f.Rows.Options.CopyText = c.Mode;
        for (int i = 0; i < 4; ++i) {
            TFileRow& row = f.List.Row(i);
            // Rows 0 and 1 now show what their tags hold, while rows 2 and 3 differ from theirs.
            // That is why the difference check further down leaves out rows 0 and 1: they cannot
            // differ, released or not.
            row.Texts[kColArtist] = i < 3 ? QStringLiteral("Pink Floyd") : QStringLiteral("Slayer");
            row.State |= kArtistFixed;
            TStudioRows::UpdateSummaryBits(row);
        }
        f.Rows.UnlockFields(c.OnlyRow < 0 ? nullptr : &f.List.Row(c.OnlyRow), kArtistFixed);
        for (int i = 0; i < 4; ++i) {
            const TFileRow& row = f.List.Row(i);
            const bool released = c.Released.count(i) != 0;
            EXPECT_EQ(row.HasBits(kArtistFixed | kArtistSummary), !released) << i;
            EXPECT_EQ(TStudioRows::RowFieldDiffers(row, kColArtist, false), !released && i != 0 && i != 1)
                << i;
        }
        EXPECT_EQ(Repainted(), c.Released);
    }
}

TEST_F(EditPropagation, UseForAllCopiesEditFieldsIntoRowsWithTags)
{
    // The last value, false, makes a row without a tag. It must keep its empty album and year and
    // gain no fixed bit.
    f.Add({QStringLiteral("untagged.mp3"), {}, {}, {}, 0, {}, {}, false});
    f.List.Click(0);
    TEditTexts edits = Typed(TEditField::Album, QStringLiteral("Animals"));
    edits[static_cast<size_t>(TEditField::Year)] = QStringLiteral("1977");
    f.Rows.UseFieldForRows(ufAlbum | ufYear, false, edits);
    EXPECT_EQ(f.Column(kColAlbum),
              (QStringList {QStringLiteral("Animals"),
                            QStringLiteral("Animals"),
                            QStringLiteral("Animals"),
                            QStringLiteral("Animals"),
                            {}}));
    EXPECT_EQ(f.Column(kColYear),
              (QStringList {QStringLiteral("1977"),
                            QStringLiteral("1977"),
                            QStringLiteral("1977"),
                            QStringLiteral("1977"),
                            {}}));
    // 0x880 joins the fixed bits of album and year, 0x110 their summary bits.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(f.List.Row(i).HasBits(0x880 | 0x110)) << i;
    EXPECT_FALSE(f.List.Row(4).HasBits(kAllFixedBits));
    EXPECT_EQ(f.Events.FocusedShown, 1);
}

TEST_F(EditPropagation, CopyToSimilarSkipsRowsUnlikeTheCurrentOne)
{
    f.List.SetFocus(0);
    // The selection is emptied because a selection would narrow the rows that take the copy. With
    // true as the second argument, likeness to row 0 is then the one limit.
    f.List.Select({});
    f.Rows.UseFieldForRows(ufAlbum | ufArtist, true,
                           Typed(TEditField::Album, QStringLiteral("The Wall (Live)")));
    EXPECT_EQ(f.Column(kColAlbum),
              (QStringList {QStringLiteral("The Wall (Live)"), QStringLiteral("The Wall (Live)"),
                            QStringLiteral("The Wall (Live)"), QStringLiteral("Load")}));
    EXPECT_FALSE(f.List.Row(3).HasBits(kAllFixedBits));
}

TEST_F(EditPropagation, UseForAllFollowsTheCaseRule)
{
    // With case ignored, "THE WALL" equals the "The Wall" already in row 1, so the row is neither
    // rewritten nor fixed. With case respected it is a new value and gets both.
    for (const bool insensitive : {false, true}) {
        SetUp();
        f.Rows.Options.CaseInsensitive = insensitive;
        f.List.Select({0, 1});
        f.Rows.UseFieldForRows(ufAlbum, false, Typed(TEditField::Album, QStringLiteral("THE WALL")));
        EXPECT_EQ(f.List.Row(1).Texts[kColAlbum],
                  insensitive ? QStringLiteral("The Wall") : QStringLiteral("THE WALL"));
        EXPECT_EQ(f.List.Row(1).IsFixed(TRowField::Album), !insensitive);
        // Only the selection takes it.
        EXPECT_EQ(f.List.Row(2).Texts[kColAlbum], QStringLiteral("The Wal"));
    }
}

TEST(TagPaneOptions, TagVersionsCannotBothBeNever)
{
    using C = TTagWriteChoice;
    struct TCase {
        TTagWritePolicy Before;
        int Version;
        C Choice;
        C V1, V2;
    };
    // Setting one version to Never while the other is already Never moves the other to Smart. In
    // the last two cases one version remains in use, so the other keeps its value.
    for (const TCase& c : {TCase {{C::Never, C::Always}, 2, C::Never, C::Smart, C::Never},
                           TCase {{C::Always, C::Never}, 1, C::Never, C::Never, C::Smart},
                           TCase {{C::Smart, C::Always}, 1, C::Never, C::Never, C::Always},
                           TCase {{C::Never, C::Smart}, 2, C::Always, C::Never, C::Always}}) {
        TTagWritePolicy policy = c.Before;
        ChooseTagWrite(policy, c.Version, c.Choice);
        EXPECT_EQ(policy.V1, c.V1);
        EXPECT_EQ(policy.V2, c.V2);
    }
}

TEST(TagPaneOptions, EditModeCaptions)
{
    EXPECT_EQ(EditModeCaption(TEditMode::EditTrack), QStringLiteral("Edit Track"));
    EXPECT_EQ(EditModeCaption(TEditMode::EditAlbumSimilar), QStringLiteral("Edit Album"));
    EXPECT_EQ(EditModeCaption(TEditMode::EditAll), QStringLiteral("Edit All"));
}

}  // namespace
