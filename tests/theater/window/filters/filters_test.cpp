/*
 * Checks the filter row, sort orders, searches, folder and genre selections, the "Filters" options
 * page and the painted bars, using eight made-up albums. A recording host stands in for the
 * window: the filters call it, it logs what they ask, and its history window forwards the real
 * navigation history's calls back to the same filters. The base fixture builds albums, then
 * filters, then the iterator, and records a first history entry before a test starts. The later
 * fixtures derive from it and add a page or bars over those filters. Expected album lists are
 * written as titles in shown order, so they check the filtering and the sorting together.
 */
#include "theater/window/filters/bars.h"
#include "theater/window/filters/filters.h"
#include "theater/window/filters/folder_levels.h"
#include "theater/window/menus/top_menu_commands.h"
#include "theater/window/options/filters_page.h"

#include "drawing/elem.h"
#include "foundation/files/file_operations.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/timer.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/build_paths.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/nav_history.h"
#include "theater/views/nav_history_item.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The filter row, the sort order, the album search and the folder and genre selections over a
// small library on a recording host, with the real navigation history behind it.

namespace {

// Entry indexes of the filter row.
enum : int {
    // These are positions in the filter row, not the codes that the options page and the range
    // functions use: the 70's are entry 43 here but code 14 there. A reordered row needs new
    // numbers here.
    kAll = 0,
    kSepArtist = 1,
    kOneMonth = 6,
    kTwoYears = 11,
    kThreeYears = 12,
    kFiveYears = 14,
    kPopular = 16,
    kUnrated = 20,
    kBad = 21,
    kGood = 23,
    kGreat = 24,
    kBest = 25,
    kSixties = 42,
    kSeventies = 43,
    kEighties = 44,
    // Entry 29 is Top 10 with code 41, so entry 34 is code 46, which FilterChartPosition turns
    // into 100.
    kTop100 = 34,
    kSepYear = 52,
};

// HistoryWindow keeps only a reference to the host, so a declaration is enough here. Its method
// bodies use the host's members and therefore stand below the complete class.
class FiltersHost;

// The window's navigation history view, forwarding the filter calls as the window will.
class HistoryWindow : public TNavHistoryWindow {
public:
    explicit HistoryWindow(FiltersHost& host) : host_(host) {}
    const TBrowserFilters& Filters() override;
    bool GetSearchSongs() override;
    void SetSearchSongs(bool On) override;
    void BeginSearch(const QString& Text) override;
    void EndSearch() override;
    int GetSortIndex() override;
    void SetSortIndex(int Index) override;
    void SortFilterList() override;
    QString GetFirstAlbumName() override;
    TAlbumListIterator* GetCurrentAlbumIterator() override;
    int GetPopularMinutesSpin() override;
    int GetForgottenDaysSpin() override;
    void LoadSimilarArtists(const QString& Artist) override;
    void SetRestoringFromHistory(bool) override {}
    // Neither timer exists in these tests, so a history step takes effect within the call and no
    // clock has to be advanced for it.
    vcl::TTimer* tmHistoryUpdate() override { return nullptr; }
    vcl::TTimer* tmGenerateBrowserPlaylist() override { return nullptr; }
    bool IsStarted() override { return true; }
    void RedrawScreen() override {}

private:
    FiltersHost& host_;
};

// Holds what the window would hold for the filters: the shown and the library list, the browser's
// iterator and the history. Tests steer it through plain fields such as ctrl or similarLoads and
// read its log for the calls the filters made.
class FiltersHost : public TTheaterFiltersHost {
public:
    TAlbumList shown;
    TAlbumList library;
    // The browser's iterator over the shown list, through the filters' chain.
    TAlbumListIterator iterator;
    // Not owned. The fixture sets it once the filters exist, and both the iterator helpers and the
    // history window go through it, so nothing may be recorded before that.
    TTheaterFilters* filters = nullptr;
    // Must stay declared before history, which is constructed with a reference to it. Passing
    // *this this early is fine because the constructor only stores the reference.
    HistoryWindow historyWindow {*this};
    TNavHistory history {historyWindow};
    // The calls in the order they came. Tests clear it before a step when they compare the whole
    // list, and otherwise count or search for entries.
    QStringList log;
    // Answers CtrlHeld. It has to be put back after a click, or the next click would count as a
    // combining one.
    bool ctrl = false;
    bool similarLoads = true;
    // The artist the Similar entry falls back on when it is clicked without an artist name.
    QString playing = QStringLiteral("Miles Davis");
    QString boxText;
    bool boxActive = false;
    // The order matters: StartFolderClick and SelectStartFolder take indexes into this list, so 1
    // is /m/rock and 3 is already past the end.
    QStringList startFolders {QStringLiteral("/m/jazz"), QStringLiteral("/m/rock"), QStringLiteral("/m/pop")};

