/*
 * Moves the browser's state between the window's filter objects and an entry, and decides whether
 * two states count as different steps. CaptureFromWindow reads the filters; ApplyToBrowser writes
 * them back while the window's restore mark is set; both make the window re-sort and re-filter its
 * list. CaptureIfChanged joins a capture with Differs, so it yields an entry just when the window
 * has moved away from the current one. A new filter setting has to go into capture, restore and
 * comparison alike, or it is lost on one of these ways.
 */
#include "theater/views/nav_history_item.h"

#include "library/filters/date_filters.h"
#include "library/filters/play_filters.h"
#include "library/filters/rating_filter.h"
#include "library/filters/search_filters.h"
#include "library/filters/string_filters.h"
#include "library/filters/year_filter.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "theater/views/nav_history_window.h"

namespace {

// Keeps the window's restore mark set while an entry is restored, also when an exception passes.
class TNavRestoreMark {
public:
    explicit TNavRestoreMark(TNavHistoryWindow& window) : window_(window)
    {
        window_.SetRestoringFromHistory(true);
    }
    ~TNavRestoreMark() { window_.SetRestoringFromHistory(false); }
    // Not copyable: the destructor of a copy would clear the mark while the restore is still
    // running.
    TNavRestoreMark(const TNavRestoreMark&) = delete;
    TNavRestoreMark& operator=(const TNavRestoreMark&) = delete;

private:
    TNavHistoryWindow& window_;
};

// Compares position by position, ignoring case: "Rock", "Jazz" equals "rock", "jazz", but the same
// items in another order count as different.
bool navListsDiffer(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return true;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

}  // namespace

TNavHistoryItem::TNavHistoryItem(TNavHistoryWindow& Window, const QString& Caption_, bool Capture)
    : Caption(Caption_), window_(Window)
{
    if (Capture)
        CaptureFromWindow(Caption_);
}

void TNavHistoryItem::CaptureFromWindow(const QString& Caption_)
{
    const TBrowserFilters& f = window_.Filters();
    SearchOn = f.Search->Enabled;
    SearchText = f.Search->SearchText;
    SearchPlus = window_.GetSearchSongs();
    FoldersOn = f.Folders->Enabled;
    Folders = f.Folders->Strings;
    GenresOn = f.Genres->Enabled;
    Genres = f.Genres->Strings;
    ChartsOn = f.Charts->Enabled;
    ChartFrom = f.Charts->FirstPosition;
    ChartTo = f.Charts->LastPosition;
    SimilarOn = f.Similar->Enabled;
    SimilarFrom = f.Similar->MinSimilarity;
    SimilarTo = f.Similar->MaxSimilarity;
    SimilarArtist = f.Similar->Artist;
    RatingOn = f.Rating->Enabled;
    RatingMin = f.Rating->MinRating;
    RatingMax = f.Rating->MaxRating;
    RatingUnratedMode = f.Rating->GetUnratedMode();
    Years = f.Years->Years;
    YearsOn = f.Years->IsActive() && !Years.empty();
    ForgottenOn = f.Forgotten->Enabled;
    ForgottenDays = f.Forgotten->Days;
    PopularOn = f.Popular->Enabled;
    PopularMinutes = f.Popular->Minutes;
    DateOn = f.Date->Enabled;
    DateFrom = static_cast<int>(f.Date->NewestAge);
    DateTo = static_cast<int>(f.Date->OldestAge);
    SortIndex = window_.GetSortIndex();
    // Read before SortFilterList rebuilds the list, so that it names the album that stood first
    // when the capture began.
    FocusedAlbum = window_.GetFirstAlbumName();
    window_.SortFilterList();
    Caption = Caption_;
    if (Caption.isEmpty())
        BuildCaption();
}

bool TNavHistoryItem::ApplyToBrowser(bool Force)
{
    const TNavRestoreMark mark(window_);
    const TBrowserFilters& f = window_.Filters();
    // False just when Force is off and the filter is off on both sides. A filter that is on in
    // both still has to be applied, because its settings may differ.
    const auto applies
        = [Force](bool windowOn, bool entryOn) { return Force || windowOn != entryOn || entryOn; };

    bool startSearch = false;
    bool endSearch = false;
    if (applies(f.Search->Enabled, SearchOn)) {
        // Taken before SetEnabled, while the filter still tells whether a search was running. The
        // search itself is started or ended further down, after the other filters have their
        // settings.
        endSearch = f.Search->Enabled && !SearchOn;
        f.Search->SetEnabled(SearchOn);
        if (SearchOn) {
            window_.SetSearchSongs(SearchPlus);
            startSearch = true;
        }
    }
    if (applies(f.Popular->Enabled, PopularOn)) {
        f.Popular->SetEnabled(PopularOn);
        if (Force || PopularOn)
            f.Popular->SetMinutes(window_.GetPopularMinutesSpin());
    }
    if (applies(f.Forgotten->Enabled, ForgottenOn)) {
        f.Forgotten->SetEnabled(ForgottenOn);
        if (Force || ForgottenOn)
            f.Forgotten->SetDays(window_.GetForgottenDaysSpin());
    }
    if (applies(f.Rating->Enabled, RatingOn)) {
        f.Rating->SetEnabled(RatingOn);
        if (Force || RatingOn) {
            f.Rating->SetMinRating(RatingMin);
            f.Rating->SetMaxRating(RatingMax);
            f.Rating->SetUnratedMode(RatingUnratedMode);
        }
    }
    if (applies(f.Years->IsActive(), YearsOn)) {
        // The set first: switching the filter off empties it, so an entry without years never
        // leaves stale years in an inactive filter.
        if (Force || YearsOn)
            f.Years->AssignYears(Years, false);
        f.Years->SetActive(YearsOn);
    }
    if (applies(f.Date->Enabled, DateOn)) {
        f.Date->SetEnabled(DateOn);
        if (Force || DateOn) {
            f.Date->SetNewestAge(DateFrom);
            f.Date->SetOldestAge(DateTo);
        }
    }
    if (applies(f.Folders->Enabled, FoldersOn)) {
        f.Folders->SetEnabled(FoldersOn);
        // The list is assigned directly, so Changed() has to follow it. Unlike the rating or date
        // settings, it is written even when the entry has the filter off, so the window then gets
        // the entry's list too.
        f.Folders->Strings = Folders;
        f.Folders->Changed();
    }
    if (applies(f.Genres->Enabled, GenresOn)) {
        f.Genres->SetEnabled(GenresOn);
        f.Genres->Strings = Genres;
        f.Genres->Changed();
    }
    if (applies(f.Charts->Enabled, ChartsOn)) {
        f.Charts->SetEnabled(ChartsOn);
        f.Charts->SetFirstPosition(ChartFrom);
        f.Charts->SetLastPosition(ChartTo);
    }
    if (applies(f.Similar->Enabled, SimilarOn)) {
        f.Similar->SetEnabled(SimilarOn);
        if (Force || SimilarOn) {
            f.Similar->SetMinSimilarity(SimilarFrom);
            f.Similar->SetMaxSimilarity(SimilarTo);
            f.Similar->SetArtist(SimilarArtist);
        }
        // A forced restore also writes the settings of a filter that is off, but the artists are
        // loaded just for one that is on.
        if (SimilarOn)
            window_.LoadSimilarArtists(SimilarArtist);
    }
    if (startSearch)
        window_.BeginSearch(SearchText);
    else if (endSearch)
        window_.EndSearch();

    // ParseLine takes whatever number the line holds, so the index is checked here; one outside
    // the table leaves the window's sort order as it is.
    if (SortIndex >= -1 && SortIndex < kSortTableSize)
        window_.SetSortIndex(SortIndex);

    if (!FocusedAlbum.isEmpty()) {
        if (TAlbumListIterator* it = window_.GetCurrentAlbumIterator()) {
            // The title search runs from the iterator's position onward, so it has to start at the
            // first album or it could miss one further back.
            it->FirstAlbum();
            it->FindTitleFromHere(FocusedAlbum);
            const TAlbum* album = it->CurrentAlbum();
            // The iterator may stand on another album or on none after the search, so the title is
            // compared again, ignoring case.
            if (album && album->Title.compare(FocusedAlbum, Qt::CaseInsensitive) == 0) {
                window_.SortFilterList();
                return true;
            }
            // The entry follows the window here. If it kept the missing title, the next comparison
            // with sort and focus would see a different album and record a step the user never
            // made.
            FocusedAlbum = album ? album->Title : QString();
        }
    }
    window_.SortFilterList();
    return true;
}

// Each test compares the on states first and the settings just when the filter is on. Two entries
// with the rating filter off are equal here even if one holds 1 to 3 and the other 2 to 3.
bool TNavHistoryItem::Differs(const TNavHistoryItem& Other, bool WithSortAndFocus) const
{
    const TNavHistoryItem& o = Other;
    if (SearchOn != o.SearchOn || (SearchOn && (SearchText != o.SearchText || SearchPlus != o.SearchPlus)))
        return true;
    if (PopularOn != o.PopularOn || (PopularOn && PopularMinutes != o.PopularMinutes))
        return true;
    if (ForgottenOn != o.ForgottenOn || (ForgottenOn && ForgottenDays != o.ForgottenDays))
        return true;
    if (DateOn != o.DateOn || (DateOn && (DateFrom != o.DateFrom || DateTo != o.DateTo)))
        return true;
    if (YearsOn != o.YearsOn || (YearsOn && Years != o.Years))
        return true;
    if (RatingOn != o.RatingOn
        || (RatingOn
            && (RatingMin != o.RatingMin || RatingUnratedMode != o.RatingUnratedMode
                || RatingMax != o.RatingMax)))
        return true;
    if (GenresOn != o.GenresOn || (GenresOn && navListsDiffer(Genres, o.Genres)))
        return true;
    if (ChartsOn != o.ChartsOn || (ChartsOn && (ChartFrom != o.ChartFrom || ChartTo != o.ChartTo)))
        return true;
    if (SimilarOn != o.SimilarOn || (SimilarOn && SimilarArtist != o.SimilarArtist))
        return true;
    if (FoldersOn != o.FoldersOn || (FoldersOn && navListsDiffer(Folders, o.Folders)))
        return true;
    if (!WithSortAndFocus)
        return false;
    // An empty title on either side means the album is unknown and does not count: "A" against ""
    // is no difference, "A" against "B" is one.
    return SortIndex != o.SortIndex
        || (!FocusedAlbum.isEmpty() && !o.FocusedAlbum.isEmpty() && FocusedAlbum != o.FocusedAlbum);
}

std::unique_ptr<TNavHistoryItem> TNavHistoryItem::CaptureIfChanged(TNavHistoryWindow& Window,
                                                                   const TNavHistoryItem* Current)
{
    // Checked before the capture, because capturing re-sorts and re-filters the window's list even
    // when the new entry is then thrown away.
    if (!Current)
        return nullptr;
    auto item = std::make_unique<TNavHistoryItem>(Window, QString(), true);
    if (!item->Differs(*Current, true))
        return nullptr;
    return item;
}
