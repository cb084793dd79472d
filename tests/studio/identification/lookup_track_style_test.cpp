/*
 * Checks how one cell of a release's track list is drawn. The assignment and the source switch
 * decide strike-out and background, while agreement with the focused row decides bold and blue.
 */
#include "studio/identification/lookup_track_style.h"
#include "tests/studio/identification/lookup_rows.h"

#include <gtest/gtest.h>

// The track list's cells against the assignment and the focused row.

namespace {

TEST(LookupTrackStyle, AssignedTracksAndCellsAgreeingWithTheFocusedRow)
{
    TLookupRelease release;
    release.Tracks = {{QStringLiteral("Paper Moon"), {}, 200}, {QStringLiteral("Low Tide"), {}, 100}};
    TLookupAssignment assignment;
    // The row is given index 1 although its own title and number fit index 0, so the struck track
    // and the agreeing one are different tracks.
    assignment.TrackOfRow.insert(QStringLiteral("/music/1.mp3"), 1);
    TLookupRows rows;
    // The text 01 means track 1, index 0, despite its leading zero. Its 203 s are 1.5 % off the
    // 200 s of that track, near enough for blue but not for bold.
    const TFileRow& focused = rows.Add({QStringLiteral("Paper Moon"), 203, {}, {}, QStringLiteral("01")});

    struct TCase {
        const char* Name;
        int Index;
        TLookupTrackColumn Column;
        bool SourceOn;
        bool Struck, Bold, Blue;
    };
    for (const TCase& c : {
             TCase {"assigned, source on", 1, TLookupTrackColumn::Artist, true, true, false, false},
             TCase {"assigned, source off", 1, TLookupTrackColumn::Artist, false, false, false, false},
             TCase {"not assigned", 0, TLookupTrackColumn::Artist, true, false, false, false},
             TCase {"same track number", 0, TLookupTrackColumn::Track, true, false, true, true},
             TCase {"other track number", 1, TLookupTrackColumn::Track, true, true, false, false},
             TCase {"same title", 0, TLookupTrackColumn::Title, true, false, true, true},
             TCase {"other title", 1, TLookupTrackColumn::Title, true, true, false, false},
             TCase {"1.5 % off: blue", 0, TLookupTrackColumn::Time, true, false, false, true},
             TCase {"half off", 1, TLookupTrackColumn::Time, true, true, false, false},
         }) {
        SCOPED_TRACE(c.Name);
        const TLookupCellStyle s
            = LookupTrackCellStyle(c.Index, c.Column, release, assignment, c.SourceOn, &focused);
        EXPECT_EQ(s.StruckOut, c.Struck);
        EXPECT_EQ(s.Background, c.Struck ? QColor(0xD0, 0xFF, 0xD0) : QColor(Qt::white));
        EXPECT_EQ(s.Bold, c.Bold);
        EXPECT_EQ(s.Blue, c.Blue);
    }
    TLookupRows close;
    // At 201 s against 200 s, 0.5 % off, the time is bold.
    const TFileRow& exact = close.Add({QStringLiteral("x"), 201, {}, {}, {}});
    EXPECT_TRUE(LookupTrackCellStyle(0, TLookupTrackColumn::Time, release, assignment, true, &exact).Bold);
    // A null row is accepted: there is nothing to agree with, so the title is not blue.
    EXPECT_FALSE(LookupTrackCellStyle(0, TLookupTrackColumn::Title, release, assignment, true, nullptr).Blue);
}

}  // namespace
