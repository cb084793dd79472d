/*
 * Checks the conversion between a row's text columns and its tag object, and the tests that tell
 * whether the two differ. TagToRow fills the columns from the tag except those the user fixed,
 * RowToTag writes columns back into a tag, and RowFieldDiffers compares the two sides. These are
 * static and work on a bare TFileRow, so most tests here need no list; TextsDiffer depends on an
 * option and is called on the fixture's rows object.
 */
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

// A row's columns to and from its tag object, and the difference tests saving asks.

namespace {

// The tag values all tests here start from. There is no comment among them, so a tag made from
// this has an empty one until a test sets it.
TRowData Tagged()
{
    return {QStringLiteral("Old Name.mp3"),
            QStringLiteral("Tag Artist"),
            QStringLiteral("Tag Album"),
            QStringLiteral("Tag Title"),
            4,
            QStringLiteral("1999"),
            QStringLiteral("Jazz")};
}

struct TFieldCase {
    uint32_t Fixed;
    int Column;
    QString TagText;
};

// Pairs a field's fixed bit with its column and the text that column shows for the tag. Track 4
// appears as "04" because the column pads it to two digits.
const TFieldCase kFields[] = {
    {0x8, kColArtist, QStringLiteral("Tag Artist")},
    {0x80, kColAlbum, QStringLiteral("Tag Album")},
    {0x800, kColYear, QStringLiteral("1999")},
    {0x8000, kColGenre, QStringLiteral("Jazz")},
    {0x80000, kColTrack, QStringLiteral("04")},
    {0x800000, kColTitle, QStringLiteral("Tag Title")},
    {kCommentFixedBit, kColComment, QStringLiteral("Tag Comment")},
    {kFileNameBit, kColFileName, QStringLiteral("Old Name.mp3")},
};

TEST(RowConversion, TagToRowFillsEveryColumnThatIsNotFixed)
{
    // Fixes one field at a time and expects that column alone to keep "typed", so a bit tied to
    // the wrong column shows up as two failures in the same pass.
    for (const TFieldCase& fixed : kFields) {
        SCOPED_TRACE(fixed.Column);
        TFileRow row;
        row.FullPath = QStringLiteral("/music/Old Name.mp3");
        row.SizeText = QStringLiteral("3,907 KB");
        row.Tag = TRowsFixture::MakeTag(Tagged());
        row.Tag->SetComment(QStringLiteral("Tag Comment"));
        // A filler in every column makes a column that was skipped by mistake stand out from one
        // that was filled.
        for (QString& text : row.Texts)
            text = QStringLiteral("typed");
        row.State = fixed.Fixed;
        TStudioRows::TagToRow(row);
        for (const TFieldCase& c : kFields)
            EXPECT_EQ(row.Texts[static_cast<size_t>(c.Column)],
                      c.Fixed == fixed.Fixed ? QStringLiteral("typed") : c.TagText);
        EXPECT_EQ(row.Texts[kColLength], QStringLiteral("3:05"));
        EXPECT_EQ(row.Texts[kColBitrate], QStringLiteral("192"));
        // The size is taken from the row's SizeText and not from the tag.
        EXPECT_EQ(row.Texts[kColSize], QStringLiteral("3,907 KB"));
    }
}

TEST(RowConversion, TagToRowWithoutTagShowsTheFileName)
{
    TFileRow row;
    row.FullPath = QStringLiteral("/music/notes.txt");
    // The old texts must be cleared as well, or a row that lost its tag would go on showing the
    // former values.
    for (QString& text : row.Texts)
        text = QStringLiteral("old");
    TStudioRows::TagToRow(row);
    EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("notes.txt"));
    EXPECT_EQ(row.Texts[kColFileName], QStringLiteral("notes.txt"));
    for (const int column : {kColTrack, kColArtist, kColAlbum, kColYear, kColGenre, kColComment})
        EXPECT_TRUE(row.Texts[static_cast<size_t>(column)].isEmpty()) << column;
}

TEST(RowConversion, RowToTagWritesAllFieldsOrTheFixedOnes)
{
    TFileRow row;
    row.Tag = TRowsFixture::MakeTag(Tagged());
    row.Texts[kColArtist] = QStringLiteral("New Artist");
    row.Texts[kColAlbum] = QStringLiteral("New Album");
    row.Texts[kColTrack] = QStringLiteral("12");
    row.Texts[kColTitle] = QStringLiteral("New Title");
    row.Texts[kColYear] = QStringLiteral("2001");
    row.Texts[kColGenre] = QStringLiteral("Blues");
    row.Texts[kColFileName] = QStringLiteral("New Name.mp3");
    row.Texts[kColComment] = QStringLiteral("New Comment");

    struct TCase {
        bool All;
        uint32_t Fixed;
        QString Artist, Title, FileName, Comment;
        int Track;
    };
    // With All set, fields are written although no bit is fixed. Without it, the second case takes
    // just artist and comment and keeps track 4 from the tag, and the third takes title, file name
    // and track 12 and keeps the tag's artist and its empty comment.
    for (const TCase& c :
         {TCase {true, 0, QStringLiteral("New Artist"), QStringLiteral("New Title"),
                 QStringLiteral("New Name.mp3"), QStringLiteral("New Comment"), 12},
          TCase {false, 0x8 | kCommentFixedBit, QStringLiteral("New Artist"), QStringLiteral("Tag Title"),
                 QStringLiteral("Old Name.mp3"), QStringLiteral("New Comment"), 4},
          TCase {false,
                 0x800000 | kFileNameBit | 0x80000,
                 QStringLiteral("Tag Artist"),
                 QStringLiteral("New Title"),
                 QStringLiteral("New Name.mp3"),
                 {},
                 12}}) {
        row.State = c.Fixed;
        TMP3Tag tag;
        // Each pass writes into a new copy, so the row's own tag stays unchanged and fields that
        // are not written show its values.
        tag.AssignTag(*row.Tag, false);
        TStudioRows::RowToTag(row, tag, c.All);
        EXPECT_EQ(tag.Artist(), c.Artist);
        EXPECT_EQ(tag.Title(), c.Title);
        EXPECT_EQ(tag.FileName(), c.FileName);
        EXPECT_EQ(tag.FullPath(), QStringLiteral("/music/Old Name.mp3"));  // a rename is the saver's
        EXPECT_EQ(tag.Comment(), c.Comment);
        EXPECT_EQ(tag.TrackNumber, c.Track);
    }
}

