// The theater window's filter bars and navigation history: made after the filters, painted at
// each full repaint of the maxi display, the history saved when the window closes.

#include "theater/window/frm_images.h"

#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "theater/window/closing_steps.h"
#include "theater/window/filter_bars.h"
#include "theater/window/theater_filters.h"
#include "theater/window/window_hosts.h"
#include "theater/window/window_navigation.h"

#include <algorithm>

void TFrmImages::createBars()
{
    navigation_ = std::make_unique<TWindowNavigation>(*this, *filters_);
    navigation_->Load(gMyFolder);
    bars_ = std::make_unique<TFilterBars>(nullptr, *hosts_, *filters_);
    // The entries' visibility is stored once the options have been saved; before, the bars show
    // their first-start entries.
    gSettings->SetSection(QStringLiteral("Filters"));
    if (!gSettings->ReadStringValue(QStringLiteral("Enabled"), QString()).isEmpty())
        for (std::size_t code = 0; code < bars_->EntryVisible.size(); ++code)
            bars_->EntryVisible[code] = code == 0 || settings_.Filters.Enabled[code];
    // What the bars show is what the close stores.
    std::copy(bars_->EntryVisible.begin(), bars_->EntryVisible.end(), settings_.Filters.Enabled.begin());
}

void TFrmImages::closeBars()
{
    if (navigation_)
        RunClosingStep(QStringLiteral("navigation history"), [this] {
            navigation_->tmHistoryUpdateTimer->SetEnabled(false);
            navigation_->History.Commit();
            navigation_->Save();
        });
}

TNavHistory* TFrmImages::GetNavHistory()
{
    return navigation_ ? &navigation_->History : nullptr;
}

void TFrmImages::PaintBarsArea()
{
    if (!bars_ || displayMode_ != 3)
        return;
    TBarsGeometry geometry;
    geometry.ClientWidth = ClientWidth();
    geometry.BarsTop = layout_.BarsTop;
    geometry.BandsTop = layout_.BandsTop;
    geometry.BarHeight = layout_.BarHeight;
    geometry.Margin = kTheaterMargin;
    geometry.ShowFolderRow = settings_.ShowFolderFilterBar;
    geometry.Maxi = true;
    bars_->Paint(Offscreen.Canvas(), geometry, settings_.Colors, Font);
}
