/*
 * Checks how a row's columns are refilled from tag, file name, folder, fingerprint and lookup, and
 * which marks the refill leaves in the row's state. A test switches sources on or off in f.Sources
 * and sets f.Rows.Options before it adds rows, because Add already fills the new row. RefreshRow
 * refills one row and reports whether it changed, while RefreshAllRows goes over the list and also
 * deals with the lookup. The last two tests cover the marks for file names that clash.
 */
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

// Refilling rows from the information sources: which source wins, what a refresh keeps, the
// marks it leaves.

namespace {

// Marks a title that came from a source such as the file name or the fingerprint. A title from the
// lookup has its own bit, 0x200000, checked further down.
constexpr uint32_t kTitleOther = 0x400000;

TEST(RowRefresh, FileNameAndFolderFillAnUntaggedFolder)
{
    struct TCase {
        int Rows;
        bool Folder;
        QString Album;
    };
    // The folder name fills the album in a list of 29 rows but no longer in one of 30, so the two
    // sizes sit on either side of the limit.
    for (const TCase& c :
         {TCase {29, false, {}}, TCase {29, true, QStringLiteral("Folder Album")}, TCase {30, true, {}}}) {
        SCOPED_TRACE(c.Rows);
        TRowsFixture f;
        f.Sources.Tag = TFakeSources::AllOff();
        f.Sources.FileName = TFakeSources::AllOn();
        if (c.Folder)
            f.Sources.Folder = TFakeSources::AllOn();
        f.Rows.Options.FolderArtist = QStringLiteral("Folder Artist");
        f.Rows.Options.FolderAlbum = QStringLiteral("Folder Album");
        for (int i = 0; i < c.Rows; ++i)
            f.Add({QStringLiteral("%1 - Name Artist - Name Title %1.mp3").arg(i + 1, 2, 10, QChar(u'0'))});
        // Fills the rows again with the complete list in place. Row 6 was first filled when it was
        // added, at a time when the list was still short of 30 rows.
        f.Rows.RefreshAllRows(false, false, false, true);

        // Row 6 has the number 6 + 1, padded to "07" in its name, and the track column keeps the
        // zero.
        const TFileRow& row = f.List.Row(6);
        EXPECT_EQ(row.Texts[kColTrack], QStringLiteral("07"));
        EXPECT_EQ(row.Texts[kColArtist], QStringLiteral("Name Artist"));
        EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("Name Title 07"));
        EXPECT_EQ(row.Texts[kColAlbum], c.Album);
        EXPECT_TRUE(row.HasBits(0x40000 | 0x10000));  // track from another source
        EXPECT_TRUE(row.HasBits(0x4 | 0x1));
        EXPECT_TRUE(row.HasBits(kTitleOther | 0x100000));
        // The album bears its source mark only in the case where the folder supplied a value; an
        // empty album is not marked.
        EXPECT_EQ(row.HasBits(0x40), !c.Album.isEmpty());
    }
}

TEST(RowRefresh, ArtistFolderSettingTakesTheWholeFolderNameAsArtist)
{
    struct TCase {
        bool FolderIsArtist, ExpertBar;
        QString Artist, Album;
    };
    // The folder setting works only together with the expert bar: the second case has it on
    // without the bar and gives the same result as the first. When both are on, the folder's own
    // name becomes the artist, the album stays empty and "Parent" is not used.
    for (const TCase& c : {TCase {false, false, QStringLiteral("Parent"), QStringLiteral("Nick Drake")},
                           TCase {true, false, QStringLiteral("Parent"), QStringLiteral("Nick Drake")},
                           TCase {true, true, QStringLiteral("Nick Drake"), {}}}) {
        TRowsFixture f;
        f.Sources.Tag = TFakeSources::AllOff();
        f.Sources.FileName = TFakeSources::AllOn();
        f.Sources.Folder = TFakeSources::AllOn();
        f.Rows.Options.FolderArtist = QStringLiteral("Parent");
        f.Rows.Options.FolderAlbum = QStringLiteral("Nick Drake");
        f.Rows.Options.CurrentFolderIsArtist = c.FolderIsArtist;
        f.Rows.Options.ExpertInfoBar = c.ExpertBar;
        // The name holds just a track and a title, so artist and album are left for the folder to
        // fill.
        const TFileRow& row = f.Add({QStringLiteral("05 - River Man.mp3")});
        EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("River Man"));
        EXPECT_EQ(row.Texts[kColArtist], c.Artist);
        EXPECT_EQ(row.Texts[kColAlbum], c.Album);
    }
}