    TAlbumList& ShownAlbums() override { return shown; }
    const TAlbumList& LibraryAlbums() override { return library; }
    TAlbum* BrowserCurrentAlbum() override { return iterator.CurrentAlbum(); }
    void LocateBrowserAlbum(TAlbum* album) override
    {
        // An album the iterator can't locate sends the browser to the first valid one, so a filter
        // change doesn't leave it on an album that is no longer shown.
        if (!iterator.Locate(album))
            iterator.First();
    }
    void BrowserFirstValidAlbum() override { iterator.First(); }
    void BrowserSkipToValidAlbum() override
    {
        // The current album stays when the filter cache still accepts it. With no current album,
        // or one now filtered out, the browser goes to the first valid one.
        TAlbum* album = iterator.CurrentAlbum();
        if (!album || !filters->Cache.Accept(album))
            iterator.First();
    }
    void SetBrowserSearchMarker(int) override {}
    void RecordHistoryChange() override
    {
        // Logged before it is forwarded. Only changes the filters ask for pass here; the fixture's
        // own first entry goes straight to the history and leaves no line in the log.
        log << QStringLiteral("record");
        history.RecordChange();
    }
    void RecordHistorySortChange() override
    {
        log << QStringLiteral("record sort");
        history.RecordSortChange();
    }
    void StepHistoryBack() override
    {
        log << QStringLiteral("step back");
        history.StepBack();
    }
    void RedrawScreen() override { log << QStringLiteral("redraw"); }
    void ShowHelpMessage(int helpId) override { log << QStringLiteral("help %1").arg(helpId); }
    void SetWaitCursor(bool) override {}
    bool CtrlHeld() override { return ctrl; }
    bool LoadSimilarArtists(const QString& artist) override
    {
        // Nothing is loaded: the log keeps the artist asked for and the field decides whether the
        // load counts as successful.
        log << QStringLiteral("similar ") + artist;
        return similarLoads;
    }
    QString PlayingArtist() override { return playing; }
    void BuildChartAlbums() override { log << QStringLiteral("charts"); }
    int ChartPosition(const TAlbum* album) override
    {
        // More plays mean a better position: 95 plays give position 5. An album with no plays gets
        // -1, which is no chart position.
        return album->PlayCount > 0 ? 100 - album->PlayCount : -1;
    }
    void SetSearchBoxActive(bool active, const QString& text) override
    {
        // Keeps the text as well, so SearchBoxText later answers with what the filters wrote into
        // the box and not only with what a test typed.
        boxActive = active;
        boxText = text;
    }
    QString SearchBoxText() override { return boxText; }
    bool SearchBoxEnabled() override { return true; }
    QStringList StartFolders() override { return startFolders; }
    void CancelFolderScan() override { log << QStringLiteral("cancel scan"); }
};

const TBrowserFilters& HistoryWindow::Filters()
{
    return host_.filters->Filters();
}
bool HistoryWindow::GetSearchSongs()
{
    return host_.filters->SearchPlus;
}
void HistoryWindow::SetSearchSongs(bool On)
{
    host_.filters->SearchPlus = On;
}
void HistoryWindow::BeginSearch(const QString& Text)
{
    // Stepping through the history uses the filters' own history calls for starting and ending a
    // search, apart from the BeginSearch and EndSearch that the tests call directly.
    host_.filters->HistoryBeginSearch(Text);
}
void HistoryWindow::EndSearch()
{
    host_.filters->HistoryEndSearch();
}
int HistoryWindow::GetSortIndex()
{
    return host_.filters->GetSortIndex();
}
void HistoryWindow::SetSortIndex(int Index)
{
    host_.filters->SetSortIndex(Index);
}
void HistoryWindow::SortFilterList()
{
    host_.filters->SortFilterList();
}
QString HistoryWindow::GetFirstAlbumName()
{
    return host_.filters->GetFirstAlbumName();
}
TAlbumListIterator* HistoryWindow::GetCurrentAlbumIterator()
{
    return &host_.iterator;
}
int HistoryWindow::GetPopularMinutesSpin()
{
    // The history reads the option, which may differ from the value the filter uses until Apply is
    // clicked: Options.PopularMinutes against Popular.Minutes.
    return host_.filters->Options.PopularMinutes;
}
int HistoryWindow::GetForgottenDaysSpin()
{
    return host_.filters->Options.ForgottenDays;
}
void HistoryWindow::LoadSimilarArtists(const QString& Artist)
{
    host_.filters->LoadSimilarArtists(Artist);
}

struct AlbumSpec {
    const char* title;
    const char* artist;
    int year;
    // A 3 passes Best, a 2 or 3 passes Good, -1 is Bad and -2 Unrated. The one album with 0 passes
    // none of these four.
    int rating;  // -2 unrated, -1..3
    // Abbey Road's genre is written "rock" on purpose: the genre list has to count it together
    // with the three "Rock" albums.
    const char* genre;
    const char* folder;
    // Counted back from the moment the test runs, so the period filters give the same albums on
    // whatever day that is. The values keep well clear of the limits, such as 900 days between 730
    // and 1,095.
    int daysAgoAdded;
    // Only The Wall has been played, for 100 minutes, so the popular filter shows it or nothing,
    // depending on whether its limit is below or above 100.
    int minutesPlayed;
    const char* songTitle;
};

// Distinct artists: the default order takes similar names as equal.
const AlbumSpec kLibrary[] = {
    {"Blue Train", "John Coltrane", 1957, 3, "Jazz", "/m/jazz/a", 2000, 0, "Locomotion"},
    {"Kind of Blue", "Miles Davis", 1959, 2, "Jazz", "/m/jazz/b", 2000, 0, "So What"},
    {"Rumours", "Fleetwood Mac", 1977, 3, "Rock", "/m/rock/c", 20, 0, "Dreams"},
    {"Low", "David Bowie", 1977, -1, "Rock", "/m/rock/d", 400, 0, "Warszawa"},
    {"Thriller", "Michael Jackson", 1982, -2, "Pop", "/m/pop/e", 900, 0, "Beat It"},
    {"Blue Lines", "Massive Attack", 1991, 0, "Electronic", "/m/pop/f", 3, 0, "Unfinished Sympathy"},
    {"The Wall", "Pink Floyd", 1979, 2, "Rock", "/m/rock/g", 1500, 100, "Hey You"},
    {"Abbey Road", "The Beatles", 1969, 3, "rock", "/m/rock/h", 2000, 0, "Here Comes the Sun"},
};

// The base of every fixture below. It builds the albums, puts them in both lists, connects
// filters, host and iterator, and offers short helpers for clicking an entry and reading the
// result.
class TheaterFilters : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Read once, so the ages of the albums differ by exactly the days in the table.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const AlbumSpec& spec : kLibrary) {
            // The path passed here is the album's folder. The folder filter and the folder levels
            // go by it, so it has to lie below one of the start folders.
            auto album = std::make_unique<TAlbum>(QString::fromUtf8(spec.folder));
            album->Title = QString::fromUtf8(spec.title);
            album->Artist = QString::fromUtf8(spec.artist);
            album->Year = spec.year;
            album->Rating = spec.rating;
            // Marks the rating from the table as already known, so the rating filters can go by
            // it.
            album->RatingLoaded = true;
            album->Genre = QString::fromUtf8(spec.genre);
            // Both times get the same value, so the age of an album comes out the same whichever
            // of the two is used.
            album->NewestCreationTime = album->NewestWriteTime
                = FileTimeFromDateTime(now.addDays(-spec.daysAgoAdded));
            // The table has minutes and the album keeps seconds: 100 becomes 6000.
            album->PlayedSeconds = spec.minutesPlayed * 60;
            zv::test::TrackSpec song;
            song.artist = album->Artist;
            song.album = album->Title;
            song.title = QString::fromUtf8(spec.songTitle);
            zv::test::AddSong(*album, song);
            // Both lists get the same raw pointer while albums_ keeps the ownership. Moving the
            // unique_ptr into the vector afterwards doesn't move the album, so the pointers stay
            // good.
            host_.shown.Append(album.get());
            host_.library.Append(album.get());
            albums_.push_back(std::move(album));
        }
        filters_ = std::make_unique<TTheaterFilters>(nullptr, host_, 2005);
        // The host needs this pointer before the lines below, because locating an album and
        // recording a change both reach the filters through it.
        host_.filters = filters_.get();
        host_.iterator.Wrap = true;
        // With the cache as its filter the iterator skips the albums the filters refuse, so First
        // means the first visible album.
        host_.iterator.Filter = &filters_->Cache;
        host_.iterator.SetList(&host_.shown, 0);
        host_.shown.Sort(false);
        host_.BrowserFirstValidAlbum();
        // Gives the history the unfiltered state as its first entry, the one that stepping back
        // from a first click returns to. It comes last so that it records the sorted list and its
        // current album.
        host_.history.RecordChange();
    }
    void TearDown() override
    {
        // The filters go first, while the albums and lists they work on still exist. The albums
        // follow, and the base fixture is taken down last.
        filters_.reset();
        albums_.clear();
        ModelTest::TearDown();
    }

    // The titles the browser shows, in order (a std::string, so a failure prints them).
    std::string shown()
    {
        // Asks the filters instead of walking host_.shown, because that list keeps the hidden
        // albums too.
        QStringList titles;
        for (const TAlbum* album : filters_->VisibleAlbums())
            titles << album->Title;
        return titles.join(QStringLiteral(", ")).toStdString();
    }
    void click(int entry, bool ctrl = false)
    {
        // Ctrl is held for this one click only and is let go again before the helper returns.
        host_.ctrl = ctrl;
        filters_->FilterEntryClick(entry);
        host_.ctrl = false;
    }
    // The order the shown list is really sorted by, to be compared with DefaultCompare, the one
    // the filters return to.
    int order() const { return host_.shown.Compare; }

    // Drives the filters' timers, so tests step over the search delay and the genre update without
    // waiting. Declared before filters_, it outlives them.
    vcl::FakeClock clock_ {1'000'000};
    // In the order of kLibrary, and tests rely on the indexes: 0 is Blue Train, 2 Rumours, 4
    // Thriller and 6 The Wall. Albums that a test adds go behind these eight.
    std::vector<std::unique_ptr<TAlbum>> albums_;
    FiltersHost host_;
    std::unique_ptr<TTheaterFilters> filters_;
};

// One click in a sequence, with or without Ctrl held.
struct Click {
    int entry;
    bool ctrl = false;
};

