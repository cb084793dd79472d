/*
 * Builds the page's controls, fills them once from the settings and from then on lets the controls
 * lead. The constructor makes the sheets, attaches the handlers and ends with load(), which sets
 * the controls under the loading_ flag and then calls store() to copy them back into the settings
 * and the filters' options. Most handlers run store() first and then tell the filters or the host
 * what changed, so the receiver finds options that are already up to date. The Tag of an entry
 * box, its entry code, is the shared index into the stored flags and the shown-entries array.
 */
#include "theater/window/options/filters_page.h"

#include "platform/vcl/page_controls.h"
#include "platform/vcl/range_controls.h"
#include "platform/vcl/std_controls.h"
#include "theater/window/base/texts.h"
#include "theater/window/filters/filters.h"
#include "theater/window/options/page_controls.h"

#include <algorithm>

using vcl::Bounds;

namespace {

// These limits serve both the controls' ranges and, for the similarity, the clamp in load(): a
// stored 0 becomes 1 and a stored 150 becomes 100.
constexpr int kSimilarityMin = 1, kSimilarityMax = 100;
constexpr int kMaxArtistsMin = 3, kMaxArtistsMax = 50;
constexpr int kPopularMin = 10, kPopularMax = 1200, kPopularStep = 10;
constexpr int kForgottenMin = 2, kForgottenMax = 1000;

// Names and caption of one column of the filter bar. A new group needs a row here at its
// enumerator's position and a case in GroupCodes(). The static_assert in the header compares the
// enumerators with the count but doesn't see these rows, and a row left out would hold null
// pointers.
struct TGroupInfo {
    const char* switchName;
    const char* switchCaption;
    const char* boxPrefix;
};
// By TFilterGroup.
constexpr TGroupInfo kGroups[kFilterGroupCount] = {
    {"cbFilterCharts", "Charts", "cbFChart"},
    {"cbFilterRatings", "Album Ratings", "cbFR"},
    {"cbShowFilterYears", "Years", "cbFY"},
    {"cbFilterAdded", "Date added", "cbFD"},
};

vcl::TCheckBox* box(vcl::TWinControl* parent, const QString& name, int left, int top, int width,
                    const QString& caption)
{
    // The byte array has to be a named local, because constData() points into it and must stay
    // valid for the whole call.
    const QByteArray latin = name.toLatin1();
    return MakeOptionControl<vcl::TCheckBox>(parent, latin.constData(), Bounds(left, top, width, 22),
                                             caption);
}

// For literal names and captions: the name is read as Latin-1 and the caption as UTF-8, so a
// caption may hold characters that a control name can't.
vcl::TCheckBox* box(vcl::TWinControl* parent, const char* name, int left, int top, int width,
                    const char* caption)
{
    return box(parent, QString::fromLatin1(name), left, top, width, QString::fromUtf8(caption));
}

// The caption of the filter row's entry with that code.
QString entryCaption(int code)
{
    const int* end = kFilterEntryCodes + kFilterEntryCount;
    // std::find returns the end for a code that isn't in the table, so the index is then
    // kFilterEntryCount, one past the last entry. The names must be in the same order as the
    // codes, since the position in one list is used in the other.
    const int index = int(std::find(kFilterEntryCodes, end, code) - kFilterEntryCodes);
    return aFilterNames.value(index);
}

// The three boxes of an automatic-action sheet, top-down.
void autoBoxes(vcl::TWinControl* parent, const char* prefix, const char* sortName, const char* sortCaption,
               vcl::TCheckBox*& deactivate, vcl::TCheckBox*& sort, vcl::TCheckBox*& scroll, int top)
{
    // The control names are put together from the prefix and a suffix: "cbFilterAdded" with
    // "AutoSortByDateAdded" gives cbFilterAddedAutoSortByDateAdded. The three pointers are
    // returned through the reference parameters, and the boxes stand 24 pixels apart from `top`
    // on. No handler is attached here; the constructor does that for all the sheets in one loop.
    const QString p = QString::fromLatin1(prefix);
    deactivate = box(parent, p + QStringLiteral("AutoDeactivateOthers"), 10, top, 400,
                     QStringLiteral("Automatically deactivate all other filters"));
    sort = box(parent, p + QString::fromLatin1(sortName), 10, top + 24, 400, QString::fromUtf8(sortCaption));
    scroll = box(parent, p + QStringLiteral("AutoScrollToFirst"), 10, top + 48, 400,
                 QStringLiteral("Automatically scroll to the first album"));
}

}  // namespace