// The parser rule decides only what the first of two parts is; one part stays the title and
// three parts the artist, album and title. The folder fills what the name leaves open.
TEST(RowRefresh, TheParserRuleReadsTheFirstOfTwoPartsAsArtistOrAlbum)
{
    struct TCase {
        TNameParser Parser;
        QString Name, Artist, Album, Title;
    };
    const QString river = QStringLiteral("River Man");
    // Disabled reads a name of two parts just as ArtistTitle does. Under AlbumTitle "Five Leaves"
    // becomes the album, and the artist it no longer supplies comes from the folder.
    for (const TCase& c : {
             TCase {TNameParser::Disabled, QStringLiteral("Five Leaves - River Man.mp3"),
                    QStringLiteral("Five Leaves"), QStringLiteral("Folder Album"), river},
             TCase {TNameParser::ArtistTitle, QStringLiteral("Five Leaves - River Man.mp3"),
                    QStringLiteral("Five Leaves"), QStringLiteral("Folder Album"), river},
             TCase {TNameParser::AlbumTitle, QStringLiteral("Five Leaves - River Man.mp3"),
                    QStringLiteral("Folder Artist"), QStringLiteral("Five Leaves"), river},
             TCase {TNameParser::AlbumTitle, QStringLiteral("River Man.mp3"), QStringLiteral("Folder Artist"),
                    QStringLiteral("Folder Album"), river},
             TCase {TNameParser::AlbumTitle, QStringLiteral("Nick Drake - Five Leaves - River Man.mp3"),
                    QStringLiteral("Nick Drake"), QStringLiteral("Five Leaves"), river},
         }) {
        SCOPED_TRACE(c.Name.toStdString() + " " + std::to_string(int(c.Parser)));
        TRowsFixture f;
        f.Sources.Tag = TFakeSources::AllOff();
        f.Sources.FileName = TFakeSources::AllOn();
        f.Sources.Folder = TFakeSources::AllOn();
        f.Rows.Options.FolderArtist = QStringLiteral("Folder Artist");
        f.Rows.Options.FolderAlbum = QStringLiteral("Folder Album");
        f.Rows.Options.NameParser = c.Parser;
        const TFileRow& row = f.Add({c.Name});
        EXPECT_EQ(row.Texts[kColArtist], c.Artist);
        EXPECT_EQ(row.Texts[kColAlbum], c.Album);
        EXPECT_EQ(row.Texts[kColTitle], c.Title);
    }
}

// One title proposed by every source; the first rule that applies wins.
TEST(RowRefresh, SourcePrecedenceForOneField)
{
    struct TCase {
        const char* Name;
        bool Tag, FileName, Fingerprint;
        QString TagTitle;
        QString PrintTitle;
        QString Shown;
        bool OtherSource;
    };
    const QString fromName = QStringLiteral("Name Title");
    // The order is fingerprint, then a tag value that is not empty, then the file name. The mark
    // tells whether the shown title departs from the tag: a fingerprint title equal to the tag's
    // leaves it off, and so does a title that ends up empty because no source is on.
    for (const TCase& c : {
             TCase {"fingerprint first", true, true, true, QStringLiteral("Tag Title"),
                    QStringLiteral("Print Title"), QStringLiteral("Print Title"), true},
             TCase {"fingerprint equal to the tag", true, true, true, QStringLiteral("Tag Title"),
                    QStringLiteral("Tag Title"), QStringLiteral("Tag Title"), false},
             TCase {"a tag value beats the name",
                    true,
                    true,
                    false,
                    QStringLiteral("Tag Title"),
                    {},
                    QStringLiteral("Tag Title"),
                    false},
             TCase {"the name fills an empty tag", true, true, false, {}, {}, fromName, true},
             TCase {"the name when the tag is off",
                    false,
                    true,
                    false,
                    QStringLiteral("Tag Title"),
                    {},
                    fromName,
                    true},
             TCase {"the tag alone",
                    true,
                    false,
                    false,
                    QStringLiteral("Tag Title"),
                    {},
                    QStringLiteral("Tag Title"),
                    false},
             TCase {"no source empties", false, false, false, QStringLiteral("Tag Title"), {}, {}, false},
         }) {
        SCOPED_TRACE(c.Name);
        TRowsFixture f;
        f.Sources.Tag = c.Tag ? TFakeSources::AllOn() : TFakeSources::AllOff();
        f.Sources.FileName = c.FileName ? TFakeSources::AllOn() : TFakeSources::AllOff();
        f.Sources.Fingerprint = c.Fingerprint ? TFakeSources::AllOn() : TFakeSources::AllOff();
        TTrackFileInfoQuery record;
        record.SetTitle(c.PrintTitle);
        // The record is identified and present in every case, even with the fingerprint source
        // off, so the identified mark must follow the source setting and not the mere presence of
        // a record.
        record.Identified = true;
        // Records are found by full path, so the key is the folder of the fixture with the file
        // name, and it has to be in place before Add fills the row.
        f.Identifications.insert(QStringLiteral("/music/Name Artist - Name Title.mp3"), record);
        const TFileRow& row = f.Add({QStringLiteral("Name Artist - Name Title.mp3"), QStringLiteral("A"),
                                     QStringLiteral("B"), c.TagTitle});
        EXPECT_EQ(row.Texts[kColTitle], c.Shown);
        EXPECT_EQ(row.HasBits(kTitleOther), c.OtherSource);
        EXPECT_EQ(row.HasBits(kIdentifiedBit), c.Fingerprint);
    }
}