// The period cases follow from the ages: 730 days take in 3, 20 and 400 but not 900, 1,095 days
// add Thriller at 900, and 1,825 days add The Wall at 1500. The four albums of 2000 days appear in
// none of them.
TEST_F(TheaterFilters, EntryClicksGiveTheShownAlbumsInOrder)
{
    struct Case {
        const char* name;
        // Clicked one after the other without a reset between them, since several cases are about
        // what a second click does to the first.
        std::vector<Click> clicks;
        // The visible titles in shown order. A case therefore also fails when the right albums
        // come in the wrong order.
        const char* expected;
    };
    // The default order goes by artist with "The" counted: David Bowie, Fleetwood Mac, John
    // Coltrane, Massive Attack, Michael Jackson, Miles Davis, Pink Floyd, The Beatles. That makes
    // Low first and Abbey Road last in an unfiltered list. By year, Low and Rumours share 1977,
    // and Low stands first.
    const Case cases[] = {
        {"70's", {{kSeventies}}, "Low, Rumours, The Wall"},
        {"70's again switches it off",
         {{kSeventies}, {kSeventies}},
         "Low, Rumours, Blue Train, Blue Lines, Thriller, Kind of Blue, The Wall, Abbey Road"},
        {"Ctrl+70's while 80's shows both",
         {{kEighties}, {kSeventies, true}},
         "Low, Rumours, Thriller, The Wall"},
        {"+ combines decades", {{kSixties}, {kCombineEntryBase + kEighties}}, "Thriller, Abbey Road"},
        {"70's without Ctrl replaces 80's", {{kEighties}, {kSeventies}}, "Low, Rumours, The Wall"},
        {"Best clears the decade", {{kSeventies}, {kBest}}, "Rumours, Blue Train, Abbey Road"},
        {"Great while Best: 4 and 5 stars",
         {{kBest}, {kGreat}},
         "Rumours, Blue Train, Kind of Blue, The Wall, Abbey Road"},
        {"Best combined with 70's", {{kSeventies}, {kBest, true}}, "Rumours"},
        {"Good", {{kGood}}, "Rumours, Blue Train, Kind of Blue, The Wall, Abbey Road"},
        {"Bad", {{kBad}}, "Low"},
        {"Unrated", {{kUnrated}}, "Thriller"},
        {"Best twice shows all",
         {{kBest}, {kBest}},
         "Low, Rumours, Blue Train, Blue Lines, Thriller, Kind of Blue, The Wall, Abbey Road"},
        {"1 Month, newest first", {{kOneMonth}}, "Blue Lines, Rumours"},
        {"2 Years: the last 730 days", {{kTwoYears}}, "Blue Lines, Rumours, Low"},
        {"3 Years: the last 1,095 days", {{kThreeYears}}, "Blue Lines, Rumours, Low, Thriller"},
        {"5 Years: the last 1,825 days", {{kFiveYears}}, "Blue Lines, Rumours, Low, Thriller, The Wall"},
        {"Popular, by minutes played", {{kPopular}}, "The Wall"},
        {"All after several",
         {{kSeventies}, {kBest, true}, {kAll}},
         "Low, Rumours, Blue Train, Blue Lines, Thriller, Kind of Blue, The Wall, Abbey Road"},
        {"year separator",
         {{kSepYear}},
         "Blue Train, Kind of Blue, Abbey Road, Low, Rumours, The Wall, Thriller, Blue Lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the filters of the case before have to be cleared first.
        filters_->ClearMainFilters(true, true);
        // A case can also leave another order behind, as the year separator does, so the default
        // order is set again as well.
        filters_->SetAlbumSort(filters_->DefaultCompare, false, true, false, true);
        for (const Click& k : c.clicks) {
            host_.ctrl = k.ctrl;
            filters_->FilterEntryClick(k.entry);
            host_.ctrl = false;
        }
        EXPECT_EQ(shown(), c.expected);
    }
}

TEST_F(TheaterFilters, PopularClickedAgainSwitchesOffAndReturnsToTheDefaultOrder)
{
    click(kPopular);
    // Clicked alone, the entry switches on the filter and also its own order by time played.
    EXPECT_EQ(order(), kAlbumOrderSecondsPlayed);
    EXPECT_TRUE(filters_->IsFilterEntryActive(kPopular));
    click(kPopular);
    EXPECT_FALSE(filters_->Popular.Enabled);
    EXPECT_EQ(order(), filters_->DefaultCompare);
    // Combined with another filter the automatic order stays out.
    click(kSeventies);
    click(kPopular, true);
    EXPECT_EQ(order(), filters_->DefaultCompare);
    // Of the three albums from the 70's only The Wall has been played, so the two filters together
    // leave one.
    EXPECT_EQ(shown(), "The Wall");
}

TEST_F(TheaterFilters, ApplyButtonsChangeTheValuesButNotTheSwitches)
{
    // Changing the option alone does nothing to the filter; the value is taken over by the Apply
    // click on the next line.
    filters_->Options.PopularMinutes = 120;
    filters_->btnFilterPopularApplyClick();
    EXPECT_EQ(filters_->Popular.Minutes, 120);
    EXPECT_FALSE(filters_->Popular.Enabled);
    click(kPopular);
    // The limit is now 120 minutes, so the filter is on and shows no album at all.
    EXPECT_EQ(shown(), "");  // The Wall was played for 100 minutes
    filters_->Options.PopularMinutes = 90;
    filters_->btnFilterPopularApplyClick();
    // The filter is already on this time, so the lower limit of 90 brings the album back at once,
    // without another click on the entry.
    EXPECT_EQ(shown(), "The Wall");
    filters_->Options.ForgottenDays = 30;
    filters_->btnFilterForgottenApplyClick();
    EXPECT_EQ(filters_->Forgotten.Days, 30);
    EXPECT_FALSE(filters_->Forgotten.Enabled);
    // Two Apply clicks for Popular, one for Forgotten and one on the entry. A value applied to a
    // filter that is off is recorded too.
    EXPECT_EQ(host_.log.count(QStringLiteral("record")), 4);  // three buttons and the click
}

TEST_F(TheaterFilters, ActiveEntriesFollowTheFilters)
{
    click(kGreat);
    // Held with Ctrl, these clicks add to the rating instead of clearing it, so three filters are
    // on together.
    click(kSeventies, true);
    click(kTwoYears, true);
    // Walks the whole row, so an entry that lights up by mistake fails as well as one that stays
    // dark. The first separator counts as active although it wasn't clicked, the order still being
    // the one by artist.
    for (int entry = 0; entry < kFilterEntryCount; ++entry) {
        SCOPED_TRACE(entry);
        const bool expected
            = entry == kGreat || entry == kSeventies || entry == kTwoYears || entry == kSepArtist;
        EXPECT_EQ(filters_->IsFilterEntryActive(entry), expected);
    }
    click(kAll);
    EXPECT_TRUE(filters_->IsFilterEntryActive(kAll));
    EXPECT_FALSE(filters_->IsFilterEntryActive(kGreat));
    // Chart entries need positions, so the click makes the filters ask the host to build the
    // chart. Only the entry whose position was chosen is active, not its smaller neighbour.
    click(kTop100);
    EXPECT_TRUE(filters_->IsFilterEntryActive(kTop100));
    EXPECT_FALSE(filters_->IsFilterEntryActive(kTop100 - 1));
    EXPECT_TRUE(host_.log.contains(QStringLiteral("charts")));
    EXPECT_EQ(filters_->Charts.LastPosition, 100);
}

TEST_F(TheaterFilters, YearRangesChartPositionsAndDateBounds)
{
    // Filled in by the range functions below; the values mean something only after a call that
    // returned true.
    int a = 0, b = 0;
    struct Range {
        int code, year, first, last;
    };
    for (const Range r :
         {Range {10, 2005, 1930, 1939}, Range {16, 2005, 1990, 1999}, Range {17, 2005, 2000, 2005},
          Range {17, 2026, 2000, 2009}, Range {18, 2005, 2003, 2003}, Range {20, 2005, 2005, 2005},
          Range {21, 2026, 2010, 2019}, Range {21, 2012, 2010, 2012}, Range {22, 2026, 2020, 2026},
          Range {22, 2031, 2020, 2029}}) {
        // Code 17, the 2000's, ends at 2005 when that is the current year and at 2009 in 2026.
        // Codes 18 to 20 are single years counted from the current one, so in 2005 code 18 is 2003
        // and code 20 is 2005.
        ASSERT_TRUE(FilterYearRange(r.code, r.year, a, b)) << r.code;
        EXPECT_EQ(a, r.first) << r.code;
        EXPECT_EQ(b, r.last) << r.code;
    }
    // A decade that has not begun has no years; no other code is a year entry.
    EXPECT_FALSE(FilterYearRange(21, 2005, a, b));
    // In 2019 the decade from 2020 lies wholly in the future, so the function returns false
    // instead of a range that ends before it begins.
    EXPECT_FALSE(FilterYearRange(22, 2019, a, b));
    EXPECT_FALSE(FilterYearRange(23, 2026, a, b));
    // Every year from 1930 to this one is reachable by an entry of the filter row.
    for (int now : {2005, 2012, 2026, 2032}) {
        // Collects the years of all the entries together. In 2032 the 20's end at 2029, so the
        // three single-year entries have to supply 2030, 2031 and 2032.
        std::set<int> reachable;
        for (int code : kFilterEntryCodes)
            if (FilterYearRange(code, now, a, b))
                for (int year = a; year <= b; ++year)
                    reachable.insert(year);
        for (int year = 1930; year <= now; ++year)
            EXPECT_TRUE(reachable.count(year)) << year << " in " << now;
        // The other direction: no entry reaches beyond the current year.
        EXPECT_EQ(*reachable.rbegin(), now);
    }
    EXPECT_EQ(FilterChartPosition(41), 10);
    EXPECT_EQ(FilterChartPosition(46), 100);
    EXPECT_EQ(FilterChartPosition(49), 1000);
    // Code 50 is just past the chart entries and has no position, which is reported as 0.
    EXPECT_EQ(FilterChartPosition(50), 0);
    // The period table numbers: 2..8 for 7 .. 365 days, 10..13 for 730 .. 1,825 days.
    const int oldest[] = {2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13};
    // The codes run on without a gap while the table numbers skip 9: code 36 gives 8 and code 37
    // gives 10. A bound taken as the code less 28 would be wrong from there on.
    for (int code = 30; code <= 40; ++code) {
        ASSERT_TRUE(FilterDateBounds(code, a, b));
        EXPECT_EQ(a, 1) << code;
        EXPECT_EQ(b, oldest[code - 30]) << code;
    }
    // Code 41 is the first chart entry, so the period codes end at 40.
    EXPECT_FALSE(FilterDateBounds(41, a, b));
    // A decade entry matches the playing album by its year, a chart entry by its position.
    albums_[2]->PlayCount = 95;  // position 5
    // Rumours is from 1977, which lies in the 70's and not in the 80's. No filter is on: the
    // question is only whether the entry would fit this album.
    EXPECT_TRUE(filters_->FilterEntryMatches(kSeventies, albums_[2].get()));
    EXPECT_FALSE(filters_->FilterEntryMatches(kEighties, albums_[2].get()));
    EXPECT_TRUE(filters_->FilterEntryMatches(29, albums_[2].get()));  // Top 10
    // Blue Train was given no plays, so it has no chart position and must not pass as being within
    // the first ten.
    EXPECT_FALSE(filters_->FilterEntryMatches(29, albums_[0].get()));
}

TEST_F(TheaterFilters, SortOrdersTheFiltersDoNotAllowAreRefused)
{
    // Sorting by similarity makes no sense while no similar artists are selected. The request ends
    // in a help message and the order stays as it was.
    filters_->SetAlbumSort(kAlbumOrderArtistSimilarity, true, false, false, false);
    EXPECT_EQ(host_.log.takeLast(), QStringLiteral("help 791"));
    EXPECT_EQ(order(), kAlbumOrderDefault);

    host_.boxText = QStringLiteral("blue");
    filters_->BeginSearch(QStringLiteral("blue"), true, false, true);
    // Cleared so that the comparison below is exact: a refused order may show its message but must
    // not record or redraw anything.
    host_.log.clear();
    filters_->SetAlbumSort(kAlbumOrderYear, true, false, false, false);
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("help 790")});
    EXPECT_EQ(order(), kAlbumOrderSearchScore);
    // The search's own orders stay allowed while it runs, so changing from one score order to the
    // other goes through.
    filters_->SetAlbumSort(kAlbumOrderSearchScoreTitle, false, false, false, false);
    EXPECT_EQ(order(), kAlbumOrderSearchScoreTitle);
}