TEST(RowConversion, RowToTagTrackAndGenreTexts)
{
    struct TCase {
        QString Track;
        int Number;
        QString Genre;
        uint32_t GenreIndex;
        QString GenreText;
    };
    // A track is trimmed and must then be a number as a whole: " 7 " gives 7 but "7a" gives 0. A
    // known genre is found whatever its case and stored as index 17 with no text. An unknown one
    // gets index 255 and keeps its text, and an empty one gets 255 alone.
    for (const TCase& c :
         {TCase {QStringLiteral(" 7 "), 7, QStringLiteral("rock"), 17, {}},
          TCase {QStringLiteral("7a"), 0, QStringLiteral("Shoegaze"), 255, QStringLiteral("Shoegaze")},
          TCase {{}, 0, {}, 255, {}}}) {
        TFileRow row;
        row.Texts[kColTrack] = c.Track;
        row.Texts[kColGenre] = c.Genre;
        TMP3Tag tag;
        // Starts from 3 so that the expected 0 proves the old number was overwritten.
        tag.SetTrackNumber(3);
        TStudioRows::RowToTag(row, tag, true);
        EXPECT_EQ(tag.TrackNumber, c.Number);
        EXPECT_EQ(tag.GenreIndex, c.GenreIndex);
        EXPECT_EQ(tag.GenreText(), c.GenreText);
    }
}

TEST(RowConversion, RowFieldDiffersComparesTrimmedTexts)
{
    TFileRow tagged;
    tagged.Tag = TRowsFixture::MakeTag(Tagged());
    // Brings the row into line with its tag first, so that a difference can come only from the
    // text a case puts in.
    TStudioRows::TagToRow(tagged);
    TFileRow untagged;

    struct TCase {
        const TFileRow* Row;
        int Column;
        QString Text;
        bool WithFileName;
        bool Differs;
    };
    // The comparison is of texts, respecting case: "4" differs from the "04" the tag gives.
    // Without a tag, any text that is not blank counts as a difference. Column -1 asks about the
    // row as a whole.
    for (const TCase& c : {
             TCase {&tagged, kColArtist, QStringLiteral("  Tag Artist "), false, false},
             TCase {&tagged, kColArtist, QStringLiteral("tag artist"), false, true},
             TCase {&tagged, kColTrack, QStringLiteral("4"), false, true},
             TCase {&tagged, kColGenre, QStringLiteral("Jazz"), false, false},
             TCase {&tagged, kColComment, QStringLiteral("x"), false, true},  // the tag counts as empty
             TCase {&tagged, kColFileName, QStringLiteral("New.mp3"), false, true},
             TCase {&tagged, -1, QStringLiteral("Tag Title"), false, false},
             TCase {&untagged, kColTitle, QStringLiteral("x"), false, true},
             TCase {&untagged, kColTitle, QStringLiteral("  "), false, false},
         }) {
        TFileRow& row = const_cast<TFileRow&>(*c.Row);
        // Column -1 is no index into Texts, so such a case puts its text into the title column.
        const int column = c.Column < 0 ? kColTitle : c.Column;
        const QString saved = row.Texts[static_cast<size_t>(column)];
        row.Texts[static_cast<size_t>(column)] = c.Text;
        EXPECT_EQ(TStudioRows::RowFieldDiffers(row, c.Column, c.WithFileName), c.Differs)
            << column << " " << qPrintable(c.Text);
        // Puts the text back, because a later case with column -1 looks at the other columns too
        // and would see the leftover.
        row.Texts[static_cast<size_t>(column)] = saved;
    }
    // Column -1: the file name counts only when asked for.
    tagged.Texts[kColFileName] = QStringLiteral("Renamed.mp3");
    EXPECT_FALSE(TStudioRows::RowFieldDiffers(tagged, -1, false));
    EXPECT_TRUE(TStudioRows::RowFieldDiffers(tagged, -1, true));
}

TEST(RowConversion, TextsDifferFollowsTheCaseOption)
{
    TRowsFixture f;
    EXPECT_TRUE(f.Rows.TextsDiffer(QStringLiteral("ABBA"), QStringLiteral("Abba")));
    f.Rows.Options.CaseInsensitive = true;
    EXPECT_FALSE(f.Rows.TextsDiffer(QStringLiteral("ABBA"), QStringLiteral("Abba")));
    // Ignoring case must not hide an extra letter.
    EXPECT_TRUE(f.Rows.TextsDiffer(QStringLiteral("ABBA"), QStringLiteral("Abbas")));
}

}  // namespace
