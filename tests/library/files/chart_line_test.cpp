// The lines of "Charts.mpc": the exact bytes of a play, and what a reader does with lines that
// are cut short or carry dates that are no calendar dates.
#include "library/files/chart_info.h"
#include "library/files/day_time.h"

#include <gtest/gtest.h>

namespace {

// Returned by value, so a test can change one field of its copy while the others keep their known
// bytes.
TChartInfo play()
{
    TChartInfo entry;
    entry.Date = ToDays(QDate(2024, 3, 5), QTime(14, 7, 9));
    // The written form puts the lowest bit first: bits 0 to 3 of 10101 come out as "1010".
    entry.Flags = 0b10101;  // bit 4 (shuffle) is not written
    entry.Seconds = 200;
    entry.Length = 240;
    entry.Track = 3;
    entry.Title = QStringLiteral("Intro");
    entry.Album = QStringLiteral("Hits");
    entry.Artist = QStringLiteral("Band");
    return entry;
}

TEST(ChartLine, PlayIsWrittenFieldByField)
{
    // Each field ends in 0x1f, and one more 0x1f closes the line after the artist; there is no
    // line break, so whoever writes the file adds it. The literals are cut after each \x1f because
    // a hex escape takes in every hex digit that follows: "\x1fBand" in one piece would swallow
    // the B and the a.
    EXPECT_EQ(play().ToLine(),
              QByteArray("03-05-2024 14-07-09\x1f"
                         "1010\x1f"
                         "200\x1f"
                         "240\x1f"
                         "3\x1f"
                         "Intro\x1f"
                         "Hits\x1f"
                         "Band\x1f\x1f"));
}

TEST(ChartLine, LineBreaksAndFieldBytesInTextsBecomeBlanks)
{
    TChartInfo entry = play();
    // Holds the four bytes that would break the format: CR, LF, 0x1e and 0x1f. The pieces are
    // split before d and e, which would otherwise be read as part of the escape.
    entry.Title = QStringLiteral("a\rb\nc\x1e"
                                 "d\x1f"
                                 "e");
    // The 0x1f on both sides makes the match a whole field, so each of the four bytes must have
    // become exactly one blank.
    EXPECT_TRUE(entry.ToLine().contains("\x1f"
                                        "a b c d e\x1f"));
}

TEST(ChartLine, TextsAreUtf8)
{
    TChartInfo entry = play();
    entry.Artist = QStringLiteral("Bj\u00f6rk");
    // U+00F6 becomes the two bytes C3 B6. No split is needed after \xb6, since r is not a hex
    // digit.
    EXPECT_TRUE(entry.ToLine().contains("Bj\xc3\xb6rk"));
}

TEST(ChartLine, WrittenLineReadsBack)
{
    // The lines are compared, not the entries: bit 4 of the flags is not in the line, so the entry
    // read back cannot hold all that play() set.
    const std::unique_ptr<TChartInfo> read = TChartInfo::FromLine(play().ToLine());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->ToLine(), play().ToLine());
}

// A seconds field of 60 is replaced by the length, here 240. Other values stay, as the 200 seconds
// of play() do in the test above.
TEST(ChartLine, SixtySecondsAreReadAsTheLength)
{
    const std::unique_ptr<TChartInfo> read = TChartInfo::FromLine("03-05-2024 14-07-09\x1f"
                                                                  "0000\x1f"
                                                                  "60\x1f"
                                                                  "240\x1f"
                                                                  "3\x1f"
                                                                  "t\x1f"
                                                                  "a\x1f"
                                                                  "b\x1f\x1f");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Seconds, 240);
}

TEST(ChartLine, EmptyTextsAreRead)
{
    // After the track come five separators: one ends the track, three end the empty title, album
    // and artist, and the last closes the line. An empty field is therefore accepted, while a
    // missing one is refused (see NoArtistField below).
    const std::unique_ptr<TChartInfo> read = TChartInfo::FromLine("03-05-2024 14-07-09\x1f"
                                                                  "0000\x1f"
                                                                  "100\x1f"
                                                                  "240\x1f"
                                                                  "0\x1f\x1f\x1f\x1f\x1f");
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->Artist.isEmpty());
}

// The label becomes the end of the test's name, so it must be unique and made of letters and
// digits only, as GoogleTest demands.
struct BadLine {
    const char* label;
    QByteArray line;
};

class ChartLineRefused : public testing::TestWithParam<BadLine> {};

TEST_P(ChartLineRefused, GivesNoPlay)
{
    // A refused line gives a null pointer and not a half-filled entry, so callers must check the
    // result before using it.
    EXPECT_EQ(TChartInfo::FromLine(GetParam().line), nullptr);
}

// Each line but the empty one departs from a readable line in one place, so the refusal can be put
// down to that place. February30 has a month and a day that are each in range but name no real
// date, Hour25 has a good date with a bad time, and ShortDate lacks the leading zero of the month.
// NoArtistField stops after the album, without the separator that would end it.
INSTANTIATE_TEST_SUITE_P(Lines, ChartLineRefused,
                         testing::Values(BadLine {"February30",
                                                  "02-30-2024 14-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a\x1f"
                                                  "b\x1f\x1f"},
                                         BadLine {"Month13",
                                                  "13-01-2024 14-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a\x1f"
                                                  "b\x1f\x1f"},
                                         BadLine {"Hour25",
                                                  "01-01-2024 25-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a\x1f"
                                                  "b\x1f\x1f"},
                                         BadLine {"Letters",
                                                  "ab-01-2024 14-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a\x1f"
                                                  "b\x1f\x1f"},
                                         BadLine {"ShortDate",
                                                  "1-01-2024 14-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a\x1f"
                                                  "b\x1f\x1f"},
                                         BadLine {"NoArtistField",
                                                  "01-01-2024 14-07-09\x1f"
                                                  "0000\x1f"
                                                  "100\x1f"
                                                  "240\x1f"
                                                  "3\x1f"
                                                  "t\x1f"
                                                  "a"},
                                         BadLine {"Empty", ""}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

}  // namespace