TEST_F(TheaterFilters, TheFirstSeparatorSwitchesTheDefaultOrder)
{
    // The hint names what the next click would do, not the present order: while sorted by artist
    // it offers the album order.
    EXPECT_EQ(filters_->FirstSeparatorHint(), QStringLiteral("Change to 'Sort by Album'"));
    // One click changes two things, the order now in force and the default that other filters
    // return to when they are switched off.
    click(kSepArtist);
    EXPECT_EQ(filters_->DefaultCompare, kAlbumOrderTitle);
    EXPECT_EQ(order(), kAlbumOrderTitle);
    EXPECT_EQ(filters_->FirstSeparatorHint(), QStringLiteral("Change to 'Sort by Artist'"));
    click(kSepYear);
    // With the list sorted by year, the first separator would only go back to the default order,
    // so its hint says "Sort by" and not "Change to".
    EXPECT_EQ(filters_->FirstSeparatorHint(), QStringLiteral("Sort by Album"));
    // The year separator clicked again returns to the default order.
    click(kSepYear);
    EXPECT_EQ(order(), kAlbumOrderTitle);
    click(kSepArtist);
    EXPECT_EQ(order(), kAlbumOrderDefault);
    // The setting picks between two orders by artist, and the list changes to the other one at
    // once because the artist order is the current default.
    filters_->SetIgnoreArtistThe(true);
    EXPECT_EQ(order(), kAlbumOrderArtist);
}

TEST_F(TheaterFilters, SearchScoresTitlesArtistsAndSongTitles)
{
    struct Case {
        QString text;
        const char* expected;
        // Whether the search has switched itself over to song titles. It does so only when titles
        // and artists gave nothing, and it stays switched when the song titles give nothing
        // either.
        bool plus;
    };
    const Case cases[] = {
        {"blue", "Blue Train, Blue Lines, Kind of Blue", false},
        {"Pink Floyd", "The Wall", false},
        {"rumours", "Rumours", false},
        // Nothing in titles or artists: the search retries with the song titles.
        {"sun", "Abbey Road", true},
        {"%%%", "", true},
        {QString(10000, QLatin1Char('x')), "", true},
    };
    for (const Case& c : cases) {
        // Cuts the name of the case to 20 characters, or the one with 10,000 letters would fill
        // the output.
        SCOPED_TRACE(c.text.left(20).toStdString());
        // An earlier case may have left the wider search on, and then the retry of this one would
        // prove nothing.
        filters_->SearchPlus = false;
        // The box and the argument have to agree, since the filters can also read the text back
        // from the box.
        host_.boxText = c.text;
        filters_->BeginSearch(host_.boxText, true, true, true);
        EXPECT_EQ(shown(), c.expected);
        EXPECT_EQ(filters_->SearchPlus, c.plus);
        // Leaves the search so that the next case begins one from the plain list.
        filters_->EndSearch(false, true, true);
    }
    // The scores: the title's match + 0.03, the artist's + 0.04 capped at 1.
    host_.boxText = QStringLiteral("rumours");
    filters_->BeginSearch(host_.boxText, true, true, true);
    // The title matches fully, which scores 1, and 0.03 is added: 1.03. A title can so end up
    // above 1, where an artist can't.
    EXPECT_DOUBLE_EQ(albums_[2]->SearchScore, 1.03);
    host_.boxText = QStringLiteral("pink floyd");
    filters_->BeginSearch(host_.boxText, true, true, true);
    // The Wall is found by its artist: 1 and 0.04 would be 1.04, and the cap brings it down to 1.
    // A full title match therefore still ranks above a full artist match.
    EXPECT_DOUBLE_EQ(albums_[6]->SearchScore, 1.0);
    // The second search was begun without ending the first, and its text has replaced the one
    // before.
    EXPECT_EQ(filters_->GetSearchText(), QStringLiteral("pink floyd"));
}

TEST_F(TheaterFilters, TheSearchStartsHalfASecondAfterTypingAndEndsInTheOrderBefore)
{
    // Starts from an order other than the default, so that the end of the search shows whether the
    // earlier order itself comes back.
    click(kSepYear);
    host_.boxText = QStringLiteral("blue");
    filters_->eAlbumSearchChange(host_.boxText);
    // One millisecond short of the delay, and one more completes the 500. The pair pins the limit
    // from both sides.
    clock_.Advance(499);
    EXPECT_FALSE(filters_->IsSearchActive());
    clock_.Advance(1);
    EXPECT_TRUE(filters_->IsSearchActive());
    EXPECT_TRUE(host_.boxActive);
    EXPECT_EQ(shown(), "Blue Train, Blue Lines, Kind of Blue");
    // The browser moves to the best match, here Blue Train, the first in the score order.
    EXPECT_EQ(host_.iterator.CurrentAlbum(), albums_[0].get());
    filters_->EndSearch(true, false, true);
    EXPECT_FALSE(filters_->IsSearchActive());
    EXPECT_FALSE(host_.boxActive);
    EXPECT_EQ(order(), kAlbumOrderYear);
    EXPECT_TRUE(filters_->GetSearchText().isEmpty());
    // Begun from the artist order, it returns there.
    click(kSepYear);
    ASSERT_EQ(order(), kAlbumOrderDefault);
    // The button both starts and ends a search, so two clicks must leave the order where it was.
    filters_->SearchButtonClick();
    filters_->SearchButtonClick();
    EXPECT_EQ(order(), kAlbumOrderDefault);
}

TEST_F(TheaterFilters, AnotherFilterChangedDuringASearchRunsItAgain)
{
    host_.boxText = QStringLiteral("blue");
    filters_->BeginSearch(host_.boxText, true, false, true);
    // Only Blue Train among the three albums with "blue" has the top rating. The list is already
    // narrowed although the clock hasn't moved; the enabled timer shows that the search is due to
    // run again.
    click(kBest);
    EXPECT_TRUE(filters_->tmDelayedSearch->Enabled());
    EXPECT_EQ(shown(), "Blue Train");
}

TEST_F(TheaterFilters, StartFolderSelection)
{
    struct Step {
        // An index into the start folders, or a negative command: -4 clears the selection.
        int value;
        const char* expected;  // the selected folders, joined
    };
    // Each step works on the selection the one before it left, so the order of the rows is part of
    // the test.
    const Step steps[] = {
        {1, "/m/rock"},  // none selected: only it
        {0, "/m/rock /m/jazz"},  // others selected: added
        {1, "/m/jazz"},  // selected among others: removed
        {0, ""},  // the only selected one: the filter clears
        {2, "/m/pop"},
        {-4, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.value);
        filters_->StartFolderClick(s.value);
        // The folders stand in the order they were selected, not in that of the start folders:
        // /m/rock comes before /m/jazz because it was clicked first.
        EXPECT_EQ(filters_->Folders.Strings.join(QLatin1Char(' ')), QString::fromUtf8(s.expected));
        // An empty selection has to switch the filter off. A filter left on with no folders could
        // match nothing.
        EXPECT_EQ(filters_->Folders.Enabled, *s.expected != 0);
    }
    filters_->StartFolderClick(2);
    // A start folder takes in the albums of its sub-folders: these two lie in /m/pop/f and
    // /m/pop/e.
    EXPECT_EQ(shown(), "Blue Lines, Thriller");
    host_.log.clear();
    filters_->StartFolderClick(-3);
    // The command for stopping a scan touches neither the selection nor the history, so the log
    // holds this one line.
    EXPECT_EQ(host_.log, QStringList {QStringLiteral("cancel scan")});
    // An empty path clears the filter instead of selecting a folder with no name.
    filters_->SelectFolder(QString(), false);
    EXPECT_FALSE(filters_->Folders.Enabled);
    filters_->SetFolderFilter(QStringLiteral("/m/jazz/b"), true);
    EXPECT_EQ(shown(), "Kind of Blue");
    // A start folder by its index: added, or alone with Replace; nothing for an index past them.
    const auto selected = [this] { return filters_->Folders.Strings.join(QLatin1Char(' ')); };
    filters_->SelectStartFolder(1, false);
    EXPECT_EQ(selected(), QStringLiteral("/m/jazz/b /m/rock"));
    filters_->SelectStartFolder(2, true);
    EXPECT_EQ(selected(), QStringLiteral("/m/pop"));
    // Index 3 is one past the last start folder. Even with Replace the old selection stays, so a
    // bad index can't empty it.
    filters_->SelectStartFolder(3, true);
    EXPECT_EQ(selected(), QStringLiteral("/m/pop"));
    EXPECT_EQ(shown(), "Blue Lines, Thriller");
}

TEST_F(TheaterFilters, SubFolderSelection)
{
    // The start folder the clicked folder belongs to. It is the upper end for going back to a
    // parent: /m/rock/h lies right below it, so clicking it again clears the filter, while
    // /m/rock/d/live goes back to /m/rock/d.
    const QString rock = QStringLiteral("/m/rock");
    struct Step {
        const char* folder;
        bool ctrl;
        const char* expected;  // the selected folders, joined
    };
    // Every row starts from the selection before it. The folders named "live" and "disc 2" belong
    // to no album here; the click works on paths alone.
    const Step steps[] = {
        {"/m/rock/c", false, "/m/rock/c"},  // none selected: only it
        {"/m/rock/d", true, "/m/rock/c /m/rock/d"},  // Ctrl adds
        {"/m/rock/g", false, "/m/rock/g"},  // a plain click makes it the only one
        {"/m/rock/h", true, "/m/rock/g /m/rock/h"},
        {"/m/rock/g", true, "/m/rock/h"},  // Ctrl on a selected one among others removes it
        {"/m/rock/h", false, ""},  // the only one, on the start folder's level: the filter off
        {"/m/rock/d/live/disc 2", false, "/m/rock/d/live/disc 2"},
        {"/m/rock/d/live/disc 2", false, "/m/rock/d/live"},  // the only one, deeper: its parent
        {"/m/rock/d/live", false, "/m/rock/d"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.folder);
        host_.ctrl = s.ctrl;
        filters_->SubFolderClick(QString::fromUtf8(s.folder), rock);
        host_.ctrl = false;
        EXPECT_EQ(filters_->Folders.Strings.join(QLatin1Char(' ')), QString::fromUtf8(s.expected));
        EXPECT_EQ(filters_->Folders.Enabled, *s.expected != 0);
    }
    // The last step leaves /m/rock/d selected, which is the folder of Low.
    EXPECT_EQ(shown(), "Low");
    // One record for each click, whether it added, removed, went to the parent or switched the
    // filter off. The fixture's first entry isn't in the log, so no clearing is needed.
    EXPECT_EQ(host_.log.count(QStringLiteral("record")), int(std::size(steps)));
}

