/*
 * Moves the album browser back and forward through its recorded states and ties those states to
 * their files. History calls back through the TNavHistoryWindow overrides to read or restore what
 * is shown; the filter, search and sort ones forward to filters_, so this class keeps no copy of
 * those values. Between button steps the timer lets History pick up changes, and each step
 * restarts it.
 */
#include "theater/window/filters/navigation.h"

#include "platform/vcl/timer.h"
#include "theater/views/album_browser_window.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/timer.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"

namespace {

const QString kHistoryFile = QStringLiteral("NavHistory.mpc");
const QString kFilterSetsFile = QStringLiteral("FilterSets.mpc");

}  // namespace

// History and FilterSets are declared ahead of the reference members, so they are built while
// window_, views_, browserWindow_ and filters_ are still unbound; their constructors must not call
// back into this object.
TWindowNavigation::TWindowNavigation(TTheaterWindow& window, TTheaterViewServices& views,
                                     TAlbumBrowserWindow& browserWindow, TTheaterFilters& filters)
    : vcl::TComponent(nullptr), History(*this), FilterSets(*this), window_(window), views_(views),
      browserWindow_(browserWindow), filters_(filters)
{
    tmHistoryUpdateTimer
        = NewStoppedTimer(this, kHistoryUpdateMs, [this](vcl::TComponent*) { History.HandleUpdateTimer(); });
    tmHistoryUpdateTimer->SetEnabled(true);
}

TWindowNavigation::~TWindowNavigation() = default;

void TWindowNavigation::Load(const QString& folder)
{
    History.LoadFromFile(folder + QLatin1Char('/') + kHistoryFile);
    FilterSets.LoadFromFile(folder + QLatin1Char('/') + kFilterSetsFile);
}

void TWindowNavigation::Save()
{
    // Stopped first, so that no timed update follows the final commit.
    tmHistoryUpdateTimer->SetEnabled(false);
    History.Commit();
    // A history with an empty FileName has nowhere to go and is skipped.
    if (!History.FileName.isEmpty())
        History.SaveToFile();
    if (!FilterSets.FileName.isEmpty())
        FilterSets.SaveToFile();
}

bool TWindowNavigation::GoBack()
{
    return stepped(History.GoBack(true));
}

bool TWindowNavigation::GoForward()
{
    return stepped(History.GoForward());
}

bool TWindowNavigation::RemoveCurrent()
{
    // Asked before stepping, because StepBack changes the answer.
    const bool removed = History.HasBack();
    if (removed)
        History.StepBack();
    RedrawScreen();
    RestartTimer(tmHistoryUpdateTimer);
    return removed;
}

bool TWindowNavigation::stepped(bool moved)
{
    if (moved)
        RedrawScreen();
    // Restarted even when nothing moved, so a full interval passes after the button press before
    // the next timed update.
    RestartTimer(tmHistoryUpdateTimer);
    return moved;
}

const TBrowserFilters& TWindowNavigation::Filters()
{
    return filters_.Filters();
}

// The search's own flag: whether it matches song titles too.
bool TWindowNavigation::GetSearchSongs()
{
    return filters_.SearchPlus;
}

void TWindowNavigation::SetSearchSongs(bool On)
{
    filters_.SearchPlus = On;
}

void TWindowNavigation::BeginSearch(const QString& Text)
{
    filters_.HistoryBeginSearch(Text);
}

void TWindowNavigation::EndSearch()
{
    filters_.HistoryEndSearch();
}

int TWindowNavigation::GetSortIndex()
{
    return filters_.GetSortIndex();
}

void TWindowNavigation::SetSortIndex(int Index)
{
    filters_.SetSortIndex(Index);
}

void TWindowNavigation::SortFilterList()
{
    filters_.SortFilterList();
}

QString TWindowNavigation::GetFirstAlbumName()
{
    return filters_.GetFirstAlbumName();
}

TAlbumListIterator* TWindowNavigation::GetCurrentAlbumIterator()
{
    return browserWindow_.GetCurrentAlbumIterator();
}

int TWindowNavigation::GetPopularMinutesSpin()
{
    return filters_.Options.PopularMinutes;
}

int TWindowNavigation::GetForgottenDaysSpin()
{
    return filters_.Options.ForgottenDays;
}

bool TWindowNavigation::IsStarted()
{
    return window_.FirstShowDone();
}

void TWindowNavigation::RedrawScreen()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
