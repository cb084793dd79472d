/*
 * Decides which albums the browser shows and in which order, from clicks on the filter row, the
 * search box and the folder and genre lists. A clicked entry becomes a code, the code switches and
 * sets a filter object, and the filter's OnChange reports to the shared Cache, which VisibleAlbums
 * asks about each album. The order lives in the host's album list and changes through
 * SetAlbumSort, which refuses other orders while a search runs, so a search has to end before the
 * order is set. BeginSearch saves the order, RunSearch scores the listed albums, and EndSearch
 * brings an order back. The host draws, moves the browser and keeps the history.
 */
#include "theater/window/filters/filters.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "platform/vcl/timer.h"
#include "theater/window/base/texts.h"
#include "theater/window/base/timer.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

// Maps an entry's position in the row to its code: entry 2 has code 50, entry 4 has code 30. Codes
// from 0 up are filters, negative ones are separators that set an order. The methods below test
// codes, so moving an entry within the row only needs a change here.
const int kFilterEntryCodes[kFilterEntryCount] = {
    0,  -1, 50, -6, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, -4, 51, -7,
    53, -8, 1,  2,  3,  4,  5,  6,  -2, 55, -9, 41, 42, 43, 44, 45, 46, 47,
    48, 49, -5, 10, 11, 12, 13, 14, 15, 16, 17, 21, 22, 18, 19, 20, -3,
};

namespace {

// The rating scale's top value: ratings -1 to 3 show as one to five stars.
constexpr int kTopRating = 3;

int entryCode(int entry)
{
    // An entry outside the table gives -1000, which is no code in the table; FilterEntryClick
    // leaves at once on it.
    return entry >= 0 && entry < kFilterEntryCount ? kFilterEntryCodes[entry] : -1000;
}

bool isRatingCode(int code)
{
    // Code 1, the unrated entry, counts as a rating code although it has no bounds, so callers
    // must handle it before they ask for ratingBounds.
    return code >= 1 && code <= 6;
}
bool isYearCode(int code)
{
    // Codes 21 and 22 are the decades from 2010 on, and 18 to 20 are single years, so the codes do
    // not rise with the years.
    return code >= 10 && code <= 22;
}
bool isDateCode(int code)
{
    return code >= 30 && code <= 40;
}
bool isChartCode(int code)
{
    return code >= 41 && code <= 49;
}

// The rating bounds of the entries 2 to 6, with unrated albums excluded.
void ratingBounds(int code, int& low, int& high)
{
    // Code 4 gives 1 to 3, which is three to five stars, while code 2 gives -1 alone, one star.
    // Code 6 takes the default branch, and so would code 1.
    switch (code) {
    case 2:
        low = high = kTopRating - 4;
        break;
    case 3:
        low = high = kTopRating - 3;
        break;
    case 4:
        low = kTopRating - 2, high = kTopRating;
        break;
    case 5:
        low = kTopRating - 1, high = kTopRating;
        break;
    default:
        low = high = kTopRating;
        break;
    }
}

bool isSearchOrder(int order)
{
    // Only these two orders may be set while a search is active, and neither is ever saved as the
    // order to return to.
    return order == kAlbumOrderSearchScore || order == kAlbumOrderSearchScoreTitle;
}

}  // namespace

// Returns false and leaves first and last untouched when the code has no years, so callers set
// both beforehand.
bool FilterYearRange(int code, int currentYear, int& first, int& last)
{
    if (code >= 10 && code <= 16) {
        // Code 13 gives 1930 + 3 * 10 = 1960, up to 1969.
        first = 1930 + (code - 10) * 10;
        last = first + 9;
    } else if (code == 17) {
        first = 2000;
        last = std::min(2009, currentYear);
    } else if (code >= 18 && code <= 20) {
        // Counts back from the current year: with 2024, code 18 gives 2022, 19 gives 2023 and 20
        // gives 2024.
        first = last = currentYear - (20 - code);
    } else if ((code == 21 || code == 22) && currentYear >= 2010 + (code - 21) * 10) {
        // The decades after the 2000's came later than the codes before them: they take codes
        // that were free, so that a stored code keeps its years. A decade not yet begun has none.
        first = 2010 + (code - 21) * 10;
        // A running decade ends with the current year: in 2024, code 22 covers 2020 to 2024.
        last = std::min(first + 9, currentYear);
    } else {
        return false;
    }
    return true;
}

int FilterChartPosition(int code)
{
    static const int positions[] = {10, 20, 30, 40, 50, 100, 200, 500, 1000};
    // Gives the last chart place the entry lets in, counted from one: code 41 gives 10, code 45
    // gives 50, code 49 gives 1000. Zero means the code is no chart entry. The table needs one
    // value for each code isChartCode accepts.
    return isChartCode(code) ? positions[code - 41] : 0;
}

// The bounds are positions in an age table, not days. Code 30 gives 2, code 36 gives 8, code 37
// gives 10 and code 40 gives 13; position 9 has no entry. For other codes both outputs stay as
// they were.
bool FilterDateBounds(int code, int& newest, int& oldest)
{
    if (!isDateCode(code))
        return false;
    newest = 1;
    // 30..36: 7 days .. 365 days (table 2..8); 37..40: 730 .. 1,825 days (table 10..13), as the
    // captions "2 Years" .. "5 Years" say.
    oldest = code <= 36 ? code - 28 : code - 27;
    return true;
}

