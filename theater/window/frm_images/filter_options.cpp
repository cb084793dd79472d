// The window's side of the "Filters" options page: made on its sheet of the options panel with
// the filters, the bars' shown entries and the settings record the close writes.

#include "theater/window/adapters/filters_page_host.h"
#include "theater/window/filters/bars.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/options/filters_page.h"
#include "theater/window/options/panel.h"

void TFrmImages::createFiltersPage()
{
    if (!parts_.options_ || !parts_.filters_ || !parts_.bars_)
        return;
    parts_.filtersPage_ = std::make_unique<TFiltersPage>(
        parts_.options_->tabOptFilters, *parts_.filtersPageHost_, *parts_.filters_, settings_.Filters,
        settings_.AlbumSort, parts_.bars_->EntryVisible);
}