// The order of the codes decides both the place and the number in the name of each box, so
// changing it moves and renames boxes. Both ends of a range are included, and a value outside the
// enumeration gives an empty list.
std::vector<int> TFiltersPage::GroupCodes(TFilterGroup group)
{
    std::vector<int> codes;
    const auto range = [&](int first, int last) {
        for (int code = first; code <= last; ++code)
            codes.push_back(code);
    };
    switch (group) {
    case fgCharts:
        // Codes 43 and 44 get no box, so the six boxes are 41, 42, 45, 46, 47 and 48, and
        // cbFChart3 stands for code 45.
        range(41, 42);
        range(45, 48);
        break;
    case fgRatings:
        range(1, 6);
        break;
    case fgYears:
        // In the filter row's order: the decades, then the last three years.
        range(10, 17);
        range(21, 22);
        range(18, 20);
        break;
    case fgAdded:
        range(30, 40);
        break;
    }
    return codes;
}

// The page keeps references to the host, the filters and the three records, and the handlers
// capture `this`. All of them must outlive the moment when a control can last fire, and the page
// must not be moved or copied to another address.
TFiltersPage::TFiltersPage(vcl::TWinControl* parent, TFiltersPageHost& host, TTheaterFilters& filters,
                           TFilterSettings& settings, TAlbumSortSettings& sort, TEntryVisibility& visible)
    : host_(host), filters_(filters), settings_(settings), sort_(sort), visible_(visible)
{
    pageFilters = MakeOptionControl<vcl::TPageControl>(parent, "pageFilters", Bounds(0, 0, 700, 400));
    tabFilterBar = MakeOptionSheet(pageFilters, "tabFilterBar", "Filter Bar");
    tabFilterSimilar = MakeOptionSheet(pageFilters, "tabFilterSimilar", "Similar Artists");
    tabFilterAdded = MakeOptionSheet(pageFilters, "tabFilterAdded", "Date added");
    tabFilterPopular = MakeOptionSheet(pageFilters, "tabFilterPopular", "Popular");
    tabFilterForgotten = MakeOptionSheet(pageFilters, "tabFilterForgotten", "Forgotten");
    tabFilterAlbumRating = MakeOptionSheet(pageFilters, "tabFilterAlbumRating", "Album Rating");

    // The filter bar: four columns, a switch over the boxes of its entries.
    for (int group = 0; group < kFilterGroupCount; ++group) {
        const TGroupInfo& info = kGroups[group];
        // The columns start at 8, 178, 348 and 518. An entry box is indented by 16 and 144 wide,
        // so the last column ends at 518 + 16 + 144 = 678, inside the 700 of the page control.
        const int left = 8 + group * 170;
        GroupBoxes[std::size_t(group)] = box(tabFilterBar, info.switchName, left, 4, 160, info.switchCaption);
        GroupBoxes[std::size_t(group)]->OnClick = [this](vcl::TComponent*) { entryBoxClick(); };
        int number = 1, top = 30;
        for (int code : GroupCodes(TFilterGroup(group))) {
            // The number counts boxes within the group and isn't the entry code: in the years'
            // column cbFY9 has code 21 and cbFY11 has code 18. The code travels in Tag.
            vcl::TCheckBox* entry
                = box(tabFilterBar, QString::fromLatin1(info.boxPrefix) + QString::number(number++),
                      left + 16, top, 144, entryCaption(code));
            entry->Tag = code;
            entry->OnClick = [this](vcl::TComponent*) { entryBoxClick(); };
            EntryBoxes[std::size_t(group)].push_back(entry);
            top += 22;
        }
    }
    // Below the longest column, the years' thirteen boxes.
    cbIgnoreArtistThe = box(tabFilterBar, "cbIgnoreArtistThe", 8, 322, 600,
                            "Ignore 'the' prefix for artists ('The Cure' = 'Cure')");
    cbIgnoreArtistThe->OnClick = [this](vcl::TComponent*) { ignoreTheClick(); };
    cbFilterSongRatings
        = box(tabFilterBar, "cbFilterSongRatings", 8, 346, 600, "Show the song rating filter");
    cbFilterSongRatings->OnClick = [this](vcl::TComponent*) { songRatingsClick(); };

    // Similar artists.
    MakeOptionControl<vcl::TLabel>(tabFilterSimilar, "", Bounds(10, 8, 200, 18),
                                   QStringLiteral("Similarity:"));
    tbFSimilarArtistsSimilarity = MakeOptionControl<vcl::TTrackBar>(
        tabFilterSimilar, "tbFSimilarArtistsSimilarity", Bounds(10, 28, 300, 28));
    // The range is set before the handler is attached, here and for the spin boxes below. A
    // handler that ran now would reach store() with loading_ still false, and store() reads
    // controls that don't exist until later in this constructor.
    tbFSimilarArtistsSimilarity->SetRange(kSimilarityMin, kSimilarityMax);
    tbFSimilarArtistsSimilarity->OnChange = [this](vcl::TComponent*) { similarityChange(); };
    cbFSimilarArtistIncludeOriginal = box(tabFilterSimilar, "cbFSimilarArtistIncludeOriginal", 10, 64, 400,
                                          "Include the original artist");
    cbFSimilarArtistIncludeOriginal->OnClick = [this](vcl::TComponent*) { includeOriginalClick(); };
    cbOptFilterSimUseMaxArtists = box(tabFilterSimilar, "cbOptFilterSimUseMaxArtists", 10, 88, 260,
                                      "Show at most this many artists:");
    // The box and the number beside it share one handler, because the filter takes the switch and
    // the limit together.
    cbOptFilterSimUseMaxArtists->OnClick = [this](vcl::TComponent*) { rankLimitChange(); };
    spOptFilterSimMaxNumArtists = MakeOptionControl<vcl::TSpinEdit>(
        tabFilterSimilar, "spOptFilterSimMaxNumArtists", Bounds(280, 86, 60, 24));
    spOptFilterSimMaxNumArtists->SetRange(kMaxArtistsMin, kMaxArtistsMax);
    spOptFilterSimMaxNumArtists->OnChange = [this](vcl::TComponent*) { rankLimitChange(); };
    cbLastFMSimAutoLowerSim = box(tabFilterSimilar, "cbLastFMSimAutoLowerSim", 10, 112, 400,
                                  "Lower the similarity when no album is left");
    cbLastFMSimAutoLowerSim->OnClick = [this](vcl::TComponent*) { store(); };
    autoBoxes(tabFilterSimilar, "cbFilterArtistSim", "AutoSortByArtistSim",
              "Automatically sort by artist similarity", cbFilterArtistSimAutoDeactivateOthers,
              cbFilterArtistSimAutoSortByArtistSim, cbFilterArtistSimAutoScrollToFirst, 144);

    autoBoxes(tabFilterAdded, "cbFilterAdded", "AutoSortByDateAdded", "Automatically sort by date added",
              cbFilterAddedAutoDeactivateOthers, cbFilterAddedAutoSortByDateAdded,
              cbFilterAddedAutoScrollToFirst, 8);

    MakeOptionControl<vcl::TLabel>(tabFilterPopular, "", Bounds(10, 10, 260, 18),
                                   QStringLiteral("Albums listened to for at least (minutes):"));
    spFilterPopularTime
        = MakeOptionControl<vcl::TSpinEdit>(tabFilterPopular, "spFilterPopularTime", Bounds(280, 6, 70, 24));
    spFilterPopularTime->SetRange(kPopularMin, kPopularMax);
    spFilterPopularTime->SetIncrement(kPopularStep);
    spFilterPopularTime->OnChange = [this](vcl::TComponent*) { store(); };
    btnFilterPopularApply
        = MakeOptionControl<vcl::TButton>(tabFilterPopular, "btnFilterPopularApply", Bounds(360, 6, 150, 25),
                                          QStringLiteral("Apply settings now"));
    btnFilterPopularApply->OnClick = [this](vcl::TComponent*) { popularApplyClick(); };
    autoBoxes(tabFilterPopular, "cbFilterPopular", "AutoSortByPopularity", "Automatically sort by popularity",
              cbFilterPopularAutoDeactivateOthers, cbFilterPopularAutoSortByPopularity,
              cbFilterPopularAutoScrollToFirst, 44);

    MakeOptionControl<vcl::TLabel>(tabFilterForgotten, "", Bounds(10, 10, 260, 18),
                                   QStringLiteral("Albums not listened to for (days):"));
    spFilterForgottenDays = MakeOptionControl<vcl::TSpinEdit>(tabFilterForgotten, "spFilterForgottenDays",
                                                              Bounds(280, 6, 70, 24));
    spFilterForgottenDays->SetRange(kForgottenMin, kForgottenMax);
    spFilterForgottenDays->OnChange = [this](vcl::TComponent*) { store(); };
    btnFilterForgottenApply
        = MakeOptionControl<vcl::TButton>(tabFilterForgotten, "btnFilterForgottenApply",
                                          Bounds(360, 6, 150, 25), QStringLiteral("Apply settings now"));
    btnFilterForgottenApply->OnClick = [this](vcl::TComponent*) { forgottenApplyClick(); };
    autoBoxes(tabFilterForgotten, "cbFilterForgotten", "AutoSortByDateLastListened",
              "Automatically sort by date last listened to", cbFilterForgottenAutoDeactivateOthers,
              cbFilterForgottenAutoSortByDateLastListened, cbFilterForgottenAutoScrollToFirst, 44);

    autoBoxes(tabFilterAlbumRating, "cbFilterAlbumRating", "AutoSortByAlbumRating",
              "Automatically sort by album rating", cbFilterAlbumRatingAutoDeactivateOthers,
              cbFilterAlbumRatingAutoSortByAlbumRating, cbFilterAlbumRatingAutoScrollToFirst, 8);

    // These fifteen boxes change what a filter does the next time its options are consulted, so
    // storing them is enough and no filter or host call follows.
    for (vcl::TCheckBox* stored :
         {cbFilterArtistSimAutoDeactivateOthers, cbFilterArtistSimAutoSortByArtistSim,
          cbFilterArtistSimAutoScrollToFirst, cbFilterAddedAutoDeactivateOthers,
          cbFilterAddedAutoSortByDateAdded, cbFilterAddedAutoScrollToFirst,
          cbFilterPopularAutoDeactivateOthers, cbFilterPopularAutoSortByPopularity,
          cbFilterPopularAutoScrollToFirst, cbFilterForgottenAutoDeactivateOthers,
          cbFilterForgottenAutoSortByDateLastListened, cbFilterForgottenAutoScrollToFirst,
          cbFilterAlbumRatingAutoDeactivateOthers, cbFilterAlbumRatingAutoSortByAlbumRating,
          cbFilterAlbumRatingAutoScrollToFirst})
        stored->OnClick = [this](vcl::TComponent*) { store(); };

    // Has to stay last: load() and the store() inside it touch the controls of all six sheets.
    load();
}

