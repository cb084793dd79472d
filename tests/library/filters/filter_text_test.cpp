// The text form of every filter class: written, read back into a fresh filter and written again
// gives the same text and leaves nothing over; chains are read back filter by filter.
#include "library/filters/date_filters.h"
#include "library/filters/filter_cache.h"
#include "library/filters/filter_text.h"
#include "library/filters/play_filters.h"
#include "library/filters/rating_filter.h"
#include "library/filters/search_filters.h"
#include "library/filters/set_filters.h"
#include "library/filters/string_filters.h"
#include "library/filters/year_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Takes a table of filter classes through SaveToText, LoadFromText and SaveToText again and
// compares the two texts. Each row makes two filters of one class that start out different, so a
// value written but not read back shows up in the second text. Rows without values of their own to
// vary set Kind instead. The tests after the table look at what it cannot show: the restored
// values themselves, a chain of three filters, and the escaping of a single field.
struct FilterKind {
    const char* label;
    // A filter with values that differ from the fresh one's.
    std::function<std::unique_ptr<TFilter>()> configured;
    // Must differ from the configured filter: were both alike, a LoadFromText that did nothing
    // would pass. For AlbumYear it starts with 0, 0 and disabled, against 1970 to 1975 and
    // enabled.
    std::function<std::unique_ptr<TFilter>()> fresh;
};

// Returns a factory, not a filter. The arguments are copied into it, so it can be called after
// they are gone, and each call makes a new filter owned by the caller.
template <typename T, typename... Args>
std::function<std::unique_ptr<TFilter>()> make(Args... args)
{
    return [=] { return std::unique_ptr<TFilter>(new T(args...)); };
}

// Takes the filter over, marks it with a Kind that the fresh one is not given, and hands it back.
std::unique_ptr<TFilter> withKind(std::unique_ptr<TFilter> filter)
{
    filter->Kind = -7;
    return filter;
}

// The literal is split because a hex escape takes in every hex digit that follows: "\x1eb" would
// be read as one escape, not as 1E and the letter b. The result has seven characters.
const QString kOddText = QStringLiteral("a\x1e"
                                        "b\x1f"
                                        "c\x1b"
                                        "d");

