/*
 * Checks how FileCellStyle turns a row's state word, the column and the current view into the look
 * of one cell. The text colour depends on the column, so those cases vary it and keep the rename
 * tab; the background depends on the tab and the fingerprint switch, so those cases keep the title
 * column. Read-only rows and the playing song are tested apart, because they come from the row's
 * flag and its tag and not from the state word.
 */
#include "studio/rows/cell_draw.h"
#include "tests/studio/rows/rows_fixture.h"

#include <gtest/gtest.h>

// The file list's per-cell style from a row's state word.

namespace {

TEST(FileCellStyle, ColoursByTheFieldsState)
{
    struct TCase {
        const char* Name;
        uint32_t State;
        int Column;
        bool Fingerprint;
        vcl::TColor Colour;
    };
    // Bits belong to single fields: 0x8 is set in "fixed wins" and in "another field's bits", yet
    // the artist cell takes the fixed colour and the title cell stays black. Some bits count only
    // in pairs: 0x20 colours the album cell with 0x10 beside it, not alone.
    for (const TCase& c : {
             TCase {"plain", 0, kColArtist, false, vcl::clBlack},
             TCase {"fixed wins", 0x8 | 0x2 | 0x1, kColArtist, false, kFixedColour},
             TCase {"lookup", 0x20 | 0x10, kColAlbum, false, kLookupColour},
             TCase {"lookup bit without summary", 0x20, kColAlbum, false, vcl::clBlack},
             TCase {"other source", 0x400 | 0x100, kColYear, false, kOtherSourceColour},
             TCase {"identified", 0x4000 | 0x1000 | kIdentifiedBit, kColGenre, true, kIdentifiedColour},
             TCase {"another field's bits", 0x8, kColTitle, false, vcl::clBlack},
             TCase {"track fixed", 0x80000, kColTrack, false, kFixedColour},
             TCase {"new file name", kFileNameBit, kColFileName, false, kOtherSourceColour},
             TCase {"comment fixed", kCommentFixedBit, kColComment, false, kFixedColour},
             TCase {"size has no state", kAllFixedBits, kColSize, false, vcl::clBlack},
         }) {
        SCOPED_TRACE(c.Name);
        TFileRow row;
        row.State = c.State;
        const TCellStyle style = FileCellStyle(row, c.Column, {kTabRenameMove, c.Fingerprint, nullptr});
        EXPECT_EQ(style.Colour, c.Colour);
        EXPECT_FALSE(style.Bold);
        EXPECT_FALSE(style.Italic);
        EXPECT_FALSE(style.Background.has_value());
    }
}

TEST(FileCellStyle, Backgrounds)
{
    struct TCase {
        const char* Name;
        uint32_t State;
        int Tab;
        bool Fingerprint;
        std::optional<vcl::TColor> Background;
    };
    // The order matters when several bits are set. On the edit tab pending beats matched, and
    // matched beats both identified and duplicate. The identified backgrounds also need the
    // fingerprint switch, and a match shows nothing on the rename tab.
    for (const TCase& c : {
             TCase {"duplicate name", kDuplicateNameBit, kTabRenameMove, false, kDuplicateBackground},
             TCase {"pending before match", kFingerprintPendingBit | kLookupMatchedBit, kTabEditTags, false,
                    kPendingBackground},
             TCase {"matched", kLookupMatchedBit | kIdentifiedBit, kTabEditTags, true, kMatchedBackground},
             TCase {"matched off the edit tab", kLookupMatchedBit, kTabRenameMove, false, std::nullopt},
             TCase {"identified", kIdentifiedBit, kTabEditTags, true, kIdentifiedBackground},
             TCase {"identified, source off", kIdentifiedBit, kTabEditTags, false, std::nullopt},
             TCase {"not identified", kNotIdentifiedBit, kTabEditTags, true, kNotIdentifiedBackground},
             TCase {"edit tab over duplicate", kDuplicateNameBit | kLookupMatchedBit, kTabEditTags, false,
                    kMatchedBackground},
         }) {
        SCOPED_TRACE(c.Name);
        TFileRow row;
        row.State = c.State;
        EXPECT_EQ(FileCellStyle(row, kColTitle, {c.Tab, c.Fingerprint, nullptr}).Background, c.Background);
    }
}

TEST(FileCellStyle, ReadOnlyRowsAreItalicWithoutStateColours)
{
    TFileRow row;
    // State bits are set on purpose, so that black text shows the read-only flag overriding them
    // and not merely a row without state.
    row.State = 0x8 | 0x1;
    row.ReadOnly = true;
    const TCellStyle style = FileCellStyle(row, kColArtist, {});
    EXPECT_TRUE(style.Italic);
    EXPECT_TRUE(style.ReadOnly);
    EXPECT_EQ(style.Colour, vcl::clBlack);
}

TEST(FileCellStyle, ThePlayingSongIsBold)
{
    TFileRow row;
    row.Tag = TRowsFixture::MakeTag({QStringLiteral("a.mp3"), QStringLiteral("A"), {}, {}, 3});
    // The file name differs only in case and the title is missing, yet the row still counts as the
    // playing song.
    std::unique_ptr<TMP3Tag> playing = TRowsFixture::MakeTag({QStringLiteral("A.MP3"), {}, {}, {}, 3});
    EXPECT_TRUE(FileCellStyle(row, kColTitle, {kTabEditTags, false, playing.get()}).Bold);
    // A different duration is enough to make it another song, even under the same file name, so
    // the bold goes.
    playing->Duration += 1;
    EXPECT_FALSE(FileCellStyle(row, kColTitle, {kTabEditTags, false, playing.get()}).Bold);
    EXPECT_FALSE(FileCellStyle(row, kColTitle, {kTabEditTags, false, nullptr}).Bold);
}

}  // namespace