// Runs once, from the constructor. While loading_ is set, store() returns at once; otherwise a
// handler fired by the first control set would write the controls that aren't filled yet over the
// stored settings.
void TFiltersPage::load()
{
    loading_ = true;
    for (int group = 0; group < kFilterGroupCount; ++group) {
        GroupBoxes[std::size_t(group)]->SetChecked(settings_.Groups[std::size_t(group)]);
        // Tag serves as the index, so each code returned by GroupCodes() must be below
        // kFilterFlagCount.
        for (vcl::TCheckBox* entry : EntryBoxes[std::size_t(group)])
            entry->SetChecked(settings_.Enabled[std::size_t(entry->Tag)]);
    }
    cbIgnoreArtistThe->SetChecked(sort_.IgnoreArtistThe);
    // This state belongs to the host and is neither read from nor written to the settings record
    // by this page.
    cbFilterSongRatings->SetChecked(host_.SongRatingFilter());
    // Clamped here, so the later reads of Position() and the settings written back by store() stay
    // within 1 to 100.
    tbFSimilarArtistsSimilarity->SetPosition(
        std::clamp(settings_.SimSimilarity, kSimilarityMin, kSimilarityMax));
    cbFSimilarArtistIncludeOriginal->SetChecked(settings_.SimIncludeOriginal);
    cbOptFilterSimUseMaxArtists->SetChecked(settings_.OptFilterSimUseMaxArtists);
    spOptFilterSimMaxNumArtists->SetValue(settings_.OptFilterSimMaxNumArtists);
    // Comes from the filters' options and not from the settings record, unlike its neighbours.
    // store() likewise puts it back into the options alone.
    cbLastFMSimAutoLowerSim->SetChecked(filters_.Options.SimilarAutoLower);
    cbFilterArtistSimAutoDeactivateOthers->SetChecked(settings_.ArtistSimAutoDeactivateOthers);
    cbFilterArtistSimAutoSortByArtistSim->SetChecked(settings_.ArtistSimAutoSortByArtistSim);
    cbFilterArtistSimAutoScrollToFirst->SetChecked(settings_.ArtistSimAutoScrollToFirst);
    cbFilterAddedAutoDeactivateOthers->SetChecked(settings_.AddedAutoDeactivateOthers);
    cbFilterAddedAutoSortByDateAdded->SetChecked(settings_.AddedAutoSortByDateAdded);
    cbFilterAddedAutoScrollToFirst->SetChecked(settings_.AddedAutoScrollToFirst);
    spFilterPopularTime->SetValue(settings_.PopularMinutes);
    cbFilterPopularAutoDeactivateOthers->SetChecked(settings_.PopularAutoDeactivateOthers);
    cbFilterPopularAutoSortByPopularity->SetChecked(settings_.PopularAutoSortByPopularity);
    cbFilterPopularAutoScrollToFirst->SetChecked(settings_.PopularAutoScrollToFirst);
    spFilterForgottenDays->SetValue(settings_.ForgottenDays);
    cbFilterForgottenAutoDeactivateOthers->SetChecked(settings_.ForgottenAutoDeactivateOthers);
    cbFilterForgottenAutoSortByDateLastListened->SetChecked(settings_.ForgottenAutoSortByDateLastListened);
    cbFilterForgottenAutoScrollToFirst->SetChecked(settings_.ForgottenAutoScrollToFirst);
    cbFilterAlbumRatingAutoDeactivateOthers->SetChecked(settings_.AlbumRatingAutoDeactivateOthers);
    cbFilterAlbumRatingAutoSortByAlbumRating->SetChecked(settings_.AlbumRatingAutoSortByAlbumRating);
    cbFilterAlbumRatingAutoScrollToFirst->SetChecked(settings_.AlbumRatingAutoScrollToFirst);
    loading_ = false;
    // Only now, with loading_ cleared, does store() do its work. It brings the filters' options in
    // line with the controls and writes back values that the controls or the clamp have adjusted.
    store();
    // The similar filter starts with the stored choice of artists.
    filters_.Similar.SetMinSimilarity(tbFSimilarArtistsSimilarity->Position());
    // Including the original artist raises the upper bound from 100 to 200, beyond the slider's
    // top of 100. The slider sets just the lower bound.
    filters_.Similar.SetMaxSimilarity(cbFSimilarArtistIncludeOriginal->Checked() ? 200 : 100);
    filters_.Similar.SetRankLimited(cbOptFilterSimUseMaxArtists->Checked());
    filters_.Similar.SetMaxRank(spOptFilterSimMaxNumArtists->Value());
}