// Rows with a lambda body set members their constructor call does not cover, such as OnlyUnrated,
// Artist or Strings. The Search row copies kOddText while the table is initialised, so the string
// has to stay defined above it.
const FilterKind kKinds[] = {
    {"Base", [] { return withKind(make<TFilter>(false)()); }, make<TFilter>(true)},
    {"Cache", [] { return withKind(make<TFilterCache>()()); }, make<TFilterCache>()},
    {"IncludeAlways", [] { return withKind(make<TFilterIncludeAlways>(nullptr)()); },
     make<TFilterIncludeAlways>(nullptr)},
    {"Rating",
     [] {
         auto filter = std::make_unique<TFilterRating>(0, 2, -1, 3, false, true);
         filter->OnlyUnrated = true;
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterRating>(-2, 3, -1, 3, true, false)},
    {"Date", make<TFilterDate>(true, 3, 11), make<TFilterDate>(false, 1, 13)},
    {"Forgotten", make<TFilterForgotten>(45, true), make<TFilterForgotten>(180, false)},
    {"AlbumYear", make<TFilterAlbumYear>(1970, 1975, true), make<TFilterAlbumYear>(0, 0, false)},
    {"Search", make<TFilterSearch>(kOddText, true), make<TFilterSearch>(QString(), false)},
    {"Charts", make<TFilterCharts>(5, 20, true), make<TFilterCharts>(-1, 100, false)},
    {"Playtime", make<TFilterPlaytime>(600, 900, true), make<TFilterPlaytime>(2400, 30000, false)},
    {"Popular", make<TFilterPopular>(90, true), make<TFilterPopular>(30, false)},
    {"LastFMSim",
     [] {
         auto filter = std::make_unique<TFilterLastFMSim>(10, 90, true, false, 3);
         filter->Artist = kOddText;
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterLastFMSim>(50, 100, false, true, 10)},
    {"InExcludeSongs", [] { return withKind(make<TFilterInExcludeSongs>(true, true)()); },
     make<TFilterInExcludeSongs>(true, true)},
    {"SelectedAlbums", [] { return withKind(make<TFilterSelectedAlbums>(false, true)()); },
     make<TFilterSelectedAlbums>(false, true)},
    {"Strings",
     [] {
         auto filter = std::make_unique<TFilterInExcludeStrings>(true, true);
         // The second entry holds the odd bytes, so the reader must tell the border between two
         // entries from bytes inside one.
         filter->Strings = {"Rock", kOddText};
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterInExcludeStrings>(false, false)},
    {"StringsW",
     [] {
         auto filter = std::make_unique<TFilterInExcludeStringsW>(true, true);
         // The entries differ only in case; a reader that folded case would change the second
         // text.
         filter->Strings = {"/m/A", "/m/a"};
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterInExcludeStringsW>(false, false)},
    {"Genre",
     [] {
         auto filter = std::make_unique<TFilterGenre>(false, true);
         filter->Strings = {"Jazz"};
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterGenre>(true, false)},
    {"Directories",
     [] {
         auto filter = std::make_unique<TFilterDirectories>(true);
         filter->Strings = {"/m/Rock"};
         return std::unique_ptr<TFilter>(std::move(filter));
     },
     make<TFilterDirectories>(false)},
};

class FilterTextRoundTrip : public testing::TestWithParam<FilterKind> {};

TEST_P(FilterTextRoundTrip, ReadsBackWhatItWrote)
{
    const std::unique_ptr<TFilter> written = GetParam().configured();
    QString text;
    written->SaveToText(text);
    const std::unique_ptr<TFilter> read = GetParam().fresh();
    // Filled beforehand, so that an empty value afterwards proves LoadFromText assigned it.
    QString rest = QStringLiteral("not consumed");
    read->LoadFromText(text, rest);
    QString again;
    read->SaveToText(again);
    EXPECT_EQ(again.toStdString(), text.toStdString());
    EXPECT_TRUE(rest.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryClass, FilterTextRoundTrip, testing::ValuesIn(kKinds),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(FilterText, SearchTextHoldingFieldBytesComesBack)
{
    TFilterSearch written(kOddText, true);
    QString text;
    written.SaveToText(text);
    TFilterSearch read(QString(), false);
    QString rest;
    read.LoadFromText(text, rest);
    // Compares the value itself: if writing had dropped the odd bytes, both texts of a round trip
    // would still agree.
    EXPECT_EQ(read.SearchText, kOddText);
}

TEST(FilterText, ChainOfThreeRatingFiltersComesBackFilterByFilter)
{
    TFilterRating a(0, 1, -1, 3, false, true);
    // The last two arguments are IncludeUnrated and Enabled. Only this filter has them as true and
    // false, so the checks on y show that neither is mixed up with its neighbours' values.
    TFilterRating b(1, 2, -1, 3, true, false);
    TFilterRating c(2, 3, -1, 3, false, true);
    a.AppendFilter(&b);
    a.AppendFilter(&c);
    QString text;
    a.SaveToText(text);
    // Loading fills filters that already stand in a chain, so three of them are linked in the same
    // order before the text is read. All start from the same values, which makes each change
    // traceable to the text.
    TFilterRating x(-2, 3, -1, 3, true, true);
    TFilterRating y(-2, 3, -1, 3, true, true);
    TFilterRating z(-2, 3, -1, 3, true, true);
    x.AppendFilter(&y);
    x.AppendFilter(&z);
    QString rest = QStringLiteral("not consumed");
    x.LoadFromText(text, rest);
    EXPECT_EQ(x.MinRating, 0);
    EXPECT_EQ(y.MinRating, 1);
    // A disabled filter is written and read like the others, keeping its place in the chain.
    EXPECT_FALSE(y.Enabled);
    EXPECT_TRUE(y.IncludeUnrated);
    EXPECT_EQ(z.MinRating, 2);
    EXPECT_TRUE(rest.isEmpty());
}

TEST(FilterText, EscapedFieldComesBack)
{
    QString text;
    AppendFilterGroup(text, {kOddText});
    // Two characters close the group after its single field. They are cut off, because only the
    // field itself is to be unescaped.
    EXPECT_EQ(UnescapeFilterField(text.left(text.size() - 2)), kOddText);
}

}  // namespace