// Code -1 is absent because its order is not fixed: it stands for DefaultCompare, and callers test
// for it first. The result -1 means that the code has no order here.
int SeparatorOrder(int code)
{
    switch (code) {
    case -2:
        return kAlbumOrderRating;
    case -3:
        return kAlbumOrderYear;
    case -4:
        return kAlbumOrderDateAdded;
    case -5:
        return kAlbumOrderPlayCount;
    case -6:
        return kAlbumOrderArtistSimilarity;
    case -7:
        return kAlbumOrderSecondsPlayed;
    case -8:
        return kAlbumOrderLastPlayed;
    case -9:
        return kAlbumOrderAverageSongRating;
    default:
        return -1;
    }
}

TTheaterFilters::TTheaterFilters(vcl::TComponent* owner, TTheaterFiltersHost& host, int currentYear)
    : vcl::TComponent(owner), DefaultCompare(kAlbumOrderDefault), OrderBeforeSearch(kAlbumOrderDefault),
      host_(host), currentYear_(currentYear)
{
    filters_ = TBrowserFilters {&Search, &Folders, &Genres,    &Charts,  &Similar,
                                &Rating, &Years,   &Forgotten, &Popular, &Date};
    // The Cache also gets Playtime, which filters_ leaves out. A filter missing from this list
    // would neither be asked about albums nor have its changes reported.
    for (TFilter* filter :
         std::initializer_list<TFilter*> {&Rating, &Folders, &Genres, &Search, &Charts, &Similar, &Years,
                                          &Forgotten, &Popular, &Playtime, &Date}) {
        Cache.AppendFilter(filter);
        filter->OnChange = [this](TFilter* sender) { filterChanged(sender); };
    }
    tmDelayedSearch
        = NewStoppedTimer(this, kDelayedSearchMs, [this](vcl::TComponent*) { tmDelayedSearchTimer(); });
    // Runs once per restart: it switches itself off, then publishes the genres that
    // RebuildGenreList collected. Until then GenreClick and ShowGenreAlone still index the former
    // list.
    tmDelayedFilteredGenresUpdate = NewStoppedTimer(this, kGenresUpdateMs, [this](vcl::TComponent*) {
        tmDelayedFilteredGenresUpdate->SetEnabled(false);
        FilteredGenres = LibraryGenres;
    });
}

TTheaterFilters::~TTheaterFilters() = default;

// Reached through the OnChange of each filter. The cache is told at once, while the genre list and
// a running search wait for their timers, so several changes in a row lead to one update.
void TTheaterFilters::filterChanged(TFilter* filter)
{
    Cache.FilterChanged(filter);
    RestartTimer(tmDelayedFilteredGenresUpdate);
    // The search's own changes are left out, since RunSearch switches Search off and on and would
    // otherwise start the timer for another run.
    if (Search.Enabled && filter != &Search)
        RestartTimer(tmDelayedSearch);
}

std::vector<TAlbum*> TTheaterFilters::VisibleAlbums()
{
    // Keeps the order of the shown list and skips its empty places.
    std::vector<TAlbum*> albums;
    const TAlbumList& list = host_.ShownAlbums();
    for (int i = 0; i < list.Count(); ++i) {
        if (TAlbum* album = list.GetAlbum(i); album && Cache.Accept(album))
            albums.push_back(album);
    }
    return albums;
}

TTheaterFilters::TVisibleStamp TTheaterFilters::VisibleAlbumsStamp()
{
    // Joins the stamps of the two things VisibleAlbums reads, the list and the cache, so a caller
    // can compare stamps instead of building the albums again.
    return {host_.ShownAlbums().ChangeStamp(), Cache.ChangeStamp()};
}

int TTheaterFilters::currentOrder() const
{
    return host_.ShownAlbums().Compare;
}

void TTheaterFilters::defaultOrder(bool repaint)
{
    // Keeps the browser's album and writes no history. As it goes through SetAlbumSort, it has no
    // effect while a search is active, so callers that clear everything end the search first.
    SetAlbumSort(DefaultCompare, repaint, true, false, false);
}

void TTheaterFilters::autoSort(int order, bool scrollToFirst)
{
    SetAlbumSort(order, false, true, false, scrollToFirst);
}

// ---- the filter row

void TTheaterFilters::FilterEntryClick(int Entry, const QString& Artist, bool FromCode)
{
    bool combine = host_.CtrlHeld();
    // A caller can ask for combining without the Ctrl key by adding kCombineEntryBase to the
    // entry.
    if (Entry > kCombineEntryBase) {
        combine = true;
        Entry -= kCombineEntryBase;
    }
    const int code = entryCode(Entry);
    if (code == -1000)
        return;
    // Must be read before the click changes a filter, or the clicked entry itself could count as
    // one that was already active.
    const bool noAutoSort = combine && AnyMainFilterActive();

    if (code < 0) {
        if (code == -1) {
            // A click while another order is set only returns to the default order. When the list
            // is in that order already, the default itself changes between title and artist, and
            // the sort below applies it.
            if (currentOrder() == DefaultCompare) {
                const bool byTitle = DefaultCompare == kAlbumOrderTitle;
                DefaultCompare = byTitle ? (Options.IgnoreArtistThe ? kAlbumOrderArtist : kAlbumOrderDefault)
                                         : kAlbumOrderTitle;
            }
            SetAlbumSort(DefaultCompare, true, false, false, true);
            return;
        }
        // From the bar, the current order's separator gives way to the default order.
        const int order = SeparatorOrder(code);
        SetAlbumSort(order != currentOrder() || FromCode ? order : DefaultCompare, true, false, false, true);
        return;
    }

    // Has to come before the new values are set, because it compares the clicked code with the old
    // ones. With 3 to 3 set, a click on code 5 finds it inactive and leaves Rating on, then the
    // bounds become 2 to 3. Set first, the bounds would already match and the click would switch
    // the filter off.
    entryToggle(code);
    if (code == 0) {
        // Ends the search as well, and must do so first: the default order on the next line would
        // be refused during a search.
        ClearMainFilters(true, true);
        defaultOrder(false);
    } else if (code == 1) {
        Rating.SetOnlyUnrated(true);
        Rating.SetIncludeUnrated(true);
    } else if (isRatingCode(code)) {
        int low = 0, high = 0;
        ratingBounds(code, low, high);
        Rating.SetOnlyUnrated(false);
        Rating.SetIncludeUnrated(false);
        Rating.SetMinRating(low);
        Rating.SetMaxRating(high);
    } else if (isYearCode(code)) {
        yearEntry(code, combine);
    } else if (isDateCode(code)) {
        // Starts from the widest range the date codes use; FilterDateBounds then replaces both
        // values.
        int newest = 1, oldest = 13;
        FilterDateBounds(code, newest, oldest);
        Date.SetNewestAge(newest);
        Date.SetOldestAge(oldest);
    } else if (isChartCode(code)) {
        host_.BuildChartAlbums();
        Charts.SetLastPosition(FilterChartPosition(code));
    } else if (code == kSimilarFilterCode && !similarEntry(FromCode, Artist)) {
        // The artist asked for is already set, so nothing is sorted, recorded or redrawn.
        return;
    }
    entryFollowUp(code, combine, noAutoSort);

    // Clearing the other filters may have switched Similar off, and its order has no meaning
    // without it.
    if (!Similar.Enabled && currentOrder() == kAlbumOrderArtistSimilarity)
        defaultOrder(false);
    // The browser moves before the history is recorded, once filters and order are final.
    host_.BrowserSkipToValidAlbum();
    host_.RecordHistoryChange();
    host_.RedrawScreen();
}