TEST(FolderLevels, EachLevelOnTheWayListsItsAlbumSubFolders)
{
    // Out of order on purpose, with one folder given twice, once with a slash at its end, and with
    // /m/rockabilly, which begins like the start folder without lying in it.
    const QStringList albums
        = {QStringLiteral("/m/rock/d/y"),     QStringLiteral("/m/rock/C"),    QStringLiteral("/m/rock/d/x"),
           QStringLiteral("/m/rockabilly/z"), QStringLiteral("/m/rock/d/x/"), QStringLiteral("/m/pop/e")};
    using L = TFolderLevel;
    // No album lies directly in /m/rock/d. It is listed because albums lie below it, and only once
    // although there are several of them.
    const L top {QStringLiteral("/m/rock"), {QStringLiteral("/m/rock/C"), QStringLiteral("/m/rock/d")}};
    const L underD {QStringLiteral("/m/rock/d"),
                    {QStringLiteral("/m/rock/d/x"), QStringLiteral("/m/rock/d/y")}};
    struct Case {
        const char* selected;
        // Whether the selected folder's own sub-folders get a level too. With false, /m/rock/d
        // ends at the level that lists it.
        bool openLast;
        std::vector<L> expected;
    };
    const Case cases[] = {
        {"/m/rock", false, {}},
        {"/m/rock", true, {top}},
        {"/m/rock/d", false, {top}},
        {"/m/rock/d", true, {top, underD}},
        {"/m/rock/d/x", true, {top, underD}},  // x has no sub-folders: no level of its own
        {"/m/rock/C/", true, {top}},
        {"/m/pop/e", true, {}},  // not below the start folder
        {"/m/rockabilly", true, {}},  // a name that only starts like it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // The start folder comes with a slash at its end and the expected levels have none, so
        // both spellings must be taken as the same folder.
        EXPECT_EQ(FolderLevels(QStringLiteral("/m/rock/"), QString::fromUtf8(c.selected), albums, c.openLast),
                  c.expected);
    }
}

TEST_F(TheaterFilters, GenreSelectionAndVanishedGenres)
{
    filters_->RebuildGenreList();
    // The counted list appears only after this delay, so the clock has to pass it before the
    // genres can be compared or clicked.
    clock_.Advance(TTheaterFilters::kGenresUpdateMs);
    // Sorted by name, with Abbey Road's "rock" counted under "Rock" to make four. The clicks below
    // use the indexes of this list: 1 is Jazz and 2 is Pop.
    const std::vector<TGenreCount> expected {{QStringLiteral("Electronic"), 1},
                                             {QStringLiteral("Jazz"), 2},
                                             {QStringLiteral("Pop"), 1},
                                             {QStringLiteral("Rock"), 4}};
    ASSERT_EQ(filters_->FilteredGenres, expected);
    filters_->GenreClick(1);
    filters_->GenreClick(2);
    EXPECT_EQ(shown(), "Blue Train, Thriller, Kind of Blue");
    filters_->GenreClick(1);  // selected among others: removed
    EXPECT_EQ(shown(), "Thriller");
    filters_->GenreClick(2);  // the only one: the selection clears
    EXPECT_FALSE(filters_->Genres.Enabled);
    filters_->GenreClick(2);
    // This command switches the genre filter off and on but keeps the chosen genres: used again
    // two lines further, it brings the filter back without a genre being clicked.
    filters_->GenreClick(-4);
    EXPECT_FALSE(filters_->Genres.Enabled);
    filters_->GenreClick(-4);
    EXPECT_TRUE(filters_->Genres.Enabled);
    // Pop leaves the library: the filter, left without genres, switches off.
    albums_[4]->Genre = QStringLiteral("Rock");
    host_.log.clear();
    // Counting again drops chosen genres that no album has any more. Pop was the only one chosen,
    // so nothing is left to filter by, and the change is recorded like one the user made.
    filters_->RebuildGenreList();
    EXPECT_FALSE(filters_->Genres.Enabled);
    EXPECT_TRUE(host_.log.contains(QStringLiteral("record")));
    // Electronic, Jazz and Rock remain.
    EXPECT_EQ(int(filters_->LibraryGenres.size()), 3);
    // Sorts by genre, and a second time returns to the default order.
    filters_->GenreClick(-2);
    EXPECT_EQ(order(), kAlbumOrderGenre);
    filters_->GenreClick(-2);
    EXPECT_EQ(order(), kAlbumOrderDefault);
}

TEST_F(TheaterFilters, SimilarLoadsTheArtistsListAndSortsBySimilarity)
{
    // Entry 2 is the Similar entry. Given an artist, it loads the list for that one and not for
    // the playing artist.
    filters_->FilterEntryClick(2, QStringLiteral("John Coltrane"));
    EXPECT_TRUE(host_.log.contains(QStringLiteral("similar John Coltrane")));
    EXPECT_TRUE(filters_->Similar.Enabled);
    EXPECT_EQ(order(), kAlbumOrderArtistSimilarity);
    // From the bar again: off, and the order returns to the default.
    filters_->FilterEntryClick(2);
    EXPECT_FALSE(filters_->Similar.Enabled);
    EXPECT_EQ(order(), kAlbumOrderDefault);
    // A command asking again for the same artist changes nothing.
    host_.log.clear();
    filters_->FilterEntryClick(2, QStringLiteral("John Coltrane"), true);
    EXPECT_TRUE(host_.log.isEmpty());
    // A failed load leaves it off.
    host_.similarLoads = false;
    // No artist is given, so the playing one is asked for. The host reports a failed load, and the
    // filter must not stay on without a list.
    filters_->FilterEntryClick(2);
    EXPECT_TRUE(host_.log.contains(QStringLiteral("similar Miles Davis")));
    EXPECT_FALSE(filters_->Similar.Enabled);
}

TEST_F(TheaterFilters, EveryChangeIsRecordedAndSteppingBackRestoresIt)
{
    click(kSeventies);
    const std::string seventies = shown();
    // A plain click, so the decade goes and only the rating stays. The history now holds three
    // states: unfiltered, the 70's, and Best.
    click(kBest);
    ASSERT_EQ(shown(), "Rumours, Blue Train, Abbey Road");
    ASSERT_TRUE(host_.history.GoBack(true));
    EXPECT_EQ(shown(), seventies);
    EXPECT_FALSE(filters_->Rating.Enabled);
    // The second step back reaches the state the fixture recorded before the test began.
    ASSERT_TRUE(host_.history.GoBack(true));
    EXPECT_EQ(shown(), "Low, Rumours, Blue Train, Blue Lines, Thriller, Kind of Blue, The Wall, Abbey Road");
    // Going back drops nothing, so the 70's can be reached again from the other side.
    ASSERT_TRUE(host_.history.GoForward());
    EXPECT_EQ(shown(), seventies);

    // A search is recorded too; stepping back leaves it.
    host_.boxText = QStringLiteral("blue");
    filters_->BeginSearch(host_.boxText, true, false, true);
    ASSERT_TRUE(host_.history.Current->SearchOn);
    // Ending the search this way goes back in the history to the state before it, instead of
    // recording another one. The restored entry has no search.
    filters_->EndSearch(true, false, false);
    EXPECT_TRUE(host_.log.contains(QStringLiteral("step back")));
    EXPECT_FALSE(filters_->IsSearchActive());
    EXPECT_FALSE(host_.history.Current->SearchOn);
}

}  // namespace

// The "Filters" options page over the same filters: what it stores, what it shows again, and
// what its controls change in the filters.
namespace {

// Stands for the window around the options page. It decides whether the window counts as started,
// counts the notices about changed entries and holds the one setting the page keeps with the
// window.
class RecordingFiltersPageHost : public TFiltersPageHost {
public:
    bool started = true;
    bool songRatings = true;
    int entriesChanged = 0;
    bool Started() const override { return started; }
    void EntriesChanged() override { ++entriesChanged; }
    bool SongRatingFilter() const override { return songRatings; }
    void SetSongRatingFilter(bool on) override { songRatings = on; }
};

// Adds the options page to the filters and the small library. The page works directly on settings_
// and visible_, so tests read its effects there without saving anything.
class FiltersPageTest : public TheaterFilters {
protected:
    // Each call makes a new page over the same settings, which lets a test drop one page and see
    // what the next one reads. The page must go before this fixture does, as it refers to its
    // members.
    std::unique_ptr<TFiltersPage> makePage()
    {
        return std::make_unique<TFiltersPage>(&sheet_, pageHost_, *filters_, settings_.Filters,
                                              settings_.AlbumSort, visible_);
    }
    // Clicks the Qt box inside, so the change takes the way of a user's click.
    static void clickBox(vcl::TCheckBox* box) { box->Box()->click(); }