TEST(RowRefresh, FixedValuesSurviveAKeepingRefreshOnly)
{
    TRowsFixture f;
    TFileRow& row = f.Add({QStringLiteral("a.mp3"), QStringLiteral("Tag Artist"), QStringLiteral("Album")});
    // Stands in for an edit by the user: the text and its fixed bit are set by hand, and the
    // refresh is left to work out the rest.
    row.Texts[kColArtist] = QStringLiteral("Mine");
    row.State |= FixedBit(TRowField::Artist);

    // The first argument decides whether user values are kept. With true the typed artist survives
    // over the tag's; with false, as below, the tag's value returns and the marks go.
    f.Rows.RefreshAllRows(true, false, false, true);
    EXPECT_EQ(row.Texts[kColArtist], QStringLiteral("Mine"));
    EXPECT_TRUE(row.HasBits(0x8 | 0x1));

    f.Rows.RefreshAllRows(false, false, false, true);  // a tab change
    EXPECT_EQ(row.Texts[kColArtist], QStringLiteral("Tag Artist"));
    EXPECT_FALSE(row.HasBits(0x8 | 0x1));
}

TEST(RowRefresh, RowWithoutTagShowsItsFileNameAsTitle)
{
    TRowsFixture f;
    TFileRow& row = f.Add({QStringLiteral("cover.jpg"), {}, {}, {}, 0, {}, {}, false});
    EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("cover.jpg"));
    EXPECT_EQ(row.Texts[kColFileName], QStringLiteral("cover.jpg"));
    // A second refresh finds nothing to change. The title, although it is the file name, bears no
    // source mark, so the state stays zero.
    EXPECT_FALSE(f.Rows.RefreshRow(row, true, kKeepUserValues));
    EXPECT_EQ(row.State, 0u);
}

TEST(RowRefresh, FingerprintMarks)
{
    struct TCase {
        bool SourceOn;
        bool HasRecord;
        bool Identified;
        uint32_t Bits;
    };
    // A record decides between the two marks, and without one the row gets neither. With the
    // source off the record is not even asked for, which the count of requests confirms.
    for (const TCase& c :
         {TCase {true, true, true, kIdentifiedBit}, TCase {true, true, false, kNotIdentifiedBit},
          TCase {true, false, false, 0}, TCase {false, true, true, 0}}) {
        TRowsFixture f;
        f.Sources.Fingerprint = c.SourceOn ? TFakeSources::AllOn() : TFakeSources::AllOff();
        TTrackFileInfoQuery record;
        record.Identified = c.Identified;
        if (c.HasRecord)
            f.Identifications.insert(QStringLiteral("/music/a.mp3"), record);
        const TFileRow& row = f.Add({QStringLiteral("a.mp3"), QStringLiteral("A")});
        EXPECT_EQ(row.State & (kIdentifiedBit | kNotIdentifiedBit), c.Bits);
        EXPECT_EQ(f.IdentificationAsked.size(), c.SourceOn ? 1u : 0u);
    }
}