// Copies the whole page each time, whichever control changed, so a handler needn't know which
// fields are its own. It doesn't touch the shown entries, the artist order or the song-rating
// filter; those have their own handlers.
void TFiltersPage::store()
{
    if (loading_)
        return;
    for (int group = 0; group < kFilterGroupCount; ++group) {
        // The switch and the entry flags are stored separately. Switching a group off leaves its
        // entry flags as they were, so switching it on again brings back the same choice.
        settings_.Groups[std::size_t(group)] = GroupBoxes[std::size_t(group)]->Checked();
        for (vcl::TCheckBox* entry : EntryBoxes[std::size_t(group)])
            settings_.Enabled[std::size_t(entry->Tag)] = entry->Checked();
    }
    settings_.SimSimilarity = tbFSimilarArtistsSimilarity->Position();
    settings_.SimIncludeOriginal = cbFSimilarArtistIncludeOriginal->Checked();
    settings_.OptFilterSimUseMaxArtists = cbOptFilterSimUseMaxArtists->Checked();
    settings_.OptFilterSimMaxNumArtists = spOptFilterSimMaxNumArtists->Value();
    settings_.ArtistSimAutoDeactivateOthers = cbFilterArtistSimAutoDeactivateOthers->Checked();
    settings_.ArtistSimAutoSortByArtistSim = cbFilterArtistSimAutoSortByArtistSim->Checked();
    settings_.ArtistSimAutoScrollToFirst = cbFilterArtistSimAutoScrollToFirst->Checked();
    settings_.AddedAutoDeactivateOthers = cbFilterAddedAutoDeactivateOthers->Checked();
    settings_.AddedAutoSortByDateAdded = cbFilterAddedAutoSortByDateAdded->Checked();
    settings_.AddedAutoScrollToFirst = cbFilterAddedAutoScrollToFirst->Checked();
    settings_.PopularMinutes = spFilterPopularTime->Value();
    settings_.PopularAutoDeactivateOthers = cbFilterPopularAutoDeactivateOthers->Checked();
    settings_.PopularAutoSortByPopularity = cbFilterPopularAutoSortByPopularity->Checked();
    settings_.PopularAutoScrollToFirst = cbFilterPopularAutoScrollToFirst->Checked();
    settings_.ForgottenDays = spFilterForgottenDays->Value();
    settings_.ForgottenAutoDeactivateOthers = cbFilterForgottenAutoDeactivateOthers->Checked();
    settings_.ForgottenAutoSortByDateLastListened = cbFilterForgottenAutoSortByDateLastListened->Checked();
    settings_.ForgottenAutoScrollToFirst = cbFilterForgottenAutoScrollToFirst->Checked();
    settings_.AlbumRatingAutoDeactivateOthers = cbFilterAlbumRatingAutoDeactivateOthers->Checked();
    settings_.AlbumRatingAutoSortByAlbumRating = cbFilterAlbumRatingAutoSortByAlbumRating->Checked();
    settings_.AlbumRatingAutoScrollToFirst = cbFilterAlbumRatingAutoScrollToFirst->Checked();

    // The options take their values from the settings just written, so this part must follow the
    // assignments above. The deactivate-others flags and the three album-rating flags aren't
    // passed on here and remain in the settings.
    TTheaterFilterOptions& o = filters_.Options;
    o.SimilarLowerBound = settings_.SimSimilarity;
    o.SimilarAutoLower = cbLastFMSimAutoLowerSim->Checked();
    o.SimilarAutoSort = settings_.ArtistSimAutoSortByArtistSim;
    o.SimilarAutoScroll = settings_.ArtistSimAutoScrollToFirst;
    o.DateAutoSort = settings_.AddedAutoSortByDateAdded;
    o.DateAutoScroll = settings_.AddedAutoScrollToFirst;
    o.PopularMinutes = settings_.PopularMinutes;
    o.PopularAutoSort = settings_.PopularAutoSortByPopularity;
    o.PopularAutoScroll = settings_.PopularAutoScrollToFirst;
    o.ForgottenDays = settings_.ForgottenDays;
    o.ForgottenAutoSort = settings_.ForgottenAutoSortByDateLastListened;
    o.ForgottenAutoScroll = settings_.ForgottenAutoScrollToFirst;
}