    vcl::TForm sheet_ {nullptr};
    RecordingFiltersPageHost pageHost_;
    TTheaterSettings settings_;
    // Indexed by entry code and cleared, so no entry shows until the page or a test sets it.
    TEntryVisibility visible_ {};
};

TEST_F(FiltersPageTest, EveryControlIsStoredInTheSettingsAndANewPageShowsItAgain)
{
    auto page = makePage();
    // Each box's stored value, flipped by a click of the user.
    struct BoxCase {
        // Pointers to members instead of pointers to boxes, so that the same table serves the
        // first page and the one made after it.
        vcl::TCheckBox* TFiltersPage::*box;
        bool TFilterSettings::*value;
    };
    const BoxCase boxes[] = {
        {&TFiltersPage::cbFSimilarArtistIncludeOriginal, &TFilterSettings::SimIncludeOriginal},
        {&TFiltersPage::cbOptFilterSimUseMaxArtists, &TFilterSettings::OptFilterSimUseMaxArtists},
        {&TFiltersPage::cbFilterArtistSimAutoDeactivateOthers,
         &TFilterSettings::ArtistSimAutoDeactivateOthers},
        {&TFiltersPage::cbFilterArtistSimAutoSortByArtistSim, &TFilterSettings::ArtistSimAutoSortByArtistSim},
        {&TFiltersPage::cbFilterArtistSimAutoScrollToFirst, &TFilterSettings::ArtistSimAutoScrollToFirst},
        {&TFiltersPage::cbFilterAddedAutoDeactivateOthers, &TFilterSettings::AddedAutoDeactivateOthers},
        {&TFiltersPage::cbFilterAddedAutoSortByDateAdded, &TFilterSettings::AddedAutoSortByDateAdded},
        {&TFiltersPage::cbFilterAddedAutoScrollToFirst, &TFilterSettings::AddedAutoScrollToFirst},
        {&TFiltersPage::cbFilterPopularAutoDeactivateOthers, &TFilterSettings::PopularAutoDeactivateOthers},
        {&TFiltersPage::cbFilterPopularAutoSortByPopularity, &TFilterSettings::PopularAutoSortByPopularity},
        {&TFiltersPage::cbFilterPopularAutoScrollToFirst, &TFilterSettings::PopularAutoScrollToFirst},
        {&TFiltersPage::cbFilterForgottenAutoDeactivateOthers,
         &TFilterSettings::ForgottenAutoDeactivateOthers},
        {&TFiltersPage::cbFilterForgottenAutoSortByDateLastListened,
         &TFilterSettings::ForgottenAutoSortByDateLastListened},
        {&TFiltersPage::cbFilterForgottenAutoScrollToFirst, &TFilterSettings::ForgottenAutoScrollToFirst},
        {&TFiltersPage::cbFilterAlbumRatingAutoDeactivateOthers,
         &TFilterSettings::AlbumRatingAutoDeactivateOthers},
        {&TFiltersPage::cbFilterAlbumRatingAutoSortByAlbumRating,
         &TFilterSettings::AlbumRatingAutoSortByAlbumRating},
        {&TFiltersPage::cbFilterAlbumRatingAutoScrollToFirst, &TFilterSettings::AlbumRatingAutoScrollToFirst},
    };
    // A copy, because the clicks below change the settings themselves. The expected values are the
    // opposite of these, which keeps the test apart from what the defaults are.
    const TFilterSettings before = settings_.Filters;
    for (const BoxCase& c : boxes) {
        // The box has to show the stored value before it is clicked, or the flip that follows
        // would prove nothing.
        ASSERT_EQ(((*page).*c.box)->Checked(), before.*c.value) << ((*page).*c.box)->Name.toStdString();
        clickBox((*page).*c.box);
        EXPECT_EQ(settings_.Filters.*c.value, !(before.*c.value)) << ((*page).*c.box)->Name.toStdString();
    }
    page->tbFSimilarArtistsSimilarity->SetPosition(75);
    page->spOptFilterSimMaxNumArtists->SetValue(25);
    page->spFilterPopularTime->SetValue(250);
    page->spFilterForgottenDays->SetValue(45);
    // The spin edits keep to their ranges.
    page->spOptFilterSimMaxNumArtists->SetValue(99);
    page->spFilterForgottenDays->SetValue(1);
    EXPECT_EQ(settings_.Filters.SimSimilarity, 75);
    // 99 is held at the upper limit of 50, and the 1 given for the days is raised to 2. The
    // limited value is what gets stored, not the one typed.
    EXPECT_EQ(settings_.Filters.OptFilterSimMaxNumArtists, 50);
    EXPECT_EQ(settings_.Filters.PopularMinutes, 250);
    EXPECT_EQ(settings_.Filters.ForgottenDays, 2);
    clickBox(page->GroupBoxes[fgYears]);
    clickBox(page->EntryBoxes[fgRatings][2]);  // "Fair", code 3
    clickBox(page->cbIgnoreArtistThe);
    EXPECT_FALSE(settings_.Filters.Groups[fgYears]);
    EXPECT_TRUE(settings_.Filters.Enabled[3]);
    EXPECT_TRUE(settings_.AlbumSort.IgnoreArtistThe);

    // A page made again from the record shows what was stored.
    page.reset();
    // The first page is gone, so what this one shows can only come from the settings.
    auto again = makePage();
    for (const BoxCase& c : boxes)
        EXPECT_EQ(((*again).*c.box)->Checked(), !(before.*c.value)) << ((*again).*c.box)->Name.toStdString();
    EXPECT_EQ(again->tbFSimilarArtistsSimilarity->Position(), 75);
    EXPECT_EQ(again->spOptFilterSimMaxNumArtists->Value(), 50);
    EXPECT_EQ(again->spFilterPopularTime->Value(), 250);
    EXPECT_EQ(again->spFilterForgottenDays->Value(), 2);
    EXPECT_FALSE(again->GroupBoxes[fgYears]->Checked());
    EXPECT_TRUE(again->EntryBoxes[fgRatings][2]->Checked());
    EXPECT_TRUE(again->cbIgnoreArtistThe->Checked());
    // And the filters take the stored choice of similar artists at once.
    EXPECT_EQ(filters_->Options.SimilarLowerBound, 75);
    EXPECT_EQ(filters_->Options.PopularMinutes, 250);
}

TEST_F(FiltersPageTest, AnEntryShowsWhenItsGroupAndItsBoxAreBothChecked)
{
    auto page = makePage();
    // The boxes of each group are the entries' codes; three chart entries have none.
    EXPECT_EQ(TFiltersPage::GroupCodes(fgCharts), (std::vector<int> {41, 42, 45, 46, 47, 48}));
    // The Tag of a box is its entry code, and a click on the box changes the flag stored under
    // that code. Boxes and codes must therefore keep the same order.
    for (int group = 0; group < kFilterGroupCount; ++group)
        for (std::size_t i = 0; i < page->EntryBoxes[std::size_t(group)].size(); ++i)
            EXPECT_EQ(page->EntryBoxes[std::size_t(group)][i]->Tag,
                      TFiltersPage::GroupCodes(TFilterGroup(group))[i]);
    // The years' boxes list every decade, in the filter row's order, before the last three years.
    QStringList decades;
    // Only the first ten boxes are decades.
    for (std::size_t i = 0; i < 10; ++i)
        decades << page->EntryBoxes[fgYears][i]->Caption();
    EXPECT_EQ(decades.join(QLatin1Char(' ')),
              QStringLiteral("30's 40's 50's 60's 70's 80's 90's 00's 10's 20's"));
    // Ten decades and the three single years.
    EXPECT_EQ(page->EntryBoxes[fgYears].size(), 13u);
    // Two chart codes without a box are set and 44 is left clear, so that the checks at the end
    // can tell a kept value from an overwritten one.
    visible_[43] = visible_[49] = true;
    clickBox(page->EntryBoxes[fgYears][4]);  // "70's", code 14
    EXPECT_TRUE(visible_[14]);
    EXPECT_EQ(pageHost_.entriesChanged, 1);
    clickBox(page->GroupBoxes[fgYears]);  // the years' switch off
    EXPECT_FALSE(visible_[14]);
    // Only the visibility goes with the group. That is why switching the group on again brings the
    // 70's back without another click on its box.
    EXPECT_TRUE(settings_.Filters.Enabled[14]);  // the box keeps its own flag
    clickBox(page->GroupBoxes[fgYears]);
    EXPECT_TRUE(visible_[14]);
    clickBox(page->EntryBoxes[fgCharts][2]);  // "Top 50"
    EXPECT_EQ(page->EntryBoxes[fgCharts][2]->Tag, 45);
    // The box has just been checked, so whether the entry shows depends on its group alone.
    EXPECT_EQ(visible_[45], settings_.Filters.Groups[fgCharts]);
    // Chart codes without a box keep what they had.
    EXPECT_TRUE(visible_[43]);
    EXPECT_FALSE(visible_[44]);
    EXPECT_TRUE(visible_[49]);
    // One notice for each of the four clicks: the 70's, the years' switch twice, and Top 50.
    EXPECT_EQ(pageHost_.entriesChanged, 4);
}

TEST_F(FiltersPageTest, TheControlsSteerTheFiltersOnlyOnceTheWindowHasStarted)
{
    // While the window is still starting, controls may change without this reaching the filters or
    // the host.
    pageHost_.started = false;
    auto page = makePage();
    host_.log.clear();
    page->tbFSimilarArtistsSimilarity->SetPosition(60);
    clickBox(page->cbFSimilarArtistIncludeOriginal);
    clickBox(page->cbFilterSongRatings);
    // The slider was moved to 60, but the filter keeps its 30.
    EXPECT_EQ(filters_->Similar.MinSimilarity, 30);  // the stored value it started with
    EXPECT_EQ(filters_->Similar.MaxSimilarity, 100);
    EXPECT_TRUE(pageHost_.songRatings);
    EXPECT_FALSE(host_.log.contains(QStringLiteral("redraw")));

    pageHost_.started = true;
    page->tbFSimilarArtistsSimilarity->SetPosition(70);
    // The box was clicked once before the start. Two more clicks make three, so it ends opposite
    // to where it began, and the upper bound is 200 instead of 100.
    clickBox(page->cbFSimilarArtistIncludeOriginal);
    clickBox(page->cbFSimilarArtistIncludeOriginal);
    // The first of the two clicks returns the box to on, as the host still has it, and the second
    // switches it off on both sides.
    clickBox(page->cbFilterSongRatings);
    clickBox(page->cbFilterSongRatings);
    EXPECT_EQ(filters_->Similar.MinSimilarity, 70);
    EXPECT_EQ(filters_->Similar.MaxSimilarity, 200);
    EXPECT_FALSE(pageHost_.songRatings);
    page->spOptFilterSimMaxNumArtists->SetValue(7);
    // Setting the number of artists gives the filter its highest rank and, as the next check
    // shows, puts the limit into force.
    EXPECT_EQ(filters_->Similar.MaxRank, 7);
    EXPECT_TRUE(filters_->Similar.RankLimited);
    EXPECT_TRUE(host_.log.contains(QStringLiteral("redraw")));
}

TEST_F(FiltersPageTest, ApplyButtonsAndAutomaticOrdersTakeThePagesValues)
{
    auto page = makePage();
    // "Popular" without its automatic order keeps the default order.
    clickBox(page->cbFilterPopularAutoSortByPopularity);
    click(kPopular);
    EXPECT_TRUE(filters_->Popular.Enabled);
    // The page's box decides about the order only: the entry still filters, but the list isn't
    // sorted by time played.
    EXPECT_EQ(order(), filters_->DefaultCompare);
    EXPECT_EQ(shown(), "The Wall");
    // 120 minutes leave out The Wall (100) once applied, not before; the filter stays on.
    page->spFilterPopularTime->SetValue(120);
    // The new value is stored but the filter still uses the old one, so the list must not change
    // before Apply.
    EXPECT_EQ(shown(), "The Wall");
    page->btnFilterPopularApply->Click();
    EXPECT_EQ(filters_->Popular.Minutes, 120);
    EXPECT_TRUE(filters_->Popular.Enabled);
    EXPECT_EQ(shown(), "");
    page->spFilterForgottenDays->SetValue(30);
    page->btnFilterForgottenApply->Click();
    EXPECT_EQ(filters_->Forgotten.Days, 30);
    EXPECT_FALSE(filters_->Forgotten.Enabled);
    // With the automatic order "Popular" sorts by the minutes played again.
    click(kAll);
    clickBox(page->cbFilterPopularAutoSortByPopularity);
    click(kPopular);
    EXPECT_EQ(order(), kAlbumOrderSecondsPlayed);
}

}  // namespace

