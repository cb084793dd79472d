// The window's answer about the play charts to the filters: an album's chart position.

#include "library/files/chart_manager.h"
#include "theater/window/window_hosts.h"

int TWindowHosts::ChartPosition(const TAlbum* album)
{
    return gChartManager ? gChartManager->GetChartPosition(album) : -1;
}