void TTheaterFilters::entryToggle(int code)
{
    // Only filters that are switched by comparing the code with their current values are handled
    // here. Years and similar artists are switched by yearEntry and similarEntry; other codes
    // leave the pointer null.
    TFilter* filter = nullptr;
    if (isRatingCode(code))
        filter = &Rating;
    else if (isDateCode(code))
        filter = &Date;
    else if (isChartCode(code))
        filter = &Charts;
    else if (code == kPopularFilterCode)
        filter = &Popular;
    else if (code == kForgottenFilterCode)
        filter = &Forgotten;
    if (filter)
        filter->SetEnabled(!codeActive(code));
}

void TTheaterFilters::yearEntry(int code, bool combine)
{
    int first = 0, last = 0;
    // A decade that has not begun yet, such as code 22 in 2019, leaves the filters unchanged.
    if (!FilterYearRange(code, currentYear_, first, last))
        return;
    if (!combine)
        ClearMainFilters(false, true, &Years);
    // With combining, a range is only added. Without it, a click on a range already covered takes
    // it out, and any other click replaces the whole selection.
    if (combine)
        Years.AddRange(first, last, true);
    else if (Years.CoversRange(first, last, false))
        Years.RemoveRange(first, last);
    else
        Years.SetRange(first, last, true);
    // When no years are left and nothing else filters, sorting by year gives way to the default
    // order.
    if ((Years.Years.empty() || !Years.Enabled) && !AnyMainFilterActive(&Years)
        && currentOrder() == kAlbumOrderYear)
        defaultOrder(false);
}

// Returns false only when code asks for the artist that is already set. A failed load still
// returns true, so that the follow-up treats the filter as switched off.
bool TTheaterFilters::similarEntry(bool fromCode, const QString& artist)
{
    const bool switchOn = !Similar.Enabled;
    // Only a user's click switches the filter off; a call from code loads an artist even when the
    // filter is on.
    if (!fromCode && !switchOn) {
        Similar.SetEnabled(false);
        return true;
    }
    const QString name = artist.isEmpty() ? host_.PlayingArtist() : artist;
    if (fromCode && name == Similar.Artist)
        return false;
    host_.SetWaitCursor(true);
    Similar.SetArtist(name);
    // Resets the bound each time, as entryFollowUp may have lowered it to 10 for the artist
    // before.
    Similar.SetMinSimilarity(Options.SimilarLowerBound);
    const bool loaded = !name.isEmpty() && host_.LoadSimilarArtists(name);
    Similar.SetEnabled(loaded);
    // When one artist follows another, the list may already be in similarity order. SetAlbumSort
    // would then skip the unchanged order, so the list is sorted again here with the new values.
    if (loaded)
        host_.ShownAlbums().Sort(false);
    host_.SetWaitCursor(false);
    return true;
}

