// The window's answers to the background timers: its activation, the play charts (rebuilt from
// the library, the artist playlist's "Charts" entry, the browser's orders by plays) and the
// empty-library check.

#include "theater/window/adapters/results_adapter.h"

#include "drawing/elems.h"
#include "library/files/chart_manager.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/scan/file_manager.h"
#include "platform/vcl/prompt.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/upkeep_adapter.h"
#include "theater/window/base/common.h"
#include "theater/window/base/window.h"
#include "theater/window/filters/filters.h"
#include "theater/window/playback/commands.h"

namespace {

// The artist playlist's second history entry holds the charts.
constexpr int kChartsHistory = 1;

}  // namespace

bool TResultsAdapter::TheaterMode() const
{
    return !window_.MiniPlayer();
}

void TResultsAdapter::SetWindowActive(bool active)
{
    common_.SetWindowActive(active);
}

void TResultsAdapter::CancelElementDrag()
{
    if (gElemManager && gElemManager->DragAndDrop.IsDragging())
        gElemManager->DragAndDrop.CancelDrag(vcl::TPoint(0, 0));
}

// ---- the charts ----------------------------------------------------------------------------------

void TResultsAdapter::BuildChartAlbums()
{
    if (gChartManager && gLibraryCompilation)
        gChartManager->BuildChartAlbums(*gLibraryCompilation->Members);
}

void TResultsAdapter::UpdateChartsList()
{
    if (TCompilationRenderer* renderer = window_.Renderer(TRendererId::Preview))
        renderer->UpdateChartsList();
}

bool TResultsAdapter::BrowserOrderedByPlays() const
{
    const int order = upkeepAdapter_->ShownAlbums().Compare;
    return order == kAlbumOrderPlayCount || order == kAlbumOrderSecondsPlayed;
}

void TResultsAdapter::SortBrowser()
{
    upkeepAdapter_->SortShownAlbums();
}

// The albums' played minutes have grown since the popular filter last answered: its stored
// answers go, so the next repaint filters anew.
void TResultsAdapter::PopularFilterChanged()
{
    if (filters_)
        filters_->Cache.FilterChanged(&filters_->Popular);
}

bool TResultsAdapter::ShowingCharts() const
{
    const TCompilationRenderer* renderer = window_.Renderer(TRendererId::Preview);
    return renderer && renderer->GetActiveHistory() == kChartsHistory;
}

void TResultsAdapter::RedrawScreen()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// ---- the empty-library check ---------------------------------------------------------------------

int TResultsAdapter::StartDirectoryCount() const
{
    return fileManager_ ? fileManager_->GetStartDirectoryCount() : 0;
}

int TResultsAdapter::CachedAlbumCount() const
{
    return gLibraryCompilation ? gLibraryCompilation->Members->Count() : 0;
}

void TResultsAdapter::ShowInformation(const QString& text, const QString& caption)
{
    vcl::Prompt().MessageBox(text, caption, vcl::MB_OK | vcl::MB_ICONINFORMATION);
}

void TResultsAdapter::EditStartDirs()
{
    window_.EditStartDirs(QString());
}
