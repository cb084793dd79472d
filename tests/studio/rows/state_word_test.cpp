#include "studio/rows/file_row.h"
#include "studio/rows/studio_rows.h"

#include <gtest/gtest.h>

// The state word: four bits per field and the masks the refresh and the releases use.

namespace {

struct TFieldBits {
    TRowField Field;
    int Column;
    uint32_t Summary, Lookup, Other, Fixed;
};

const TFieldBits kFieldBits[] = {
    {TRowField::Artist, kColArtist, 0x1, 0x2, 0x4, 0x8},
    {TRowField::Album, kColAlbum, 0x10, 0x20, 0x40, 0x80},
    {TRowField::Year, kColYear, 0x100, 0x200, 0x400, 0x800},
    {TRowField::Genre, kColGenre, 0x1000, 0x2000, 0x4000, 0x8000},
    {TRowField::Track, kColTrack, 0x10000, 0x20000, 0x40000, 0x80000},
    {TRowField::Title, kColTitle, 0x100000, 0x200000, 0x400000, 0x800000},
};

TEST(RowStateWord, FieldBitsAndColumns)
{
    for (const TFieldBits& c : kFieldBits) {
        SCOPED_TRACE(c.Column);
        EXPECT_EQ(SummaryBit(c.Field), c.Summary);
        EXPECT_EQ(LookupBit(c.Field), c.Lookup);
        EXPECT_EQ(OtherSourceBit(c.Field), c.Other);
        EXPECT_EQ(FixedBit(c.Field), c.Fixed);
        EXPECT_EQ(FieldColumn(c.Field), c.Column);
    }
}

// Each mask holds exactly the bits it names, so no mask takes or leaves a bit of another kind.
TEST(RowStateWord, MasksAgreeWithTheFieldBits)
{
    uint32_t summary = 0, lookup = 0, other = 0, fixed = 0;
    for (const TFieldBits& c : kFieldBits) {
        summary |= c.Summary;
        lookup |= c.Lookup;
        other |= c.Other;
        fixed |= c.Fixed;
    }
    EXPECT_EQ(kAllFixedBits, fixed | kFileNameBit | kCommentFixedBit);
    EXPECT_EQ(kAllLookupBits, lookup);
    EXPECT_EQ(kAllOtherSourceBits, other | kFileNameBit);
    EXPECT_EQ(kAllSummaryBits & ~0x1000000u, summary);

    // Keeping user values keeps fixed, summary, fingerprint, file-name and comment bits ...
    for (const uint32_t kept : {fixed, summary, kCommentFixedBit, kFileNameBit, kFingerprintPendingBit,
                                kIdentifiedBit, kNotIdentifiedBit}) {
        EXPECT_EQ(kKeepUserValues & kept, kept) << std::hex << kept;
    }
    // ... and drops what the sources set again: their marks, the lookup match, duplicates.
    for (const uint32_t dropped : {lookup, other, kLookupMatchedBit, kDuplicateNameBit})
        EXPECT_EQ(kKeepUserValues & dropped, 0u) << std::hex << dropped;
    EXPECT_EQ(kKeepFingerprint, kFingerprintPendingBit | kIdentifiedBit | kNotIdentifiedBit);
}

TEST(RowStateWord, SummaryFollowsTheOtherThreeBitsOfItsFieldOnly)
{
    for (const TFieldBits& c : kFieldBits) {
        for (const uint32_t source : {c.Lookup, c.Other, c.Fixed}) {
            SCOPED_TRACE(source);
            TFileRow row;
            // A stale summary bit of another field must go, the source bit must stay.
            const uint32_t staleOther = c.Field == TRowField::Artist ? 0x10u : 0x1u;
            row.State = source | staleOther | kIdentifiedBit;
            TStudioRows::UpdateSummaryBits(row);
            EXPECT_EQ(row.State, source | c.Summary | kIdentifiedBit);
            EXPECT_TRUE(row.HasChanges());

            row.State &= ~source;
            TStudioRows::UpdateSummaryBits(row);
            EXPECT_EQ(row.State, kIdentifiedBit);
            EXPECT_FALSE(row.HasChanges());
        }
    }
}

}  // namespace