void TTheaterFilters::entryFollowUp(int code, bool combine, bool noAutoSort)
{
    // An entry switched on alone shows only what it selects.
    const auto alone = [&](TFilter& filter) {
        if (!combine) {
            ClearMainFilters(false, true, &filter);
            filter.SetEnabled(true);
        }
    };
    const auto backToDefault = [&](TFilter& filter, int order) {
        if (!AnyMainFilterActive(&filter) && currentOrder() == order)
            defaultOrder(false);
    };
    // Switched on: alone unless combined, then in its own order when the option asks for it and
    // nothing else filters. Switched off: its order gives way to the default. Whether it is on.
    const auto follow = [&](TFilter& filter, int order, bool sortOption, bool scrollOption) {
        if (!filter.Enabled) {
            backToDefault(filter, order);
            return false;
        }
        alone(filter);
        if (sortOption && !noAutoSort && !AnyMainFilterActive(&filter))
            autoSort(order, scrollOption);
        return true;
    };

    if (isRatingCode(code)) {
        // Ratings are never sorted automatically. Combined with another filter they bring back the
        // default order, unless the list is already sorted by rating.
        if (Rating.Enabled) {
            const bool combined = combine && AnyMainFilterActive(&Rating);
            alone(Rating);
            if (currentOrder() != kAlbumOrderRating && combined)
                defaultOrder(false);
        } else {
            backToDefault(Rating, kAlbumOrderRating);
        }
    } else if (isDateCode(code)) {
        follow(Date, kAlbumOrderDateAdded, Options.DateAutoSort, Options.DateAutoScroll);
    } else if (code == kSimilarFilterCode) {
        if (follow(Similar, kAlbumOrderArtistSimilarity, Options.SimilarAutoSort,
                   Options.SimilarAutoScroll)) {
            host_.BrowserSkipToValidAlbum();
            // If no album reaches the lower bound from the options, the bound drops to 10. The
            // option itself stays, so the next artist starts from it again.
            if (VisibleAlbums().empty() && Options.SimilarAutoLower)
                Similar.SetMinSimilarity(10);
        }
    } else if (code == kPopularFilterCode) {
        // Takes the current number from the options when the filter goes on, as it may have
        // changed since the filter was last used.
        if (Popular.Enabled)
            Popular.SetMinutes(Options.PopularMinutes);
        follow(Popular, kAlbumOrderSecondsPlayed, Options.PopularAutoSort, Options.PopularAutoScroll);
    } else if (code == kForgottenFilterCode) {
        if (Forgotten.Enabled)
            Forgotten.SetDays(Options.ForgottenDays);
        follow(Forgotten, kAlbumOrderLastPlayed, Options.ForgottenAutoSort, Options.ForgottenAutoScroll);
    }
}

bool TTheaterFilters::IsFilterEntryActive(int Entry) const
{
    return codeActive(entryCode(Entry));
}

bool TTheaterFilters::codeActive(int code) const
{
    // The first entry is active when nothing filters, a search included.
    if (code == 0)
        return NoMainFilterActive(true);
    // Tested before the rating codes in general, since isRatingCode accepts 1 too.
    if (code == 1)
        return Rating.Enabled && Rating.OnlyUnrated && Rating.IncludeUnrated;
    if (isRatingCode(code)) {
        int low = 0, high = 0;
        ratingBounds(code, low, high);
        // Both bounds must match exactly, so with 1 to 3 set only code 4 is active, not 5 or 6,
        // whose ranges lie within it.
        return Rating.Enabled && !Rating.OnlyUnrated && Rating.MinRating == low && Rating.MaxRating == high;
    }
    if (isYearCode(code)) {
        int first = 0, last = 0;
        FilterYearRange(code, currentYear_, first, last);
        return Years.CoversRange(first, last, false);
    }
    if (isDateCode(code)) {
        int newest = 0, oldest = 0;
        FilterDateBounds(code, newest, oldest);
        return Date.Enabled && Date.NewestAge == newest && Date.OldestAge == oldest;
    }
    if (isChartCode(code))
        return Charts.Enabled && Charts.LastPosition == FilterChartPosition(code);
    if (code == kSimilarFilterCode)
        return Similar.Enabled;
    if (code == kPopularFilterCode)
        return Popular.Enabled;
    if (code == kForgottenFilterCode)
        return Forgotten.Enabled;
    // Separators are active by order, not by filter. Code -1 compares with the changeable default,
    // the others with their fixed order.
    if (code == -1)
        return currentOrder() == DefaultCompare;
    if (code < 0)
        return currentOrder() == SeparatorOrder(code);
    return false;
}

// Only year and chart entries can match an album; the rest give false, as does a null album.
bool TTheaterFilters::FilterEntryMatches(int Entry, const TAlbum* Album) const
{
    const int code = entryCode(Entry);
    if (!Album)
        return false;
    int first = 0, last = 0;
    if (FilterYearRange(code, currentYear_, first, last))
        return Album->Year >= first && Album->Year <= last;
    if (isChartCode(code)) {
        const int position = host_.ChartPosition(Album);
        // The host counts places from zero and gives a negative number for no place. For code 41,
        // place 9 is the tenth and matches, place 10 does not.
        return position >= 0 && position + 1 <= FilterChartPosition(code);
    }
    return false;
}

// ---- sort order

bool TTheaterFilters::SetAlbumSort(int Comparator, bool Repaint, bool NoHistory, bool Force,
                                   bool ResetPosition)
{
    TAlbumList& list = host_.ShownAlbums();
    // An unchanged order is skipped unless forced, so callers whose sort values changed must sort
    // the list themselves or pass Force.
    if (!Force && Comparator == list.Compare)
        return false;
    // While a search is active, only the search orders pass. EndSearch therefore clears both the
    // marker and the Search filter before it sets an order.
    if (IsSearchActive() && !isSearchOrder(Comparator)) {
        host_.ShowHelpMessage(kHelpSortDuringSearch);
        return false;
    }
    // The similarity order needs the filter on, so the filter has to be switched on before the
    // list is sorted by it.
    if (Comparator == kAlbumOrderArtistSimilarity && !Similar.Enabled) {
        host_.ShowHelpMessage(kHelpSortNeedsSimilar);
        return false;
    }
    // Taken before sorting, so that the browser can find the same album at its new place
    // afterwards.
    TAlbum* current = host_.BrowserCurrentAlbum();
    if (Force && Comparator == list.Compare)
        list.Sort(false);
    else
        list.SetCompare(Comparator);
    if (ResetPosition || !current)
        host_.BrowserFirstValidAlbum();
    else
        host_.LocateBrowserAlbum(current);
    if (!NoHistory)
        host_.RecordHistorySortChange();
    if (Repaint)
        host_.RedrawScreen();
    return false;
}