// A row still carrying a fingerprint mark while the source is off must be drawn again.
TEST(RowRefresh, FingerprintMarkWithTheSourceOffCountsAsAChange)
{
    TRowsFixture f;
    TFileRow& row = f.Add({QStringLiteral("a.mp3"), QStringLiteral("A")});
    // Shows first that the row is settled, so the true returned by the second call can only come
    // from the mark set in between.
    EXPECT_FALSE(f.Rows.RefreshRow(row, true, kKeepUserValues));
    row.State |= kIdentifiedBit;
    EXPECT_TRUE(f.Rows.RefreshRow(row, true, kKeepUserValues));
}

TEST(RowRefresh, SourcesApplyOnTheTagTabsOnly)
{
    for (const int tab : {kTabExplore, kTabEditTags, kTabRenameMove, kTabAlbumArt, kTabInternet}) {
        TRowsFixture f;
        f.Rows.Options.Tab = tab;
        // With the tag source off, a tab that obeys the sources shows an empty artist. The other
        // tabs show the tag's artist whatever the source settings are.
        f.Sources.Tag = TFakeSources::AllOff();
        TFileRow& row = f.Add({QStringLiteral("a.mp3"), QStringLiteral("Artist")});
        const bool tagTab = tab == kTabEditTags || tab == kTabRenameMove;
        EXPECT_EQ(row.Texts[kColArtist], tagTab ? QString() : QStringLiteral("Artist")) << tab;
    }
}

TEST(RowRefresh, NewNamesOnlyWithTheRenameOption)
{
    for (const bool rename : {false, true}) {
        TRowsFixture f;
        f.Rows.Options.RenameFiles = rename;
        TFileRow& row
            = f.Add({QStringLiteral("a.mp3"), QStringLiteral("Artist"), {}, QStringLiteral("Song")});
        row.State |= kDuplicateNameBit;
        // The duplicate mark is among the bits the caller asks to keep, yet without the rename
        // option it is dropped. With the option it stays, and the new name is built as "Artist -
        // Song.mp3".
        f.Rows.RefreshRow(row, true, kKeepUserValues | kDuplicateNameBit);
        EXPECT_EQ(row.Texts[kColFileName],
                  rename ? QStringLiteral("Artist - Song.mp3") : QStringLiteral("a.mp3"));
        EXPECT_EQ(row.HasBits(kFileNameBit), rename);
        EXPECT_EQ(row.HasBits(kDuplicateNameBit), rename);
    }
}

TEST(RowRefresh, JumpListsGetEachTagArtistAndAlbumOncePerFolder)
{
    TRowsFixture f;
    f.Add({QStringLiteral("a.mp3"), QStringLiteral("Low"), QStringLiteral("Things")});
    f.Add({QStringLiteral("b.mp3"), QStringLiteral("Low"), QStringLiteral("Double")});
    f.Add({QStringLiteral("c.mp3"), {}, QStringLiteral("Things")});
    // Rows have been added and are now refreshed as well, and still each name may be reported just
    // once, in the order it was first met. The empty artist of the third row is not reported.
    f.Rows.RefreshAllRows(true, false, false, true);
    EXPECT_EQ(f.Events.JumpArtists, QStringList {QStringLiteral("Low")});
    EXPECT_EQ(f.Events.JumpAlbums, (QStringList {QStringLiteral("Things"), QStringLiteral("Double")}));

    // Forgetting the seen names, as for a new folder, lets the same artist be reported again. The
    // event list keeps growing, hence "Low" twice.
    f.Rows.ClearSeenNames();
    f.Rows.RefreshRow(f.List.Row(0), true, kKeepUserValues);
    EXPECT_EQ(f.Events.JumpArtists, (QStringList {QStringLiteral("Low"), QStringLiteral("Low")}));
}

