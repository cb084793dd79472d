#pragma once

// One saved state of what the theater's album browser shows: which album filters are on with
// their settings, the sort order of the shown list and the album at the left edge of the row.
// An entry captures that state from the window's filter objects and restores it into them,
// compares itself with another, describes itself in a short caption for the history bar and
// travels as one text line (fields ended by a separator, the history's 0x1F). Window thread only.

#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_set>

class TNavHistoryWindow;

class TNavHistoryItem {
public:
    // With Capture the entry is taken from the window (CaptureFromWindow(Caption)); otherwise
    // it starts empty with the given caption: all filters off, similar 50..100, charts -1/-1.
    TNavHistoryItem(TNavHistoryWindow& Window, const QString& Caption, bool Capture);

    // Copies the window's filter settings, search-songs option, sort index and the row's first
    // album; then the window re-sorts and re-filters its list. An empty Caption is built.
    void CaptureFromWindow(const QString& Caption);
    // Restores the entry into the window. A filter is applied when Force is set, when its
    // enabled state differs from the entry's or when the entry has it on. The popularity
    // minutes and forgotten days come from the window's spin boxes, not from the entry. A
    // focused album no longer in the list takes the title the window stands on. Always true.
    bool ApplyToBrowser(bool Force);
    // Whether the shown albums would differ; the settings of a filter that is off never count.
    // WithSortAndFocus also compares the sort index and, when both are set, the focused albums.
    bool Differs(const TNavHistoryItem& Other, bool WithSortAndFocus) const;
    // Sets Caption from the filters (mgHistoryNames, DATE_FILTER_NAMES) and returns it.
    QString BuildCaption();

    // The line form: 38 fields each followed by Separator, then one Separator more. YearsOn is
    // stored back as "on and the set not empty". Texts holding the separator 0x1F, CR or LF,
    // and list items holding "|", are escaped with 0x1B and a letter.
    QString ToLine(QChar Separator);
    // Reads a line written with 0x1F; missing or unreadable fields take the empty entry's
    // values (SearchPlus true), the caption is built. Older lines with a year range in fields
    // 12 and 13 give that range. Always true.
    bool ParseLine(const QString& Line);

    // A new entry captured from the window when its state differs from Current (sort and focus
    // included); null when it does not or Current is null.
    static std::unique_ptr<TNavHistoryItem> CaptureIfChanged(TNavHistoryWindow& Window,
                                                             const TNavHistoryItem* Current);

    QString Caption;
    bool SearchOn = false;
    QString SearchText;
    bool SearchPlus = false;
    bool SimilarOn = false;
    int SimilarFrom = 50;
    int SimilarTo = 100;
    QString SimilarArtist;
    bool ChartsOn = false;
    int ChartFrom = -1;
    int ChartTo = -1;
    bool FoldersOn = false;
    bool GenresOn = false;
    QStringList Folders;
    QStringList Genres;
    int ForgottenDays = 0;
    bool ForgottenOn = false;
    int PopularMinutes = 0;
    int Reserved = 0;
    bool PopularOn = false;
    int RatingMin = 0;
    int RatingMax = 0;
    // Bit 0 includes unrated albums; 2 and above shows only unrated ones.
    int RatingUnratedMode = 0;
    bool RatingOn = false;
    bool YearsOn = false;
    std::unordered_set<int> Years;
    bool DateOn = false;
    // Period numbers of the date filter (library/filters/date_filters.h): From the newest age,
    // To the oldest.
    int DateFrom = 0;
    int DateTo = 0;
    // Index into the sort table; -1 the default order.
    int SortIndex = 0;
    QString FocusedAlbum;

private:
    TNavHistoryWindow& window_;
};