QString TTheaterFilters::FirstSeparatorHint() const
{
    const int order = currentOrder();
    // Gives an empty text when the hint list is shorter than expected.
    const auto hint = [](int i) { return i < mgAltSortHints.size() ? mgAltSortHints[i] : QString(); };
    if (order == kAlbumOrderTitle)
        return hint(3);
    if (order == kAlbumOrderDefault || order == kAlbumOrderArtist)
        return hint(2);
    // In any order but title or artist, the hint follows the default order that a click on the
    // first separator would return to.
    return hint(DefaultCompare == kAlbumOrderTitle ? 0 : 1);
}

void TTheaterFilters::SetIgnoreArtistThe(bool on)
{
    Options.IgnoreArtistThe = on;
    // With title as the default nothing is sorted now; the option counts when the first separator
    // next changes the default to artist.
    if (DefaultCompare == kAlbumOrderTitle)
        return;
    // Must be read before the default changes, or a list in the old default order would not be
    // sorted into the new one.
    const bool current = currentOrder() == DefaultCompare;
    DefaultCompare = on ? kAlbumOrderArtist : kAlbumOrderDefault;
    if (current)
        SetAlbumSort(DefaultCompare, true, true, false, false);
}

int TTheaterFilters::GetSortIndex() const
{
    const int order = currentOrder();
    // The default order is reported as -1 even if the sort table holds it too. SetSortIndex takes
    // -1, like any index outside the table, as the default.
    return order == DefaultCompare ? -1 : SortTableIndexOf(order);
}

void TTheaterFilters::SetSortIndex(int Index)
{
    const int order = Index >= 0 && Index < kSortTableSize ? gAlbumSortTable[Index] : DefaultCompare;
    SetAlbumSort(order, false, true, false, false);
}

void TTheaterFilters::SortFilterList()
{
    TAlbum* current = host_.BrowserCurrentAlbum();
    host_.ShownAlbums().Sort(false);
    // The album shown before may no longer pass the filters; the browser then goes to the first
    // one that does.
    if (current && Cache.Accept(current))
        host_.LocateBrowserAlbum(current);
    else
        host_.BrowserFirstValidAlbum();
}

QString TTheaterFilters::GetFirstAlbumName()
{
    // Takes the title of the browser's current album, which need not be the first in the list, or
    // an empty text when there is none.
    const TAlbum* album = host_.BrowserCurrentAlbum();
    return album ? album->Title : QString();
}

void TTheaterFilters::LoadSimilarArtists(const QString& Artist)
{
    if (!host_.LoadSimilarArtists(Artist))
        Similar.SetEnabled(false);
}

void TTheaterFilters::SetSimilarLowerBound(int value)
{
    // Kept in the options too, because similarEntry reads the bound from there for the next
    // artist.
    Options.SimilarLowerBound = value;
    Similar.SetMinSimilarity(value);
    host_.RedrawScreen();
}

void TTheaterFilters::SetSimilarIncludeOriginal(bool on)
{
    // Works through the upper bound alone; the lower bound stays as it is.
    Similar.SetMaxSimilarity(on ? 200 : 100);
    host_.RedrawScreen();
}

void TTheaterFilters::SetSimilarRankLimit(bool on, int maxRank)
{
    Similar.SetRankLimited(on);
    Similar.SetMaxRank(maxRank);
    host_.RedrawScreen();
}

void TTheaterFilters::btnFilterPopularApplyClick()
{
    // Only hands the number to the filter and does not switch it on.
    Popular.SetMinutes(Options.PopularMinutes);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
}

void TTheaterFilters::btnFilterForgottenApplyClick()
{
    Forgotten.SetDays(Options.ForgottenDays);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
}

// ---- main filters

namespace {

bool yearsActive(const TFilterAlbumYear& years)
{
    // An enabled year filter without years does not count as active.
    return years.Enabled && !years.Years.empty();
}

}  // namespace

void TTheaterFilters::ClearMainFilters(bool EndSearchToo, bool KeepHistory, const TFilter* Except)
{
    // Genres, folders and playtime are not main filters and stay as they are. Except names the
    // filter that is being set, so that switching it alone does not switch it off.
    for (TFilter* filter :
         std::initializer_list<TFilter*> {&Rating, &Date, &Charts, &Similar, &Forgotten, &Popular}) {
        if (filter != Except)
            filter->SetEnabled(false);
    }
    if (&Years != Except && Years.Enabled)
        Years.SetActive(false);
    if (EndSearchToo && IsSearchActive())
        EndSearch(false, KeepHistory, true);
}

bool TTheaterFilters::AnyMainFilterActive(const TFilter* Except) const
{
    for (const TFilter* filter :
         std::initializer_list<const TFilter*> {&Rating, &Date, &Charts, &Similar, &Forgotten, &Popular}) {
        if (filter != Except && filter->Enabled)
            return true;
    }
    if (&Years != Except && yearsActive(Years))
        return true;
    // A search counts as active whichever filter is excepted, which also stops automatic sorting
    // while it runs.
    return IsSearchActive();
}

bool TTheaterFilters::NoMainFilterActive(bool WithSearch) const
{
    for (const TFilter* filter :
         std::initializer_list<const TFilter*> {&Rating, &Date, &Charts, &Similar, &Forgotten, &Popular}) {
        if (filter->Enabled)
            return false;
    }
    return !yearsActive(Years) && !(WithSearch && IsSearchActive());
}

// ---- album search

bool TTheaterFilters::IsSearchActive() const
{
    // The marker is needed beside the filter, because RunSearch switches Search off while it
    // scores and the search must still count as active then.
    return Search.Enabled || searchMarker_ != kNoSearchMarker;
}

void TTheaterFilters::eAlbumSearchChange(const QString& text)
{
    // Also while a search runs: the text typed on refines it.
    if (!text.isEmpty())
        RestartTimer(tmDelayedSearch);
}