// Shared by the group switches and the entry boxes, and recomputes all boxed entries because one
// switch affects its whole column. With Years off and the box of code 10 checked, Enabled[10] is
// true but visible_[10] is false. Codes without a box, such as 43, keep the value they had.
void TFiltersPage::entryBoxClick()
{
    store();
    // An entry of a group shows when both the group's switch and its own box are checked.
    for (int group = 0; group < kFilterGroupCount; ++group)
        for (vcl::TCheckBox* entry : EntryBoxes[std::size_t(group)])
            visible_[std::size_t(entry->Tag)] = GroupBoxes[std::size_t(group)]->Checked() && entry->Checked();
    // Comes after the loop, so that the repaint sees the new flags of all groups.
    host_.EntriesChanged();
}

// Skips store(), as this flag lives in the sort settings. The record is updated first and the
// filters then get the same value, without waiting for the window to start.
void TFiltersPage::ignoreTheClick()
{
    sort_.IgnoreArtistThe = cbIgnoreArtistThe->Checked();
    filters_.SetIgnoreArtistThe(sort_.IgnoreArtistThe);
}

void TFiltersPage::songRatingsClick()
{
    // Before the window has started the click is not passed on, and the page keeps no copy of it.
    if (host_.Started())
        host_.SetSongRatingFilter(cbFilterSongRatings->Checked());
}