// The folder row of the bars over a start folder with 500 album sub-folders: the level pages
// them by letters, every entry painted lies in the folder half of the row, and a page button
// and an entry act as clicked.
namespace {

// What the bars need from the window, with most answers fixed: no mouse button held, no history,
// no playing album. It counts the repaints asked for and doesn't paint, so a test paints by itself
// when it wants to see the result.
class RecordingBarsHost : public TFilterBarsHost {
public:
    explicit RecordingBarsHost(FiltersHost& filters) : filters_(filters) {}
    int repaints = 0;
    void RepaintBars() override { ++repaints; }
    bool MouseButtonHeld() override { return false; }
    TNavHistory* History() override { return nullptr; }
    bool HistoryBack() override { return false; }
    bool HistoryForward() override { return false; }
    bool HistoryRemove() override { return false; }
    // The albums the browser row shows (none: the preview bands are not drawn).
    std::vector<TAlbum*> row;
    std::vector<TAlbum*> BrowserRowAlbums() override { return row; }
    void LocateBrowserAlbum(TAlbum*) override {}
    // The real order of the shown list, so the bands are grouped the way the list is sorted.
    int CurrentOrder() override { return filters_.shown.Compare; }
    QStringList StartFolders() override { return filters_.startFolders; }
    TAlbum* PlayingAlbum() override { return nullptr; }
    bool BrowserShowsTracks() override { return false; }
    void SetBrowserShowsTracks(bool) override {}
    bool ArtistShuffle() override { return false; }
    void ToggleArtistShuffle() override {}
    void PlayNextAlbum() override {}
    void PreloadThumbnail(TAlbum*) override {}
    int ImageCacheMax() override { return 100; }
    std::uint64_t FileTimeNow() override { return 0; }
    void BandWindowPressed(const vcl::TPoint&) override {}

private:
    FiltersHost& filters_;
};

// The bars over the small library, painted 1920 pixels wide.
class BarsTest : public TheaterFilters {
protected:
    static constexpr int kWidth = 1920;

    void SetUp() override
    {
        TheaterFilters::SetUp();
        // The bars refer to the filters, so they are made after them and go before them in
        // TearDown.
        bars_ = std::make_unique<TFilterBars>(nullptr, barsHost_, *filters_);
    }
    void TearDown() override
    {
        bars_.reset();
        TheaterFilters::TearDown();
    }
    // Paints the bars; the folder row lies from rowTop to rowTop + bar height.
    void paint(const TColorElements& colors = DefaultColorElements())
    {
        // Forgets the elements of the last painting. Tests find entries and arrows among the
        // registered elements, so they have to look them up again after each painting.
        gElemManager->ResetElems(true);
        image_.fill(Qt::black);
        vcl::TCanvas canvas(&image_);
        TBarsGeometry g;
        g.ClientWidth = kWidth;
        g.BarsTop = 60;
        g.BandsTop = 140;
        bars_->Paint(canvas, g, colors, vcl::TFont());
    }
    // Presses the element through its own handler, without a mouse position. The name hides the
    // base fixture's click, which is why filter entries need TheaterFilters::click in the tests
    // below.
    static void click(const TElem* elem) { elem->OnMouseDown(const_cast<TElem*>(elem), 0, 0); }

    zv::test::ViewEnvironment environment_;
    RecordingBarsHost barsHost_ {host_};
    std::unique_ptr<TFilterBars> bars_;
    QImage image_ {kWidth, 200, QImage::Format_ARGB32};
};

class FolderBarTest : public BarsTest {
protected:
    const QString big = QStringLiteral("/m/rock/big");

    void SetUp() override
    {
        BarsTest::SetUp();
        // The numbers run through the letters 26 at a time: folder 0 is "aub 000", 1 is "bub 001"
        // and 26 is "aub 026". Of the 500, the letters a to f get 20 folders each and the others
        // 19.
        for (int i = 0; i < 500; ++i) {
            // First letters run through the alphabet, several folders to a letter.
            const QString name
                = QString(QChar(u'a' + i % 26)) + QStringLiteral("ub %1").arg(i, 3, 10, QLatin1Char('0'));
            auto album = std::make_unique<TAlbum>(big + QLatin1Char('/') + name);
            album->Title = name;
            // Goes into the library list only. The folder levels are built from the library, while
            // the shown albums stay the small set.
            host_.library.Append(album.get());
            albums_.push_back(std::move(album));
        }
    }
    std::vector<const TElem*> subFolderEntries() const
    {
        // Recognised by the hint, which holds the full path. The slash at the end keeps out the
        // entry of the big folder itself.
        std::vector<const TElem*> found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Hint.startsWith(big + QLatin1Char('/')))
                found.push_back(elem);
        return found;
    }
    std::vector<const TElem*> pageButtons() const
    {
        // Page buttons carry the value -3. The limit to the left half keeps out elements with the
        // same value in the other half of the row.
        std::vector<const TElem*> found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Value == -3 && elem->Rect.Right <= kWidth / 2)
                found.push_back(elem);
        return found;
    }
};

TEST_F(FolderBarTest, FiveHundredSubFoldersArePagedByLettersWithinTheFolderHalf)
{
    filters_->SetFolderFilter(big, true);
    bars_->ExpandClick(kBarFolder, 0);
    paint();
    // The bars begin at 60 and the folder row lies 24 below that.
    const int rowTop = 60 + 20 + 4;
    std::vector<const TElem*> entries = subFolderEntries();
    ASSERT_FALSE(entries.empty());
    // If all 500 were painted there would be no paging.
    EXPECT_LT(entries.size(), 500u);
    for (const TElem* elem : entries) {
        EXPECT_GE(elem->Rect.Left, 0);
        // The folder bar has the left half, 960 of the 1920 pixels, and an entry beyond it would
        // run into its neighbour.
        EXPECT_LE(elem->Rect.Right, kWidth / 2);
        EXPECT_GE(elem->Rect.Top, rowTop);
    }
    QDir().mkpath(zv::test::buildPath("theater-screens"));
    image_.copy(0, 60, kWidth, 60).save(zv::test::buildPath("theater-screens/bars-500-sub-folders.png"));
    // The first page's folders: their names start with the page's first letters.
    std::vector<const TElem*> pages = pageButtons();
    // At least two pages, or there is nothing to turn; at most six, so the buttons themselves
    // leave room for the entries.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_LE(pages.size(), 6u);
    for (const TElem* elem : entries)
        EXPECT_TRUE(elem->Hint.startsWith(big + QStringLiteral("/a"))) << elem->Hint.toStdString();

    // The last page: folders that come after every folder of the first page.
    const QString firstPageLast = entries.back()->Hint;
    click(pages.back());
    // Both clicks only ask for a repaint, so the new page has to be painted before its entries can
    // be read.
    EXPECT_EQ(barsHost_.repaints, 2);  // the expand click's and the page's
    paint();
    entries = subFolderEntries();
    ASSERT_FALSE(entries.empty());
    for (const TElem* elem : entries)
        EXPECT_GT(elem->Hint.compare(firstPageLast, Qt::CaseInsensitive), 0) << elem->Hint.toStdString();

    // An entry clicked is the folder the filter selects; the bar still pages the level.
    click(entries.front());
    EXPECT_EQ(filters_->Folders.Strings, QStringList {entries.front()->Hint});
    paint();
    EXPECT_FALSE(subFolderEntries().empty());
    EXPECT_FALSE(pageButtons().empty());
}