void TTheaterFilters::eAlbumSearchMouseDown()
{
    host_.SetSearchBoxActive(true, host_.SearchBoxText());
    host_.RedrawScreen();
}

void TTheaterFilters::tmDelayedSearchTimer()
{
    tmDelayedSearch->SetEnabled(false);
    const QString text = host_.SearchBoxText();
    if (!host_.SearchBoxEnabled() || text.isEmpty())
        return;
    if (IsSearchActive()) {
        // The run is not forced: albums are scored again only if the text differs after
        // normalizing. Otherwise the list is just redrawn under the changed filters.
        Cache.FilterChanged(&Search);
        RunSearch(true, false, true);
    } else {
        BeginSearch(text, true, false, true);
    }
}

void TTheaterFilters::BeginSearch(const QString& Text, bool FromUser, bool Force, bool RecordHistory)
{
    // Must be read before Search is switched on below, or a new search would look like one already
    // running.
    const bool wasActive = IsSearchActive();
    if (RecordHistory)
        ClearMainFilters(false, true);
    // A running search is repeated only for a text that differs by more than upper and lower case,
    // or when forced.
    const bool changed = Force || !wasActive || Text.compare(Search.SearchText, Qt::CaseInsensitive) != 0;
    Search.SearchText = Text;
    Search.SetEnabled(true);
    Playtime.SetEnabled(false);
    host_.SetSearchBoxActive(true, Text);
    // A search begun again over a running one keeps the order that was there before both.
    if (!isSearchOrder(currentOrder()))
        OrderBeforeSearch = currentOrder();
    // Allowed during a search as it is a search order. The scores may still be old here; RunSearch
    // sorts again once it has written new ones.
    SetAlbumSort(kAlbumOrderSearchScore, false, true, false, false);
    if (changed) {
        Cache.FilterChanged(&Search);
        RunSearch(true, true, FromUser);
    } else if (RecordHistory) {
        // RunSearch would have recorded and redrawn; without it, both happen here.
        host_.RecordHistoryChange();
        host_.RedrawScreen();
    }
}

void TTheaterFilters::scoreAlbums(const QString& text)
{
    TAlbumList& list = host_.ShownAlbums();
    for (int i = 0; i < list.Count(); ++i) {
        TAlbum* album = list.GetAlbum(i);
        if (!album)
            continue;
        // Every album gets a new score, zero included, so none is left over from the former text.
        double score = 0;
        // The best of the matches counts, and the bonus goes only to real matches. With title and
        // artist both at 0.9, the album gets 0.94 from its artist. With both at 1.0, the artist
        // stays capped at 1.0 and the title wins with 1.03.
        if (const double title = MatchScore(text, album->Title); title > 0)
            score = title + 0.03;
        if (const double artist = MatchScore(text, album->Artist); artist > 0)
            score = std::max(score, std::min(artist + 0.04, 1.0));
        // Song titles join in without a bonus, so at equal matches the title or artist decides.
        if (SearchPlus)
            score = std::max(score, album->BestSongTitleScore(text));
        album->SearchScore = score;
    }
}

void TTheaterFilters::RunSearch(bool Repaint, bool Force, bool AllowPlus)
{
    tmDelayedSearch->SetEnabled(false);
    // An empty box falls back to the text the search was begun with.
    const QString boxText = host_.SearchBoxText().isEmpty() ? Search.SearchText : host_.SearchBoxText();
    QString text = boxText;
    NormalizeWords(text);
    searchMarker_ = kSearchResultMarker;
    host_.SetBrowserSearchMarker(searchMarker_);
    if (text != SearchText || Force) {
        // SearchText holds the normalized words for the comparison above, while Search.SearchText
        // below keeps the text as it was entered.
        SearchText = text;
        // The filter stays off while the scores are rewritten and goes on again when they are
        // final.
        Search.SetEnabled(false);
        scoreAlbums(text);
        const TAlbumList& list = host_.ShownAlbums();
        bool anyHit = false;
        for (int i = 0; i < list.Count() && !anyHit; ++i) {
            const TAlbum* album = list.GetAlbum(i);
            anyHit = album && album->SearchScore > TFilterSearch::GetThreshold();
        }
        // Without a hit above the threshold, song titles are searched as well. SearchPlus then
        // stays on for later searches until SearchPlusClick switches it off. AllowPlus is false
        // for that click, so that switching it off is not undone at once.
        if (!anyHit && !SearchPlus && AllowPlus) {
            SearchPlus = true;
            scoreAlbums(text);
        }
        Search.SearchText = boxText;
        Search.SetEnabled(true);
        Cache.FilterChanged(&Search);
        // The order is already a search order, so SetAlbumSort would skip it; the list has to be
        // sorted directly by the new scores.
        host_.ShownAlbums().Sort(false);
        host_.BrowserFirstValidAlbum();
        host_.RecordHistoryChange();
    }
    if (Repaint)
        host_.RedrawScreen();
}

void TTheaterFilters::EndSearch(bool Repaint, bool NoHistory, bool Restore)
{
    host_.SetSearchBoxActive(false, QString());
    searchMarker_ = kNoSearchMarker;
    host_.SetBrowserSearchMarker(searchMarker_);
    if (Restore) {
        Playtime.SetEnabled(Options.BrowserPlaytime);
        // Must come before the order is set, since SetAlbumSort refuses other orders while Search
        // is on.
        Search.SetEnabled(false);
        const int before = OrderBeforeSearch;
        // The similarity order is not brought back, because beginning the search may have switched
        // its filter off and SetAlbumSort would refuse it.
        const bool keep = !isSearchOrder(before) && before != kAlbumOrderArtistSimilarity;
        SetAlbumSort(keep ? before : DefaultCompare, false, true, false, false);
        if (Repaint && !NoHistory)
            host_.RecordHistoryChange();
    } else {
        host_.StepHistoryBack();
        // Without an earlier state to go back to, the search still must end.
        if (Search.Enabled) {
            Search.SetEnabled(false);
            SetAlbumSort(DefaultCompare, false, true, false, false);
        }
    }
    if (Repaint)
        host_.RedrawScreen();
}

