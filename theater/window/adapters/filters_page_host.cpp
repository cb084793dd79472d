// The window's answers to the "Filters" options page.

#include "theater/window/adapters/filters_page_host.h"

#include "library/filters/rating_filter.h"
#include "theater/views/album_browser.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/base/window.h"

TFiltersPageWindowHost::TFiltersPageWindowHost(TTheaterWindow& window, TTheaterViewServices& views,
                                               TWindowPart<TAlbumBrowser> browser)
    : window_(window), views_(views), browser_(browser)
{}

bool TFiltersPageWindowHost::Started() const
{
    return window_.FirstShowDone();
}

void TFiltersPageWindowHost::EntriesChanged()
{
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

bool TFiltersPageWindowHost::SongRatingFilter() const
{
    // A missing browser, or a browser without a rating filter, reads as off, so the page can ask
    // at any time.
    return browser_ && browser_->GetRatingFilter() && browser_->GetRatingFilter()->Enabled;
}

void TFiltersPageWindowHost::SetSongRatingFilter(bool on)
{
    // The same two tests as in SongRatingFilter: with nothing to switch there is no repaint
    // either.
    if (!browser_ || !browser_->GetRatingFilter())
        return;
    browser_->GetRatingFilter()->SetEnabled(on);
    // After the switch, so that the repaint finds the filter's new state.
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