// Storing first puts the new position into Options.SimilarLowerBound before the filter is told of
// it. During load() neither step happens; load() sets the filter's minimum itself at its end.
void TFiltersPage::similarityChange()
{
    store();
    if (!loading_ && host_.Started())
        filters_.SetSimilarLowerBound(tbFSimilarArtistsSimilarity->Position());
}

// Before the start the choice is just stored, and afterwards the filter is told as well.
void TFiltersPage::includeOriginalClick()
{
    store();
    if (host_.Started())
        filters_.SetSimilarIncludeOriginal(cbFSimilarArtistIncludeOriginal->Checked());
}

// Passes both values whichever of the two controls changed. With the box unchecked the number
// still goes along, so the limit is known when the box is checked again.
void TFiltersPage::rankLimitChange()
{
    store();
    if (!loading_ && host_.Started())
        filters_.SetSimilarRankLimit(cbOptFilterSimUseMaxArtists->Checked(),
                                     spOptFilterSimMaxNumArtists->Value());
}

// store() comes first because the filters' own click handler takes no arguments: the minutes have
// to be in Options.PopularMinutes by then.
void TFiltersPage::popularApplyClick()
{
    store();
    filters_.btnFilterPopularApplyClick();
}

// Works like popularApplyClick(), with the days handed over through Options.ForgottenDays.
void TFiltersPage::forgottenApplyClick()
{
    store();
    filters_.btnFilterForgottenApplyClick();
}