QString TTheaterFilters::GetSearchText() const
{
    // SearchText outlives the search, so it is given out only while one is active.
    return IsSearchActive() ? SearchText : QString();
}

void TTheaterFilters::SearchPlusClick()
{
    SearchPlus = !SearchPlus;
    // Forced, because the text is the same and only the songs were added or left out.
    if (IsSearchActive())
        RunSearch(true, true, false);
}

void TTheaterFilters::SearchButtonClick()
{
    if (IsSearchActive())
        EndSearch(true, false, true);
    else
        BeginSearch(host_.SearchBoxText(), true, false, true);
}

// ---- folders and genres

void TTheaterFilters::StartFolderClick(int Value)
{
    // Ignores a click that arrives while another is still being handled. Each way out after the
    // flag is set has to reset it, or later folder clicks would have no effect.
    if (folderClickBusy_)
        return;
    if (Value == -3) {
        host_.CancelFolderScan();
        return;
    }
    folderClickBusy_ = true;
    if (Value == -4) {
        Folders.Clear();
    } else {
        const QStringList starts = host_.StartFolders();
        if (Value < 0 || Value >= starts.size()) {
            folderClickBusy_ = false;
            return;
        }
        const QString& folder = starts[Value];
        const bool selected = Folders.Enabled && Folders.IsFolderListed(folder);
        // Start folders add up without Ctrl. With A and B, clicking A, B, A, B selects A, then
        // both, then B alone, then none.
        if (selected && Folders.GetCount() == 1)
            Folders.Clear();
        else if (selected)
            Folders.RemoveString(folder);
        else if (Folders.Enabled && Folders.GetCount() > 0)
            Folders.AddString(folder);
        else
            Folders.SelectOnly(folder);
    }
    // An empty selection switches the filter off.
    Folders.SetEnabled(Folders.GetCount() > 0);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
    folderClickBusy_ = false;
}

void TTheaterFilters::SubFolderClick(const QString& Folder, const QString& Start)
{
    if (folderClickBusy_ || Folder.isEmpty())
        return;
    folderClickBusy_ = true;
    const bool selected = Folders.Enabled && Folders.IsFolderListed(Folder);
    const bool ctrl = host_.CtrlHeld();
    // A click on the only selected folder goes up one level. With the start folder C:/Music,
    // C:/Music/Rock/Live gives C:/Music/Rock, and a click on that clears the selection, since its
    // parent is the start folder itself.
    if (selected && Folders.GetCount() == 1) {
        // The parent level, while it lies below the start folder.
        const QString parent = QFileInfo(Folder).path();
        // The added slash keeps a neighbour such as C:/Music2 from counting as lying below
        // C:/Music.
        if (parent.startsWith(QDir::cleanPath(Start) + QLatin1Char('/')))
            Folders.SelectOnly(parent);
        else
            Folders.Clear();
    } else if (selected && ctrl) {
        Folders.RemoveString(Folder);
    } else if (!selected && ctrl && Folders.Enabled && Folders.GetCount() > 0) {
        Folders.AddString(Folder);
    } else {
        // Without Ctrl the folder is selected alone, even if it was one of several.
        Folders.SelectOnly(Folder);
    }
    Folders.SetEnabled(Folders.GetCount() > 0);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
    folderClickBusy_ = false;
}

QStringList TTheaterFilters::LibraryAlbumFolders()
{
    // Lists one folder for each album of the whole library, so a folder appears as often as it has
    // albums.
    QStringList folders;
    const TAlbumList& library = host_.LibraryAlbums();
    folders.reserve(library.Count());
    for (int i = 0; i < library.Count(); ++i)
        if (const TAlbum* album = library.GetAlbum(i))
            folders << album->Folder;
    return folders;
}

void TTheaterFilters::folderSelected(const QString& folder, bool replace)
{
    if (replace)
        Folders.Clear();
    Folders.SetEnabled(true);
    Folders.AddString(folder);
    // Goes off again if the list is still empty after adding.
    Folders.SetEnabled(Folders.GetCount() > 0);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
}

void TTheaterFilters::SetFolderFilter(const QString& Folder, bool Replace)
{
    // An empty folder is ignored here, while SelectFolder takes it as a wish to clear the
    // selection.
    if (!Folder.isEmpty())
        folderSelected(Folder, Replace);
}

void TTheaterFilters::SelectFolder(const QString& Folder, bool Replace)
{
    if (!Folder.isEmpty()) {
        folderSelected(Folder, Replace);
    } else if (Folders.GetCount() > 0) {
        // Reached only when something was selected, so clearing an empty selection adds no history
        // step.
        Folders.Clear();
        Folders.SetEnabled(false);
        host_.RecordHistoryChange();
        host_.RedrawScreen();
    }
}

void TTheaterFilters::SelectStartFolder(int Index, bool Replace)
{
    const QStringList starts = host_.StartFolders();
    if (Index >= 0 && Index < starts.size())
        SelectFolder(starts[Index], Replace);
}

bool TTheaterFilters::ShowStartFolderAlone(int Index)
{
    // Checked before anything is switched off, so a wrong index leaves the view as it was.
    if (Index < 0 || Index >= host_.StartFolders().size())
        return false;
    // Ends a running search first, as the default order would otherwise be refused.
    // SelectStartFolder then records the history and redraws.
    otherFiltersOff(&Folders);
    defaultOrder(false);
    SelectStartFolder(Index, true);
    return true;
}