TEST(RowRefresh, RefreshAllRowsMatchesLookupTracksOnTheEditTab)
{
    struct TCase {
        int Tab;
        bool LookupOn, SkipMatch, UseLookup;
        int Matches;
        int TrackRepaints;
    };
    // Matching needs the edit tab, the lookup source and the caller's wish to use the lookup, and
    // must not be skipped. The lookup tracks are repainted on the edit tab unless matching is
    // skipped, even when the source is off.
    for (const TCase& c :
         {TCase {kTabEditTags, true, false, true, 1, 1}, TCase {kTabEditTags, false, false, true, 0, 1},
          TCase {kTabEditTags, true, true, true, 0, 0}, TCase {kTabEditTags, true, false, false, 0, 1},
          TCase {kTabRenameMove, true, false, true, 0, 0}}) {
        TRowsFixture f;
        f.Rows.Options.Tab = c.Tab;
        f.Sources.Lookup = c.LookupOn ? TFakeSources::AllOn() : TFakeSources::AllOff();
        f.Add({QStringLiteral("a.mp3"), QStringLiteral("A")});
        // Drops what adding the row may have recorded, so that the refresh alone is counted.
        f.Lookup.Applied.clear();
        f.Rows.RefreshAllRows(true, c.SkipMatch, false, c.UseLookup);
        EXPECT_EQ(f.Lookup.Matches, c.Matches);
        EXPECT_EQ(f.Events.LookupRepaints, c.TrackRepaints);
        // Skipping the match does not stop the lookup values from being applied to rows, and the
        // rename tab applies them too although it never matches.
        const bool applied = c.LookupOn && c.UseLookup && (c.Tab == kTabEditTags || c.Tab == kTabRenameMove);
        EXPECT_EQ(f.Lookup.Applied.size(), applied ? 1u : 0u);
    }
}

TEST(RowRefresh, LookupOnlyRefreshAppliesTheLookupAndRepaintsChangedRows)
{
    TRowsFixture f;
    f.Add({QStringLiteral("a.mp3"), QStringLiteral("A"), {}, QStringLiteral("Old")});
    f.Add({QStringLiteral("b.mp3"), QStringLiteral("A"), {}, QStringLiteral("Other")});
    // Only this row is marked as matched, so it alone may take the lookup title. Row 0 has to keep
    // "Old" and must not be repainted.
    f.List.Row(1).State |= kLookupMatchedBit;
    f.Events.Repainted.clear();
    // The third argument limits the refresh to the lookup.
    f.Rows.RefreshAllRows(true, true, true, true);
    EXPECT_EQ(f.Column(kColTitle), (QStringList {QStringLiteral("Old"), QStringLiteral("Lookup Title")}));
    EXPECT_TRUE(f.List.Row(1).HasBits(0x200000 | 0x100000));
    EXPECT_EQ(f.Events.Repainted, std::vector<int> {1});
}

TEST(DuplicateNames, NamesDifferingInCaseOnlyAreBothMarked)
{
    TRowsFixture f;
    f.Rows.Options.Tab = kTabRenameMove;
    for (const char* name : {"Song.mp3", "other.mp3", "song.MP3", "third.mp3"})
        f.Add({QString::fromLatin1(name)});
    f.List.Row(3).State |= kDuplicateNameBit;  // stale from an earlier name
    // Marking looks at the whole list afresh: rows 0 and 2 agree once case is ignored, extension
    // included, and the old mark on row 3 is taken away because its name clashes with no other.
    f.Rows.MarkDuplicateNames();
    EXPECT_EQ(f.States(), (std::vector<uint32_t> {kDuplicateNameBit, 0, kDuplicateNameBit, 0}));

    // Once row 2 gives up its name, row 0 is the last one holding it, and a single holder is no
    // longer a duplicate.
    f.Rows.ForgetDuplicateName(f.List.Row(2));
    EXPECT_FALSE(f.List.Row(0).HasBits(kDuplicateNameBit));
}

TEST(DuplicateNames, ARemovedRowLeavesThreeOthersMarked)
{
    TRowsFixture f;
    for (const char* name : {"x.mp3", "X.mp3", "x.MP3"})
        f.Add({QString::fromLatin1(name)});
    f.Rows.MarkDuplicateNames();
    // Three rows share the name here, so after one drops out the other two still clash and must
    // keep their marks.
    f.Rows.ForgetDuplicateName(f.List.Row(2));
    EXPECT_TRUE(f.List.Row(0).HasBits(kDuplicateNameBit));
    EXPECT_TRUE(f.List.Row(1).HasBits(kDuplicateNameBit));
}

}  // namespace
