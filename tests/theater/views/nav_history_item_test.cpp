/*
 * Follows a single history entry through what can be done with it: ParseLine reads it from a line,
 * ToLine writes it, BuildCaption names it, Differs compares it, the constructor captures it from a
 * window and ApplyToBrowser puts it back. The line tests start from EmptyFields, an entry with no
 * filter on, and change only the fields they are about; FieldsOf cuts a written line back into
 * such fields. Captions and year forms run as tables with a fresh entry for each row. The window
 * is the fixture's host, whose filters, spin boxes and list of calls the capture and restore tests
 * set and read.
 */
#include "library/model/album.h"
#include "tests/theater/views/browser_fixture.h"
#include "tests/theater/views/nav_history_fixture.h"
#include "theater/views/nav_history_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace zv::test {
namespace {

const QChar kSep(0x1F);

// The 38 fields of an entry with every filter off, as ToLine writes it.
QStringList EmptyFields()
{
    // Positions in this list are the file format: 11 to 13 hold the years, 19 and 20 the genres,
    // 21 and 22 the folders, 29 the similar artist. AnEmptyEntryWritesTheKnownFields compares it
    // with ToLine's output, so a default can't change on one side alone.
    QStringList f(38, QStringLiteral("0"));
    f[0] = QStringLiteral("All");
    f[6] = QString();
    // "n" says that a list of years follows; in the older form this field holds the first year and
    // the next one the last.
    f[12] = QStringLiteral("n");
    f[13] = QStringLiteral("|");
    f[18] = QString();
    f[20] = QStringLiteral("|");
    f[22] = QStringLiteral("|");
    f[24] = QStringLiteral("-1");
    f[25] = QStringLiteral("-1");
    f[27] = QString();
    f[29] = QString();
    f[30] = QStringLiteral("50");
    f[31] = QStringLiteral("100");
    return f;
}

// Cuts a written line into its fields. The 38 separators after the fields and the closing one make
// 39, so the split gives 40 pieces; the last two are empty and are dropped to let the result
// compare with EmptyFields.
QStringList FieldsOf(const QString& line)
{
    QStringList fields = line.split(kSep);
    // Each field is followed by the separator, and one more closes the line.
    EXPECT_EQ(fields.size(), 40);
    fields.resize(38);
    return fields;
}

// Replaces the entry's years by first..last, both included, and turns the filter on. With last
// below first the set stays empty while YearsOn is true, the state that ToLine writes as off.
void SetYears(TNavHistoryItem& item, int first, int last)
{
    item.Years.clear();
    for (int y = first; y <= last; ++y)
        item.Years.insert(y);
    item.YearsOn = true;
}

using NavHistoryItemTest = NavHistoryTest;

// A caption alone, with or without closing separators, is a valid line in which each missing field
// takes its default. The entry gets folders and a year beforehand because ParseLine also has to
// clear what the entry held.
TEST_F(NavHistoryItemTest, ACaptionOnlyLineReadsAsTheEmptyEntryWithItsDefaults)
{
    for (const QString& line : {QStringLiteral("Saved"), QStringLiteral("Saved") + kSep + kSep}) {
        TNavHistoryItem item(*host, QStringLiteral("x"), false);
        item.Folders = {QStringLiteral("/old")};
        item.Years = {1999};
        ASSERT_TRUE(item.ParseLine(line));
        EXPECT_FALSE(item.SearchOn || item.RatingOn || item.YearsOn || item.DateOn || item.GenresOn
                     || item.FoldersOn || item.ChartsOn || item.SimilarOn || item.ForgottenOn
                     || item.PopularOn);
        EXPECT_EQ(item.ChartFrom, -1);
        EXPECT_EQ(item.ChartTo, -1);
        EXPECT_EQ(item.SimilarFrom, 50);
        EXPECT_EQ(item.SimilarTo, 100);
        // Missing in a line, this setting reads as on; in a fresh entry it is off, as the plain
        // "Searching 'blue'" of the "search alone" caption shows.
        EXPECT_TRUE(item.SearchPlus);
        EXPECT_TRUE(item.Folders.isEmpty());
        EXPECT_TRUE(item.Years.empty());
        EXPECT_EQ(item.Caption, QStringLiteral("All"));
    }
}

// The year fields of one line and what they must read as. The field on is the expected YearsOn,
// which can be false although yearsOn is "1", when the line yields no usable years.
struct YearFormRow {
    std::string name;
    QString yearsOn, field12, field13;
    int first, last;  // 0: no years
    bool on;
};

class NavHistoryYearForms : public NavHistoryTest, public ::testing::WithParamInterface<YearFormRow> {};

TEST_P(NavHistoryYearForms, ReadsTheYearsOfBothForms)
{
    const YearFormRow& row = GetParam();
    QStringList f = EmptyFields();
    f[11] = row.yearsOn;
    f[12] = row.field12;
    f[13] = row.field13;
    const auto item = Parse(f);
    std::unordered_set<int> expected;
    // The check of first keeps the expected set empty for rows without years; from 0 to 0 the loop
    // would insert the year 0.
    for (int y = row.first; row.first != 0 && y <= row.last; ++y)
        expected.insert(y);
    EXPECT_EQ(item->Years, expected);
    EXPECT_EQ(item->YearsOn, row.on);
}

// An older range keeps its years while its filter is off: 1990 to 1994 gives five years with
// YearsOn false. A newer list under a switched off filter gives none. A range that lacks an end,
// or spans 1 to 2000000000, reads as no years with the filter off, so that a garbled line can't
// fill the set with two billion numbers.
INSTANTIATE_TEST_SUITE_P(
    Lines, NavHistoryYearForms,
    ::testing::Values(YearFormRow {"older range", "1", "1990", "1994", 1990, 1994, true},
                      YearFormRow {"older range with the filter off", "0", "1990", "1994", 1990, 1994, false},
                      YearFormRow {"older range without a first year", "1", "0", "1994", 0, 0, false},
                      YearFormRow {"older range without a last year", "1", "1990", "", 0, 0, false},
                      YearFormRow {"older range of a garbage width", "1", "1", "2000000000", 0, 0, false},
                      YearFormRow {"year list", "1", "n", "1990|1991|1992|", 1990, 1992, true},
                      YearFormRow {"year list of a filter that is off", "0", "n", "1990|1991|", 0, 0, false},
                      YearFormRow {"empty year list", "1", "n", "|", 0, 0, false}),
    RowName());

// ToLine corrects the entry along with the line: after the call YearsOn is false in the entry too,
// so what is in memory agrees with what was written.
TEST_F(NavHistoryItemTest, YearsOnWithoutYearsIsWrittenAsOff)
{
    TNavHistoryItem item(*host, QString(), false);
    item.YearsOn = true;
    const QStringList fields = FieldsOf(item.ToLine(kSep));
    EXPECT_EQ(fields[11], QStringLiteral("0"));
    EXPECT_EQ(fields[13], QStringLiteral("|"));
    EXPECT_FALSE(item.YearsOn);
}

TEST_F(NavHistoryItemTest, AnEmptyEntryWritesTheKnownFields)
{
    TNavHistoryItem item(*host, QStringLiteral("All"), false);
    EXPECT_EQ(FieldsOf(item.ToLine(kSep)), EmptyFields());
}

// The texts hold the characters that mean something in the format: the separator 0x1F and the
// escape 0x1B in the search text, the list mark | inside folders and genres, and line ends. They
// must come back unchanged, and the entry read must write the same line again.
TEST_F(NavHistoryItemTest, AFullEntryRoundTripsByteForByte)
{
    TNavHistoryItem item(*host, QString(), false);
    item.SearchOn = true;
    item.SearchText
        = QStringLiteral("love") + QChar(0x1F) + QStringLiteral("\r\nsong") + QChar(0x1B) + QChar(u'U');
    item.SearchPlus = true;
    item.SimilarOn = true;
    item.SimilarFrom = 60;
    item.SimilarTo = 90;
    item.SimilarArtist = QStringLiteral("Björk | Friends");
    item.ChartsOn = true;
    item.ChartFrom = 3;
    item.ChartTo = 20;
    item.FoldersOn = true;
    item.Folders
        = {QStringLiteral("/music/a|b"), QStringLiteral("/music/line\nbreak"), QStringLiteral("/music/c")};
    item.GenresOn = true;
    item.Genres = {QStringLiteral("Rock|Pop"), QStringLiteral("Jazz")};
    item.ForgottenOn = true;
    item.ForgottenDays = 45;
    item.PopularOn = true;
    item.PopularMinutes = 120;
    item.RatingOn = true;
    item.RatingMin = 0;
    item.RatingMax = 2;
    item.RatingUnratedMode = 1;
    // Years is an unordered set, so getting the same line twice also needs the years written in an
    // order that does not depend on how the set holds them.
    SetYears(item, 1985, 1992);
    item.DateOn = true;
    item.DateFrom = 1;
    item.DateTo = 4;
    item.SortIndex = 13;
    item.FocusedAlbum = QStringLiteral("Album\r\n7");
    item.BuildCaption();
    const QString line = item.ToLine(kSep);
    // The history file ends each entry with CR LF, so a line end left in a text would cut the
    // entry in two on reading.
    EXPECT_FALSE(line.contains(u'\r') || line.contains(u'\n'));

    TNavHistoryItem back(*host, QString(), false);
    ASSERT_TRUE(back.ParseLine(line));
    EXPECT_EQ(back.ToLine(kSep), line);
    EXPECT_EQ(back.SearchText, item.SearchText);
    EXPECT_EQ(back.SimilarArtist, item.SimilarArtist);
    EXPECT_EQ(back.Folders, item.Folders);
    EXPECT_EQ(back.Genres, item.Genres);
    EXPECT_EQ(back.Years, item.Years);
    EXPECT_EQ(back.FocusedAlbum, item.FocusedAlbum);
    EXPECT_EQ(back.Caption, item.Caption);
    EXPECT_FALSE(back.Differs(item, true));
}

// Text without an escape character is taken literally. The | after the last item closes it and
// adds no empty item, and "true" turns a filter on just as "1" does.
TEST_F(NavHistoryItemTest, ALineWithoutEscapesReadsItsListsAsWritten)
{
    QStringList f = EmptyFields();
    f[19] = QStringLiteral("1");
    f[20] = QStringLiteral("Rock|Jazz|");
    f[21] = QStringLiteral("true");
    f[22] = QStringLiteral("/music/a|/music/b|");
    f[29] = QStringLiteral("Artist");
    const auto item = Parse(f);
    EXPECT_EQ(item->Genres, (QStringList {QStringLiteral("Rock"), QStringLiteral("Jazz")}));
    EXPECT_EQ(item->Folders, (QStringList {QStringLiteral("/music/a"), QStringLiteral("/music/b")}));
    EXPECT_TRUE(item->GenresOn);
    EXPECT_TRUE(item->FoldersOn);
    EXPECT_EQ(item->SimilarArtist, QStringLiteral("Artist"));
}

// A caption and how to prepare the entry for it. Being a plain function pointer, set takes only
// lambdas without captures, so a row can't use the fixture's members.
struct CaptionRow {
    std::string name;
    void (*set)(TNavHistoryItem&);
    QString caption;
};

class NavHistoryCaptions : public NavHistoryTest, public ::testing::WithParamInterface<CaptionRow> {};

TEST_P(NavHistoryCaptions, BuildsTheCaption)
{
    TNavHistoryItem item(*host, QString(), false);
    GetParam().set(item);
    EXPECT_EQ(item.BuildCaption(), GetParam().caption);
    EXPECT_EQ(item.Caption, GetParam().caption);
}

// Turns the rating filter on for lo..hi. Captions show each bound plus 2, so 0 to 2 reads "R2-4".
// Mode 1 adds "+" for the unrated; mode 3 turns what would be "Best" into "Unrated".
void Rating(TNavHistoryItem& i, int lo, int hi, int mode)
{
    i.RatingOn = true;
    i.RatingMin = lo;
    i.RatingMax = hi;
    i.RatingUnratedMode = mode;
}

// Turns the date filter on for a pair of periods. Among the rows 1 to 2, 1 to 4 and 8 to 13 have a
// name; 3 to 6 and 4 to 4 have none and leave the caption at "All" although the filter is on.
void Date(TNavHistoryItem& i, int from, int to)
{
    i.DateOn = true;
    i.DateFrom = from;
    i.DateTo = to;
}

// A whole decade, 1980 to 1989, shortens to "80's"; one year less reads "1980-88", with the last
// year cut to two digits. Four rating ranges get a word in place of numbers: 3 to 3, 2 to 3, 1 to
// 3 and -1 to 1.
INSTANTIATE_TEST_SUITE_P(
    Entries, NavHistoryCaptions,
    ::testing::Values(
        CaptionRow {"nothing on", [](TNavHistoryItem&) {}, QStringLiteral("All")},
        CaptionRow {"a decade", [](TNavHistoryItem& i) { SetYears(i, 1980, 1989); }, QStringLiteral("80's")},
        CaptionRow {"nine years", [](TNavHistoryItem& i) { SetYears(i, 1980, 1988); },
                    QStringLiteral("1980-88")},
        CaptionRow {"one year", [](TNavHistoryItem& i) { SetYears(i, 1985, 1985); }, QStringLiteral("1985")},
        CaptionRow {"years across decades", [](TNavHistoryItem& i) { SetYears(i, 1985, 1992); },
                    QStringLiteral("1985-92")},
        CaptionRow {"years of a filter that is off",
                    [](TNavHistoryItem& i) {
                        // The years stay in the entry when the filter goes off, so the caption has
                        // to go by YearsOn and not by the set.
                        SetYears(i, 1985, 1992);
                        i.YearsOn = false;
                    },
                    QStringLiteral("All")},
        CaptionRow {"rating range with unrated", [](TNavHistoryItem& i) { Rating(i, 0, 2, 1); },
                    QStringLiteral("R2-4+")},
        CaptionRow {"one rating", [](TNavHistoryItem& i) { Rating(i, 0, 0, 0); }, QStringLiteral("R2")},
        CaptionRow {"best", [](TNavHistoryItem& i) { Rating(i, 3, 3, 0); }, QStringLiteral("Best")},
        CaptionRow {"great", [](TNavHistoryItem& i) { Rating(i, 2, 3, 0); }, QStringLiteral("Great")},
        CaptionRow {"good with unrated", [](TNavHistoryItem& i) { Rating(i, 1, 3, 1); },
                    QStringLiteral("Good+")},
        CaptionRow {"bad", [](TNavHistoryItem& i) { Rating(i, -1, 1, 0); }, QStringLiteral("Bad")},
        CaptionRow {"only unrated", [](TNavHistoryItem& i) { Rating(i, 3, 3, 3); },
                    QStringLiteral("Unrated")},
        CaptionRow {"similar artist cut to 16 characters",
                    [](TNavHistoryItem& i) {
                        i.SimilarOn = true;
                        // The cut from 23 to 16 characters falls inside "Band", and the closing
                        // quote is added after it.
                        i.SimilarArtist = QStringLiteral("The Very Long Band Name");
                    },
                    QStringLiteral("Similar to 'The Very Long Ba'")},
        CaptionRow {"added this week", [](TNavHistoryItem& i) { Date(i, 1, 2); },
                    QStringLiteral("added this week")},
        CaptionRow {"added last month", [](TNavHistoryItem& i) { Date(i, 1, 4); },
                    QStringLiteral("added last month")},
        CaptionRow {"older than a year", [](TNavHistoryItem& i) { Date(i, 8, 13); },
                    QStringLiteral("older than year")},
        CaptionRow {"a date range of no name", [](TNavHistoryItem& i) { Date(i, 3, 6); },
                    QStringLiteral("All")},
        CaptionRow {"equal periods", [](TNavHistoryItem& i) { Date(i, 4, 4); }, QStringLiteral("All")},
        CaptionRow {"joined parts of years",
                    [](TNavHistoryItem& i) {
                        // The parts join with commas in the order rating, popular, forgotten. The
                        // years come last after "of", a word they lose when they stand alone, as
                        // in "1985".
                        Rating(i, 3, 3, 0);
                        i.PopularOn = true;
                        i.ForgottenOn = true;
                        SetYears(i, 1985, 1985);
                    },
                    QStringLiteral("Best, Popular, Forgotten of 1985")},
        CaptionRow {"search alone",
                    [](TNavHistoryItem& i) {
                        i.SearchOn = true;
                        i.SearchText = QStringLiteral("blue");
                    },
                    QStringLiteral("Searching 'blue'")},
        CaptionRow {"search of songs in a rating",
                    [](TNavHistoryItem& i) {
                        // Next to another part the search goes to the front, and SearchPlus leaves
                        // no mark there; standing alone it turns "Searching" into "Searching+".
                        i.SearchOn = true;
                        i.SearchPlus = true;
                        i.SearchText = QStringLiteral("blue");
                        Rating(i, 3, 3, 0);
                    },
                    QStringLiteral("'blue' in Best")},
        CaptionRow {"search of songs",
                    [](TNavHistoryItem& i) {
                        i.SearchOn = true;
                        i.SearchPlus = true;
                        i.SearchText = QStringLiteral("blue");
                    },
                    QStringLiteral("Searching+ 'blue'")},
        CaptionRow {"folder and genre marks",
                    [](TNavHistoryItem& i) {
                        i.FoldersOn = true;
                        i.Folders = {QStringLiteral("/m")};
                        i.GenresOn = true;
                        i.Genres = {QStringLiteral("Rock")};
                    },
                    QStringLiteral("All [F][G]")},
        CaptionRow {"genre mark only with an empty folder list",
                    [](TNavHistoryItem& i) {
                        // The folder filter is on but lists no folder, so it gets no [F]. The
                        // marks go behind the years.
                        i.FoldersOn = true;
                        i.GenresOn = true;
                        i.Genres = {QStringLiteral("Rock")};
                        SetYears(i, 1985, 1985);
                    },
                    QStringLiteral("1985 [G]")}),
    RowName());

// The second argument adds sort order and focused album to the comparison. Both entries change
// step by step, and each difference that counts is taken back before the next is tried, so a new
// step has to leave the two equal again.
TEST_F(NavHistoryItemTest, DiffersOnlyInWhatTheFiltersShow)
{
    TNavHistoryItem a(*host, QString(), false);
    TNavHistoryItem b(*host, QString(), false);
    // Settings of filters that are off never count.
    a.PopularMinutes = 10;
    b.PopularMinutes = 20;
    a.RatingMin = -1;
    b.Genres = {QStringLiteral("Rock")};
    b.SimilarArtist = QStringLiteral("Other");
    EXPECT_FALSE(a.Differs(b, true));
    // A search text added to a search state.
    a.SearchOn = b.SearchOn = true;
    EXPECT_FALSE(a.Differs(b, true));
    b.SearchText = QStringLiteral("x");
    EXPECT_TRUE(a.Differs(b, false));
    a.SearchText = QStringLiteral("x");
    // Genres compare ignoring case, in order.
    a.GenresOn = b.GenresOn = true;
    a.Genres = {QStringLiteral("ROCK")};
    EXPECT_FALSE(a.Differs(b, true));
    a.Genres = {QStringLiteral("Rock"), QStringLiteral("Jazz")};
    b.Genres = {QStringLiteral("Jazz"), QStringLiteral("Rock")};
    EXPECT_TRUE(a.Differs(b, false));
    b.Genres = a.Genres;
    // The minutes of the popularity filter once it is on.
    a.PopularOn = b.PopularOn = true;
    // The 10 and 20 minutes set at the top did not count while the filter was off; turning it on
    // in both entries is enough to make them differ.
    EXPECT_TRUE(a.Differs(b, false));
    b.PopularMinutes = 10;
    // Sort and focus only when asked; a focus on one side only does not count.
    b.SortIndex = 4;
    EXPECT_FALSE(a.Differs(b, false));
    EXPECT_TRUE(a.Differs(b, true));
    b.SortIndex = a.SortIndex;
    b.FocusedAlbum = QStringLiteral("Album 3");
    EXPECT_FALSE(a.Differs(b, true));
    a.FocusedAlbum = QStringLiteral("album 3");
    // With a focus on both sides case does count, unlike in the genres.
    EXPECT_TRUE(a.Differs(b, true));
}

TEST_F(NavHistoryItemTest, CapturesTheWindowsFiltersOrderAndFirstAlbum)
{
    host->rating.SetEnabled(true);
    host->rating.SetMinRating(-1);
    host->rating.SetUnratedMode(1);
    host->folders.SetEnabled(true);
    host->folders.Strings = {QStringLiteral("/music/artist1")};
    // The periods are taken also from a filter that is off.
    host->date.SetNewestAge(1);
    host->date.SetOldestAge(5);
    host->searchSongs = true;
    host->sortIndex = 13;
    ShowYears(1975, 1979);
    TNavHistoryItem item(*host, QString(), true);
    EXPECT_TRUE(item.RatingOn);
    EXPECT_EQ(item.RatingMin, -1);
    // The test sets only the lower bound; 3 is the upper bound the filter already had.
    EXPECT_EQ(item.RatingMax, 3);
    EXPECT_EQ(item.RatingUnratedMode, 1);
    EXPECT_TRUE(item.FoldersOn);
    EXPECT_EQ(item.Folders, host->folders.Strings);
    EXPECT_FALSE(item.DateOn);
    EXPECT_EQ(item.DateFrom, 1);
    EXPECT_EQ(item.DateTo, 5);
    EXPECT_TRUE(item.YearsOn);
    EXPECT_EQ(item.Years, (std::unordered_set<int> {1975, 1976, 1977, 1978, 1979}));
    EXPECT_TRUE(item.SearchPlus);
    EXPECT_EQ(item.SortIndex, 13);
    // Artist 1's albums of 1975..1979, by title: 10 (1980) is out, 7 is the first.
    EXPECT_EQ(host->ShownTitles(), QStringLiteral("Album 7"));
    EXPECT_EQ(item.FocusedAlbum, QStringLiteral("Album 7"));
    EXPECT_EQ(item.Caption, QStringLiteral("R1-5+ of 1975-79 [F]"));
}

// The limits for popular and forgotten come from the window's spin boxes, 77 and 33, and not from
// the entry's own 10 and 5. The host's restoring flag is up while the filters change, so a change
// handler can tell a restore from a new step, and is down again afterwards.
TEST_F(NavHistoryItemTest, RestoringTakesTheSpinBoxesAndMarksTheRestore)
{
    TNavHistoryItem item(*host, QString(), false);
    item.PopularOn = true;
    item.PopularMinutes = 10;
    item.ForgottenOn = true;
    item.ForgottenDays = 5;
    item.SimilarOn = true;
    item.SimilarArtist = QStringLiteral("Artist 2");
    item.SearchOn = true;
    item.SearchText = QStringLiteral("Album 2");
    item.SortIndex = 13;
    host->popularSpin = 77;
    host->forgottenSpin = 33;
    bool markedWhileChanging = false;
    host->popular.OnChange = [&](TFilter*) { markedWhileChanging = host->restoring; };
    EXPECT_TRUE(item.ApplyToBrowser(false));
    EXPECT_TRUE(markedWhileChanging);
    EXPECT_FALSE(host->restoring);
    EXPECT_TRUE(host->popular.Enabled);
    EXPECT_EQ(host->popular.Minutes, 77);
    EXPECT_TRUE(host->forgotten.Enabled);
    EXPECT_EQ(host->forgotten.Days, 33);
    EXPECT_TRUE(host->similar.Enabled);
    EXPECT_EQ(host->similar.Artist, QStringLiteral("Artist 2"));
    EXPECT_EQ(host->calls,
              (QStringList {QStringLiteral("similar Artist 2"), QStringLiteral("search Album 2")}));
    EXPECT_EQ(host->sortIndex, 13);

    // Back to an entry without search: the search ends; the spin boxes stay out of it.
    TNavHistoryItem all(*host, QString(), false);
    host->calls.clear();
    all.ApplyToBrowser(false);
    EXPECT_EQ(host->calls, QStringList {QStringLiteral("end search")});
    EXPECT_FALSE(host->popular.Enabled);
    EXPECT_EQ(host->popular.Minutes, 77);
}

// Charts are off in both the window and the entry, so the position 7 changes nothing that is shown
// and a plain restore leaves it alone. A forced one writes the entry's -1 all the same.
TEST_F(NavHistoryItemTest, RestoringAppliesOnlyFiltersThatChangeUnlessForced)
{
    host->charts.SetFirstPosition(7);
    TNavHistoryItem item(*host, QString(), false);  // charts off, -1/-1
    item.ApplyToBrowser(false);
    EXPECT_EQ(host->charts.FirstPosition, 7);
    item.ApplyToBrowser(true);
    EXPECT_EQ(host->charts.FirstPosition, -1);
    EXPECT_FALSE(host->charts.Enabled);
}

// The album to focus is found ignoring case, and an entry whose album is found keeps its own
// spelling of the title.
TEST_F(NavHistoryItemTest, RestoringFocusesTheAlbumOrTakesTheOneTheWindowStandsOn)
{
    TNavHistoryItem item(*host, QString(), false);
    item.SortIndex = -1;
    item.FocusedAlbum = QStringLiteral("album 12");
    item.ApplyToBrowser(true);
    EXPECT_EQ(host->GetFirstAlbumName(), QStringLiteral("Album 12"));
    EXPECT_EQ(item.FocusedAlbum, QStringLiteral("album 12"));

    // The album is no longer shown: the entry takes the title the window stands on.
    item.FocusedAlbum = QStringLiteral("Album 12");
    // The years 1990 to 1995 are the albums 20 to 25: six are shown, and Album 12, of 1982, is not
    // among them.
    SetYears(item, 1990, 1995);
    item.ApplyToBrowser(true);
    EXPECT_EQ(host->ShownAlbums().size(), 6u);
    EXPECT_FALSE(item.FocusedAlbum.isEmpty());
    EXPECT_NE(item.FocusedAlbum, QStringLiteral("Album 12"));
    EXPECT_EQ(item.FocusedAlbum, host->GetFirstAlbumName());
}

// CaptureIfChanged returns null both without an entry to compare with and when the window still
// matches that entry.
TEST_F(NavHistoryItemTest, CapturesANewEntryOnlyWhenTheWindowChanged)
{
    const TNavHistoryItem current(*host, QString(), true);
    EXPECT_EQ(TNavHistoryItem::CaptureIfChanged(*host, nullptr), nullptr);
    EXPECT_EQ(TNavHistoryItem::CaptureIfChanged(*host, &current), nullptr);
    ShowYears(1980, 1989);
    const auto changed = TNavHistoryItem::CaptureIfChanged(*host, &current);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->Caption, QStringLiteral("80's"));
}

}  // namespace
}  // namespace zv::test