bool TTheaterFilters::ShowGenreAlone(int Index)
{
    if (Index < 0 || Index >= int(FilteredGenres.size()))
        return false;
    // A copy, so that the name does not depend on FilteredGenres, which the timer replaces.
    const QString genre = FilteredGenres[std::size_t(Index)].Genre;
    // Leaves the folder filter on, unlike SelectGenreAlone, and does not redraw at the end.
    ClearMainFilters(true, true);
    Genres.SelectOnly(genre);
    defaultOrder(false);
    host_.BrowserSkipToValidAlbum();
    host_.RecordHistoryChange();
    return true;
}

void TTheaterFilters::GenreClick(int Value)
{
    if (Value == -2) {
        SetAlbumSort(currentOrder() == kAlbumOrderGenre ? DefaultCompare : kAlbumOrderGenre, true, false,
                     false, false);
        return;
    }
    if (Value == -4) {
        // An empty selection would reject every album: the filter goes on only with genres.
        Genres.SetEnabled(!Genres.Enabled && Genres.GetCount() > 0);
    } else if (Value == -1) {
        Genres.Clear();
    } else if (Value >= 0 && Value < int(FilteredGenres.size())) {
        const QString& genre = FilteredGenres[Value].Genre;
        if (!Genres.Enabled || !Genres.IsGenreListed(genre)) {
            // With the filter off, a click starts a new selection; genres left from before would
            // otherwise come back with it.
            if (!Genres.Enabled)
                Genres.Strings.clear();
            Genres.AddString(genre);
        } else if (Genres.GetCount() == 1) {
            Genres.Clear();
        } else {
            Genres.DeselectGenre(genre);
        }
    } else {
        return;
    }
    // For -4 the state was just chosen above; setting it from the count would switch the filter
    // straight back on.
    if (Value != -4)
        Genres.SetEnabled(Genres.GetCount() > 0);
    host_.RecordHistoryChange();
    host_.RedrawScreen();
}

void TTheaterFilters::otherFiltersOff(const TFilter* Keep)
{
    // Switches genres and folders off besides the main filters and the search; playtime is not
    // touched.
    ClearMainFilters(true, true, Keep);
    for (TFilter* filter : std::initializer_list<TFilter*> {&Genres, &Folders})
        if (filter != Keep)
            filter->SetEnabled(false);
}

void TTheaterFilters::SelectSimilarArtistAlone(const QString& Artist)
{
    otherFiltersOff(&Similar);
    // similarEntry would decline the same artist and nothing would be redrawn, although other
    // filters were just switched off.
    if (Similar.Enabled && Similar.Artist == Artist) {
        host_.RecordHistoryChange();
        host_.RedrawScreen();
        return;
    }
    // A switched-off filter's last artist must not make the same artist count as chosen.
    if (!Similar.Enabled)
        Similar.SetArtist(QString());
    // FilterEntryClick takes an entry, not a code, so the table is searched for the position of
    // the code.
    const int* entry
        = std::find(kFilterEntryCodes, kFilterEntryCodes + kFilterEntryCount, kSimilarFilterCode);
    FilterEntryClick(int(entry - kFilterEntryCodes), Artist, true);
}

bool TTheaterFilters::SelectGenreAlone(const QString& Genre)
{
    const QString wanted = Genre.trimmed();
    const TAlbumList& library = host_.LibraryAlbums();
    QString genre;
    // Finds the library's own spelling, ignoring case and outer spaces, so " rock" selects "Rock".
    // An empty or unknown genre returns false before any filter changes.
    for (int i = 0; i < library.Count() && genre.isEmpty() && !wanted.isEmpty(); ++i) {
        const TAlbum* album = library.GetAlbum(i);
        if (album && album->Genre.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            genre = album->Genre.trimmed();
    }
    if (genre.isEmpty())
        return false;
    otherFiltersOff(&Genres);
    Genres.Strings.clear();
    Genres.AddString(genre);
    Genres.SetEnabled(true);
    host_.BrowserSkipToValidAlbum();
    host_.RecordHistoryChange();
    host_.RedrawScreen();
    return true;
}

void TTheaterFilters::RebuildGenreList()
{
    QMap<QString, TGenreCount> byKey;
    const TAlbumList& library = host_.LibraryAlbums();
    for (int i = 0; i < library.Count(); ++i) {
        const TAlbum* album = library.GetAlbum(i);
        const QString genre = album ? album->Genre.trimmed() : QString();
        if (genre.isEmpty())
            continue;
        // Spellings that differ only in case or outer spaces share an entry, shown as first met:
        // "Rock" and "rock " become "Rock" with two albums. The map is sorted by key, so the list
        // comes out in the order of the lowercase names.
        TGenreCount& entry = byKey[genre.toLower()];
        if (entry.Genre.isEmpty())
            entry.Genre = genre;
        ++entry.Albums;
    }
    LibraryGenres.assign(byKey.begin(), byKey.end());
    RestartTimer(tmDelayedFilteredGenresUpdate);

    bool removed = false;
    // Walks over a copy, since removing a genre changes the list itself.
    for (const QString& genre : QStringList(Genres.Strings)) {
        if (!byKey.contains(genre.trimmed().toLower()))
            removed = Genres.RemoveString(genre) || removed;
    }
    // With its last genre gone from the library, the filter goes off, as an empty selection would
    // show no albums.
    if (Genres.Enabled && Genres.GetCount() == 0) {
        Genres.SetEnabled(false);
        host_.RecordHistoryChange();
        host_.RedrawScreen();
    } else if (removed) {
        host_.RedrawScreen();
    }
}
