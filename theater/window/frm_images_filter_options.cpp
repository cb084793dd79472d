// The window's side of the "Filters" options page: made on its sheet of the options panel with
// the filters, the bars' shown entries and the settings record the close writes.

#include "theater/window/filter_bars.h"
#include "theater/window/filters_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_panel.h"
#include "theater/window/window_filters_page_host.h"

void TFrmImages::createFiltersPage()
{
    if (!options_ || !filters_ || !bars_)
        return;
    filtersPage_
        = std::make_unique<TFiltersPage>(options_->tabOptFilters, *filtersPageHost_, *filters_,
                                         settings_.Filters, settings_.AlbumSort, bars_->EntryVisible);
}
