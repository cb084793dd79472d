// The window's answers about the play charts: rebuilding them from the library, the artist
// playlist's "Charts" entry and the browser's orders by plays.

#include "library/files/chart_manager.h"
#include "library/model/album_list.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images.h"
#include "theater/window/playback_commands.h"
#include "theater/window/window_hosts.h"

namespace {

// The artist playlist's second history entry holds the charts.
constexpr int kChartsHistory = 1;

}  // namespace

void TWindowHosts::BuildChartAlbums()
{
    if (gChartManager && gLibraryCompilation)
        gChartManager->BuildChartAlbums(*gLibraryCompilation->Members);
}

void TWindowHosts::UpdateChartsList()
{
    if (TCompilationRenderer* renderer = w_.Renderer(TRendererId::Preview))
        renderer->UpdateChartsList();
}

bool TWindowHosts::BrowserOrderedByPlays() const
{
    const int order = w_.ShownAlbums().Members->Compare;
    return order == kAlbumOrderPlayCount || order == kAlbumOrderSecondsPlayed;
}

void TWindowHosts::SortBrowser()
{
    SortShownAlbums();
}

bool TWindowHosts::ShowingCharts() const
{
    const TCompilationRenderer* renderer = w_.Renderer(TRendererId::Preview);
    return renderer && renderer->GetActiveHistory() == kChartsHistory;
}
