// The window's side of the "Filters" options page: made on its sheet of the options panel with
// the filters, the bars' shown entries and the settings record the close writes.

#include "theater/window/adapters/filters_page_host.h"
#include "theater/window/filters/bars.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/filters_page.h"
#include "theater/window/options/panel.h"

void TFrmImages::createFiltersPage()
{
    if (!options_ || !filters_ || !bars_)
        return;
    filtersPage_
        = std::make_unique<TFiltersPage>(options_->tabOptFilters, *filtersPageHost_, *filters_,
                                         settings_.Filters, settings_.AlbumSort, bars_->EntryVisible);
}