// Each level on the way to the selected folder ends in its arrow: collapsed, the level lists only
// the folder on the way; the level of the selected folder's own sub-folders shows only while its
// arrow is open, and the arrow stays to open it again.
TEST_F(FolderBarTest, EachLevelsArrowCollapsesItToTheFolderOnTheWayOrHidesTheDeepestLevel)
{
    filters_->SetFolderFilter(big, true);
    const QString rock = QStringLiteral("/m/rock");
    // The painted entries of the level below the parent, by path, and the level arrows by level.
    const auto levelEntries = [](const QString& parent) {
        // Takes the entries directly below the parent and no deeper ones. Id 0 keeps out the
        // arrows and other elements that have a help number.
        QStringList found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id == 0 && QFileInfo(elem->Hint).path() == parent)
                found << elem->Hint;
        return found;
    };
    const auto arrows = [] {
        // The Value of an arrow is its level. emplace doesn't replace an entry that is there, so
        // of two arrows with the same value the one registered first is kept.
        std::map<int, const TElem*> found;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id == kHelpFolderLevelClosed || elem->Id == kHelpFolderLevelOpen)
                found.emplace(int(elem->Value), elem);  // the first: the folder bar's own arrow comes last
        return found;
    };
    const QStringList rockLevel {QStringLiteral("/m/rock/big"), QStringLiteral("/m/rock/c"),
                                 QStringLiteral("/m/rock/d"), QStringLiteral("/m/rock/g"),
                                 QStringLiteral("/m/rock/h")};
    struct Step {
        const char* name;
        // Clicked on the elements of the painting before, and the result is then read from a new
        // one.
        int click;  // the level whose arrow is clicked first (-1: none)
        QStringList rockShown;  // level 0 (below /m/rock)
        bool bigShown;  // level 1 (below big, the selected folder) lists its folders
        std::vector<int> open;  // the arrows' states by level, 1 open
    };
    // Each step starts from the arrows the last one left. With level 0 closed and then level 1
    // too, the row keeps "big" and two closed arrows; opening level 1 again must not open level 0.
    const Step steps[] = {
        {"at first every level is open", -1, rockLevel, true, {1, 1}},
        {"level 0 collapsed: only the folder on the way", 0, {big}, true, {0, 1}},
        {"the deepest level collapsed: its arrow alone", 1, {big}, false, {0, 0}},
        {"the deepest level opened again", 1, {big}, true, {0, 1}},
        {"level 0 opened again", 0, rockLevel, true, {1, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.click >= 0) {
            const auto found = arrows();
            // Asserted first, because at() would throw for a level without an arrow.
            ASSERT_TRUE(found.count(step.click));
            click(found.at(step.click));
        }
        paint();
        QStringList shown = levelEntries(rock);
        // This test asks which folders are listed, not in what order they were painted.
        shown.sort(Qt::CaseInsensitive);
        EXPECT_EQ(shown, step.rockShown);
        EXPECT_EQ(!levelEntries(big).isEmpty(), step.bigShown);
        const auto found = arrows();
        // Also checks that a closed level keeps its arrow, since the count stays at two in every
        // step.
        ASSERT_EQ(found.size(), step.open.size());
        for (std::size_t level = 0; level < step.open.size(); ++level) {
            const TElem* arrow = found.at(int(level));
            EXPECT_EQ(arrow->Id, step.open[level] ? kHelpFolderLevelOpen : kHelpFolderLevelClosed) << level;
            EXPECT_LE(arrow->Rect.Right, kWidth / 2) << level;
        }
        // Level 0's arrow ends its entries; the next level begins after it.
        for (const TElem* elem : zv::test::RegisteredElems()) {
            if (elem->Id == 0 && QFileInfo(elem->Hint).path() == rock) {
                EXPECT_LE(elem->Rect.Right, found.at(0)->Rect.Left) << elem->Hint.toStdString();
            }
        }
        EXPECT_LT(found.at(0)->Rect.Right, found.at(1)->Rect.Left);
    }
    // After being closed and opened again, level 0 is pinned open by the user's click, not merely
    // expanded.
    EXPECT_EQ(bars_->FolderLevelState[0], kBarExpanded | kBarPinned);
}

// The preview bands under the bars are built from the visible albums again only when the filters,
// an album's answer or the shown list changed since; a repaint with none of them changed (a
// colour fade's step) asks the filter cache nothing.
class BandsTest : public BarsTest {
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        // One album in the browser row is enough for the bands to be drawn; with an empty row
        // there would be none to check.
        barsHost_.row = {host_.shown.GetAlbum(0)};
    }
    // The first album of each band drawn, left to right. The library's artists all differ, so in
    // the default (artist) order every visible album has a band of its own.
    static std::vector<TAlbum*> drawnBands()
    {
        // Sorted by their left edge, because the order in which the elements are registered need
        // not be the order on the screen.
        std::vector<const TElem*> bands;
        for (const TElem* elem : zv::test::RegisteredElems())
            if (elem->Id == kBandElemId)
                bands.push_back(elem);
        std::sort(bands.begin(), bands.end(),
                  [](const TElem* a, const TElem* b) { return a->Rect.Left < b->Rect.Left; });
        std::vector<TAlbum*> albums;
        for (const TElem* elem : bands)
            albums.push_back(reinterpret_cast<TAlbum*>(elem->Value));
        return albums;
    }
    TAlbum* byTitle(const char* title) const
    {
        for (const auto& album : albums_)
            if (album->Title == QLatin1String(title))
                return album.get();
        return nullptr;
    }
};

TEST_F(BandsTest, AChangeAfterAPaintShowsInTheNextPaint)
{
    // One band for each album holds only in the order by artist, so the comparisons with
    // VisibleAlbums depend on this.
    ASSERT_EQ(filters_->DefaultCompare, order());
    // The album needs a new artist to get its own band, and the top rating because it is appended
    // while the Good filter is on.
    auto added = std::make_unique<TAlbum>(QStringLiteral("/m/rock/z"));
    added->Title = QStringLiteral("Hot Rats");
    added->Artist = QStringLiteral("Frank Zappa");
    added->Rating = 3;
    added->RatingLoaded = true;
    TAlbum* newAlbum = added.get();
    // albums_ owns it from here on, and the pointer taken above is used to append it later. Until
    // then it is in neither list.
    albums_.push_back(std::move(added));
    // In turn, each on what the ones before it left.
    const struct {
        // With Good on, Low is hidden until its rating rises. It then becomes the first visible
        // album, so the removal takes it out, and the move after that puts Rumours at the end.
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"a filter entry switched on", [this] { TheaterFilters::click(kGood); }},
        {"an album's rating raised and the filter cache told",
         [this] {
             TAlbum* low = byTitle("Low");
             low->Rating = 3;
             filters_->Cache.ItemChanged(low);
         }},
        {"an album appended to the shown list", [this, newAlbum] { host_.shown.Append(newAlbum); }},
        {"an album taken out of the shown list",
         [this] { host_.shown.RemoveAlbum(filters_->VisibleAlbums().front(), false); }},
        {"the first visible album moved to the list's end",
         [this] {
             host_.shown.Move(host_.shown.IndexOf(filters_->VisibleAlbums().front()),
                              host_.shown.Count() - 1);
         }},
        {"the filter entry switched off", [this] { TheaterFilters::click(kGood); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Painted before the change as well, so the bars hold bands that the change has to make
        // out of date.
        paint();
        const std::vector<TAlbum*> before = drawnBands();
        ASSERT_EQ(before, filters_->VisibleAlbums());
        c.apply();
        paint();
        // Asks for a difference first: a change that left the bands alike couldn't show whether
        // they were built again.
        EXPECT_NE(drawnBands(), before);
        EXPECT_EQ(drawnBands(), filters_->VisibleAlbums());
    }
}

TEST_F(BandsTest, ARepaintWithNothingChangedAsksTheFilterCacheNothing)
{
    // The cache counts the questions put to it, and this is the count before the bars have
    // painted.
    const std::uint64_t start = filters_->Cache.Lookups();
    paint();
    const std::uint64_t painted = filters_->Cache.Lookups();
    // The first paint asked for every shown album: the count sees what the bars ask.
    EXPECT_GE(painted - start, std::uint64_t(host_.shown.Count()));
    ASSERT_FALSE(drawnBands().empty());

    // Other colours, as a fade's steps paint them, then the first ones again.
    TColorElements faded = DefaultColorElements();
    for (TColorPair& pair : faded)
        pair = {vcl::TColor(0x203040), vcl::TColor(0xE0D0C0)};
    // Colours are no reason to build the bands again, neither on the way to the others nor on the
    // way back.
    paint(faded);
    paint();
    // Compared before VisibleAlbums is called on the next line, since that call may ask the cache
    // itself.
    EXPECT_EQ(filters_->Cache.Lookups(), painted);
    EXPECT_EQ(drawnBands(), filters_->VisibleAlbums());
}

}  // namespace
