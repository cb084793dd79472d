// The window's side of the "Filters" options page: made on its sheet of the options panel with
// the filters, the bars' shown entries and the settings record the close writes.

#include "library/filters/rating_filter.h"
#include "theater/views/album_browser.h"
#include "theater/window/filter_bars.h"
#include "theater/window/filters_page.h"
#include "theater/window/frm_images.h"
#include "theater/window/options_panel.h"

class TFiltersPageWindowHost final : public TFiltersPageHost {
public:
    explicit TFiltersPageWindowHost(TFrmImages& w) : w_(w) {}

    bool Started() const override { return w_.firstShowDone_; }
    void EntriesChanged() override { w_.RedrawScreen(TTheaterViewServices::kRedrawNormal); }
    bool SongRatingFilter() const override
    {
        return w_.browser_ && w_.browser_->GetRatingFilter() && w_.browser_->GetRatingFilter()->Enabled;
    }
    void SetSongRatingFilter(bool on) override
    {
        if (!w_.browser_ || !w_.browser_->GetRatingFilter())
            return;
        w_.browser_->GetRatingFilter()->SetEnabled(on);
        w_.RedrawScreen(TTheaterViewServices::kRedrawNormal);
    }

private:
    TFrmImages& w_;
};

void TFrmImages::createFiltersPage()
{
    if (!options_ || !filters_ || !bars_)
        return;
    filtersPageHost_ = std::make_unique<TFiltersPageWindowHost>(*this);
    filtersPage_
        = std::make_unique<TFiltersPage>(options_->tabOptFilters, *filtersPageHost_, *filters_,
                                         settings_.Filters, settings_.AlbumSort, bars_->EntryVisible);
}
